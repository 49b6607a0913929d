// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "board/process/RuntimeError.h"

#include <optional>

class QWidget;
struct FormDeclaration;

// Turns a window's declaration into its controls: creates each one in order
// under its parent, with its place, caption, font and settings, then sets the
// tab order and the control that takes the first focus.
class FormLoader
{
public:
    struct Result
    {
        // The control that should hold the focus when the window opens.
        QWidget *firstFocus = nullptr;
        // The first run-time error raised while setting up a control. Every
        // control is made regardless; the error is for the window to raise.
        std::optional<RuntimeError> error;
    };

    static Result load(QWidget &form, const FormDeclaration &declaration);
};
