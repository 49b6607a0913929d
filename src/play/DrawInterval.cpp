// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/form/Toolkit.h"
#include "board/services/Convert.h"
#include "play/Form1.h"

#include <cmath>

// A lane's next tick interval: a whole number of milliseconds, uniform over 10 to 199.
qint32 Form1::DrawInterval()
{
    for (;;) {
        const float r = toolkit().nextRandom();
        const double v = std::floor(double(r) * 200.0);
        if (!(v < 10))
            return Convert::toInt32(v);
    }
}
