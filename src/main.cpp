// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/RunningMark.h"
#include "board/Toolkit.h"
#include "play/Form1.h"

int main(int argc, char *argv[])
{
    const RunningMark running;
    Toolkit toolkit(argc, argv);
    Form1 form(toolkit);
    Toolkit::endProcess(toolkit.run(form));
}
