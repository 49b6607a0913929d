// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

/* The installer's and the uninstaller's checks that need the system's own
 * calls, in a program of ours that ships signed with the rest, so that they
 * do not rest on a plug-in DLL that a code-integrity policy may block. The
 * answer is the exit status; a check that cannot be made says so with its
 * own status, never with "no".
 *
 *   setup-check running    0: the game is not running; 1: it is (its mark,
 *                          the named mutex RunningMark_win.cpp makes, is
 *                          there, in any of the user's sessions, or under
 *                          the name of earlier versions in this one);
 *                          2: could not tell.
 *   setup-check elevated   0: this runs as the player, not elevated by UAC;
 *                          1: elevated to install for another account
 *                          ("Run as administrator", the System account);
 *                          2: could not tell.
 * Any other use ends with status 3. */
#include <windows.h>

#include <sddl.h>
#include <stdlib.h>
#include <wchar.h>
#include <wtsapi32.h>

enum { NO = 0, YES = 1, UNKNOWN = 2, USAGE = 3 };

/* The user's SID as text, in SID (allocated with LocalAlloc), or 0. */
static int userSid(wchar_t **sid)
{
    HANDLE token = NULL;
    DWORD size = 0;
    int ok = 0;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return 0;
    GetTokenInformation(token, TokenUser, NULL, 0, &size);
    void *user = size ? malloc(size) : NULL;
    if (user && GetTokenInformation(token, TokenUser, user, size, &size))
        ok = ConvertSidToStringSidW(((TOKEN_USER *)user)->User.Sid, sid) != 0;
    free(user);
    CloseHandle(token);
    return ok;
}

/* YES when the mutex NAME exists (one this program may not open exists all
 * the same), NO when it does not, UNKNOWN on any other failure. */
static int mutexExists(const wchar_t *name)
{
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, name);
    if (mutex) {
        CloseHandle(mutex);
        return YES;
    }
    switch (GetLastError()) {
    case ERROR_ACCESS_DENIED:
        return YES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return NO;
    default:
        return UNKNOWN;
    }
}

static int running(void)
{
    wchar_t *sid = NULL;
    if (!userSid(&sid))
        return UNKNOWN;
    wchar_t name[256];
    const int length = swprintf(name, 256, L"Global\\%ls.%ls", RIFLESSI_RUNNING_MUTEX_W, sid);
    LocalFree(sid);
    if (length <= 0)
        return UNKNOWN;
    const int global = mutexExists(name);
    if (global != NO)
        return global;
    return mutexExists(RIFLESSI_RUNNING_MUTEX_W);
}

/* Whether the token's account is the one logged on to this session, by
 * name; 1 when that cannot be told. */
static int sessionUser(HANDLE token)
{
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, NULL, 0, &size);
    void *user = size ? malloc(size) : NULL;
    int same = 1;
    wchar_t name[256], domain[256];
    DWORD nameSize = 256, domainSize = 256;
    SID_NAME_USE use;
    LPWSTR sessionName = NULL, sessionDomain = NULL;
    DWORD bytes = 0;
    if (user && GetTokenInformation(token, TokenUser, user, size, &size)
        && LookupAccountSidW(NULL, ((TOKEN_USER *)user)->User.Sid, name, &nameSize, domain,
                             &domainSize, &use)
        && WTSQuerySessionInformationW(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, WTSUserName,
                                       &sessionName, &bytes)
        && WTSQuerySessionInformationW(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION,
                                       WTSDomainName, &sessionDomain, &bytes)
        && sessionName[0])
        same = _wcsicmp(name, sessionName) == 0 && _wcsicmp(domain, sessionDomain) == 0;
    if (sessionName)
        WTSFreeMemory(sessionName);
    if (sessionDomain)
        WTSFreeMemory(sessionDomain);
    free(user);
    return same;
}

/* Elevated so as to install for another account than the player's: through
 * UAC ("Run as administrator", with the player's consent or another
 * account's password), as the System account, or as an account other than
 * the session's. An administrator with UAC turned off runs every program
 * elevated, as themself: that is let through. */
static int elevated(void)
{
    HANDLE token = NULL;
    TOKEN_ELEVATION elevation;
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    DWORD size = 0;
    ZeroMemory(&elevation, sizeof elevation);
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return UNKNOWN;
    int answer = UNKNOWN;
    if (GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)
        && GetTokenInformation(token, TokenElevationType, &type, sizeof type, &size)) {
        answer = NO;
        if (elevation.TokenIsElevated) {
            DWORD userSize = 0;
            GetTokenInformation(token, TokenUser, NULL, 0, &userSize);
            TOKEN_USER *user = userSize ? malloc(userSize) : NULL;
            const int system = user
                && GetTokenInformation(token, TokenUser, user, userSize, &userSize)
                && IsWellKnownSid(user->User.Sid, WinLocalSystemSid);
            free(user);
            if (type == TokenElevationTypeFull || system || !sessionUser(token))
                answer = YES;
        }
    }
    CloseHandle(token);
    return answer;
}

int wmain(int argc, wchar_t **argv)
{
    if (argc == 2 && wcscmp(argv[1], L"running") == 0)
        return running();
    if (argc == 2 && wcscmp(argv[1], L"elevated") == 0)
        return elevated();
    return USAGE;
}
