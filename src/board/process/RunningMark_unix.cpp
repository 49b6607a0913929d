// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/process/RunningMark.h"

RunningMark::RunningMark() = default;

RunningMark::~RunningMark() = default;
