// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

// Thrown by Toolkit::end() so that nothing of a handler runs after it; the
// toolkit catches it where it delivered the event and ends the program.
class ProgramEnd
{
public:
    explicit ProgramEnd(int status) : status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};
