// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

/* Reads the message boxes that are open, as the player sees them: every
 * visible top-level dialog window (the system's message-box class, #32770)
 * of the Wine prefix, one line each, "TITLE<TAB>TEXT", the text being that of
 * its static controls, their line breaks as "\n". Then, with "answer",
 * answers each one with its OK (or Cancel) button, as a click would.
 *
 * Usage: read-boxes [answer]
 * Prints nothing when no box is open; exits 0. Output in UTF-8. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

static void put(const wchar_t *text)
{
    char bytes[8192];
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, NULL, NULL);
    if (size <= 0)
        return;
    for (const char *c = bytes; *c; ++c) {
        if (*c == '\n')
            fputs("\\n", stdout);
        else if (*c != '\r')
            fputc(*c, stdout);
    }
}

static BOOL CALLBACK child(HWND window, LPARAM unused)
{
    (void)unused;
    wchar_t name[64], text[4096];
    if (GetClassNameW(window, name, 64) && _wcsicmp(name, L"Static") == 0
        && GetWindowTextW(window, text, 4096) > 0)
        put(text);
    return TRUE;
}

static int answer;

static BOOL CALLBACK top(HWND window, LPARAM unused)
{
    (void)unused;
    wchar_t name[64], title[512];
    if (!IsWindowVisible(window) || !GetClassNameW(window, name, 64)
        || wcscmp(name, L"#32770") != 0)
        return TRUE;
    GetWindowTextW(window, title, 512);
    put(title);
    fputc('\t', stdout);
    EnumChildWindows(window, child, 0);
    fputc('\n', stdout);
    if (answer)
        PostMessageW(window, WM_COMMAND, GetDlgItem(window, IDOK) ? IDOK : IDCANCEL, 0);
    return TRUE;
}

int wmain(int argc, wchar_t **argv)
{
    answer = argc > 1 && wcscmp(argv[1], L"answer") == 0;
    EnumWindows(top, 0);
    fflush(stdout);
    return 0;
}
