// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/process/ProcessExit.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

void exitProcessAtOnce(int status)
{
    std::fflush(nullptr);
    // ExitProcess would still run every DLL's detach code, Qt's among them;
    // terminating skips it, as _Exit does elsewhere.
    ::TerminateProcess(::GetCurrentProcess(), UINT(status));
    // Not reached: a process that terminates itself does not return.
    std::_Exit(status);
}
