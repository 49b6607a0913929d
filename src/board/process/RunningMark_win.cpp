// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/process/RunningMark.h"

#include "Version.h"

#include <windows.h>

// The mutex is only ever looked up by name, never waited on: holding a handle
// to it is the mark. A second game makes a second handle to the same mutex,
// and the mark stays until the last game ends. Failing to make it costs the
// installer's warning, not the game, so a failure is not reported.
RunningMark::RunningMark() : handle_(::CreateMutexW(nullptr, FALSE, L"" RIFLESSI_RUNNING_MUTEX)) {}

RunningMark::~RunningMark()
{
    if (handle_)
        ::CloseHandle(handle_);
}
