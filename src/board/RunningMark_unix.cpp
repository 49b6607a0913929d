#include "board/RunningMark.h"

RunningMark::RunningMark() = default;

RunningMark::~RunningMark() = default;
