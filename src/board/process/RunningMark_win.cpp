// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/process/RunningMark.h"

#include "Version.h"

#include <windows.h>

#include <sddl.h>

#include <string>
#include <vector>

namespace {

// The SID of the user that this process runs as, as text ("S-1-5-21-..."),
// or nothing when it cannot be read.
std::wstring userSid()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    std::wstring text;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    if (size > 0 && ::GetTokenInformation(token, TokenUser, user.data(), size, &size)) {
        LPWSTR sid = nullptr;
        if (::ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER *>(user.data())->User.Sid,
                                     &sid)) {
            text = sid;
            ::LocalFree(sid);
        }
    }
    ::CloseHandle(token);
    return text;
}

// In the Global\ namespace, so that the installer sees the game from any of
// the user's sessions (fast user switching, Remote Desktop), as the install
// folder is one for all of them; named for the user, whose installer alone
// looks for it. The mutex's default security lets only that user (and the
// system) open it. Without the SID, the name that earlier versions used, in
// this session only, which the installer looks for too.
std::wstring markName()
{
    const std::wstring sid = userSid();
    if (sid.empty())
        return L"" RIFLESSI_RUNNING_MUTEX;
    return L"Global\\" RIFLESSI_RUNNING_MUTEX L"." + sid;
}

} // namespace

// The mutex is only ever looked up by name, never waited on: holding a handle
// to it is the mark. A second game makes a second handle to the same mutex,
// and the mark stays until the last game ends. Failing to make it costs the
// installer's warning, not the game, so a failure is not reported.
RunningMark::RunningMark() : handle_(::CreateMutexW(nullptr, FALSE, markName().c_str())) {}

RunningMark::~RunningMark()
{
    if (handle_)
        ::CloseHandle(handle_);
}
