// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

/* A stand-in for NSIS's System plug-in that cannot load, as when a
 * code-integrity policy blocks the unsigned DLL: its DllMain refuses to
 * attach, so LoadLibrary fails. Its one export, Call, names what the
 * installer calls. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)instance;
    (void)reserved;
    return reason != DLL_PROCESS_ATTACH;
}

__declspec(dllexport) void __cdecl Call(void) {}
