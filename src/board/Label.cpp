#include "board/Label.h"

Label::Label(QWidget *parent) : QLabel(parent) {}
