// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

// The toolkit meeting a run-time error in its first handler, as the game
// would: it reports the error and ends with status 1.
#include "board/form/Toolkit.h"

#include <QTimer>

int main(int argc, char *argv[])
{
    Toolkit toolkit(argc, argv);
    QTimer::singleShot(0, &toolkit,
                       [&toolkit] { toolkit.deliver([] { throw RuntimeError::overflow(); }); });
    Toolkit::endProcess(toolkit.exec());
}
