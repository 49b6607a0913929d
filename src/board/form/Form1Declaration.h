// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

struct FormDeclaration;

// The board: the window Form1 and every control in it, in creation order.
const FormDeclaration &form1Declaration();
