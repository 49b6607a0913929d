// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/form/Toolkit.h"
#include "board/process/RunningMark.h"
#include "play/Form1.h"

// Marks the game as running before toolkit and window exist, then passes run()'s result to
// endProcess().
int main(int argc, char *argv[])
{
    const RunningMark running;
    Toolkit toolkit(argc, argv);
    Form1 form(toolkit);
    Toolkit::endProcess(toolkit.run(form));
}
