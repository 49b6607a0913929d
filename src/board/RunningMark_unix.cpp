// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/RunningMark.h"

RunningMark::RunningMark() = default;

RunningMark::~RunningMark() = default;
