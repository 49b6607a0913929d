// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

/* Holds a file open with no sharing at all, as a virus scanner or the search
 * indexer may hold a file that has just changed: while it is held, no other
 * program can open it, write it, rename it or remove it.
 *
 * Usage: hold-file FILE RELEASE
 * Opens FILE (making it, empty, when it is missing; its folder must exist),
 * prints "held" once it holds it, and keeps it until the file RELEASE
 * exists; then closes it and exits 0. Exits 1 when FILE cannot be opened. */
#include <windows.h>

#include <stdio.h>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: hold-file FILE RELEASE\n");
        return 2;
    }
    HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "hold-file: cannot open %ls: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    printf("held\n");
    fflush(stdout);
    while (GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES)
        Sleep(20);
    CloseHandle(file);
    return 0;
}
