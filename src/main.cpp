// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/Toolkit.h"
#include "play/Form1.h"

int main(int argc, char *argv[])
{
    Toolkit toolkit(argc, argv);
    Form1 form(toolkit);
    Toolkit::endProcess(toolkit.run(form));
}
