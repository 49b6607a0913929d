// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

/* Runs a command as the user, not elevated, as Explorer starts a program for
 * an administrator under UAC: with the limited token linked to this
 * process's elevated one. Wine gives every program it starts an elevated
 * token; the installer refuses to run elevated, so the tests start it
 * through this.
 *
 * Usage: as-user [/nostd] PROGRAM [ARGUMENTS...]
 * Waits for PROGRAM and exits with its status; 125 when it cannot be
 * started. Its standard handles are this program's, or with /nostd none at
 * all, as a program started from the desktop has (Wine hands a program
 * started from a shell some handle even when the shell's is closed). */
#include <windows.h>

#include <stdio.h>
#include <wchar.h>

int wmain(void)
{
    // The rest of this program's command line, as it was given.
    const wchar_t *rest = GetCommandLineW();
    if (*rest == L'"') {
        for (++rest; *rest && *rest != L'"'; ++rest) {}
        if (*rest)
            ++rest;
    } else {
        while (*rest && *rest != L' ' && *rest != L'\t')
            ++rest;
    }
    while (*rest == L' ' || *rest == L'\t')
        ++rest;
    const int noStd = wcsncmp(rest, L"/nostd ", 7) == 0;
    if (noStd)
        rest += 7;
    if (!*rest) {
        fprintf(stderr, "usage: as-user PROGRAM [ARGUMENTS...]\n");
        return 125;
    }
    HANDLE token = NULL;
    TOKEN_LINKED_TOKEN linked;
    ZeroMemory(&linked, sizeof linked);
    DWORD size = 0;
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)
        || !GetTokenInformation(token, TokenElevationType, &type, sizeof type, &size)) {
        fprintf(stderr, "as-user: cannot read this process's token: error %lu\n", GetLastError());
        return 125;
    }
    HANDLE user = NULL;
    if (type == TokenElevationTypeFull) {
        if (!GetTokenInformation(token, TokenLinkedToken, &linked, sizeof linked, &size)) {
            fprintf(stderr, "as-user: no limited token: error %lu\n", GetLastError());
            return 125;
        }
        user = linked.LinkedToken;
    }
    wchar_t *command = _wcsdup(rest);
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    if (!noStd) {
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION process;
    const BOOL started = user
        ? CreateProcessAsUserW(user, NULL, command, NULL, NULL, !noStd, 0, NULL, NULL, &startup,
                               &process)
        : CreateProcessW(NULL, command, NULL, NULL, !noStd, 0, NULL, NULL, &startup, &process);
    if (!started) {
        fprintf(stderr, "as-user: cannot start %ls: error %lu\n", command, GetLastError());
        return 125;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 125;
    GetExitCodeProcess(process.hProcess, &status);
    return (int)status;
}
