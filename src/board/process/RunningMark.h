// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

// While it lives, the system can tell that the game is running: the Windows
// installer and uninstaller look for it and ask the player to close the game
// before they change its files. The program makes one at its start and keeps
// it until the process ends.
//
// One file per platform: on Windows a named mutex that every session of the
// user sees, and only that user (RunningMark_win.cpp); elsewhere nothing,
// since a package manager there replaces a running program's files safely
// (RunningMark_unix.cpp).
class RunningMark
{
public:
    RunningMark();
    ~RunningMark();
    RunningMark(const RunningMark &) = delete;
    RunningMark &operator=(const RunningMark &) = delete;

private:
    [[maybe_unused]] void *handle_ = nullptr;
};
