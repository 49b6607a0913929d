// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

/* Prints what Windows reads from a program's embedded manifest, through the
 * system's own activation-context parser, the one that runs when the program
 * starts: its DPI awareness and the level it runs at. A manifest that the
 * parser rejects stops a program from starting at all.
 *
 * Usage: manifest-probe PROGRAM.exe
 * Prints "name=value" lines; exits 1 when the manifest cannot be read. */
#include <windows.h>

#include <stdio.h>

static const wchar_t settings2005[] = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
static const wchar_t settings2016[] = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

static void printSetting(HANDLE context, const wchar_t *ns, const wchar_t *name)
{
    wchar_t value[256];
    SIZE_T written = 0;
    if (QueryActCtxSettingsW(0, context, ns, name, value, ARRAYSIZE(value), &written))
        printf("%ls=%ls\n", name, value);
    else
        printf("%ls=(none, error %lu)\n", name, GetLastError());
}

static void printRunLevel(HANDLE context)
{
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level;
    if (!QueryActCtxW(0, context, NULL, RunlevelInformationInActivationContext, &level,
                      sizeof level, NULL)) {
        printf("runLevel=(none, error %lu)\n", GetLastError());
        return;
    }
    static const char *const names[] = {"unspecified", "asInvoker", "highestAvailable",
                                        "requireAdministrator"};
    printf("runLevel=%s\n", level.RunLevel < ARRAYSIZE(names) ? names[level.RunLevel] : "?");
    printf("uiAccess=%lu\n", level.UiAccess);
}

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: manifest-probe PROGRAM.exe\n");
        return 2;
    }
    /* The program's manifest resource, as the loader takes it: resource 1. */
    ACTCTXW request = {0};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = argv[1];
    request.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
    HANDLE context = CreateActCtxW(&request);
    if (context == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "manifest-probe: no manifest read from %ls: error %lu\n", argv[1],
                GetLastError());
        return 1;
    }
    printSetting(context, settings2016, L"dpiAwareness");
    printSetting(context, settings2005, L"dpiAware");
    printRunLevel(context);
    ReleaseActCtx(context);
    return 0;
}
