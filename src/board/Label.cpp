// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/Label.h"

Label::Label(QWidget *parent) : QLabel(parent) {}
