// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/paint/FrameSettle.h"

// Qt's Windows backing store copies a frame to the window as it flushes it:
// nothing is left pending.
void FrameSettle::settle(QWidget *, const QPoint &) {}
