// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

// Ends the process at once with that status, its output flushed. Nothing is
// kept between runs, so the windows and the connection to the window system
// are left to the system rather than taken down one by one. One file per
// platform.
[[noreturn]] void exitProcessAtOnce(int status);
