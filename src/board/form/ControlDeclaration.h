// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "board/paint/Colors.h"

#include <QtGlobal>

enum class ControlKind { Frame, CommandButton, Timer, CheckBox, Label };

// The fonts of the board: the toolkit's default, the lane buttons' letters,
// and the counters' digits.
enum class FontChoice { Default, LaneLetter, Counter };

// One control of a declared window. Places and sizes are in twips: 1/1440 inch,
// 15 to a pixel at 96 dpi.
struct ControlDeclaration
{
    ControlKind kind;
    const char *name;
    const char *parent;
    const char *caption; // "" for none
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int tabIndex = -1; // -1: no place in the tab order
    FontChoice font = FontChoice::Default;
    bool graphical = false;                      // buttons: fill the face with BackColor
    ColorValue backColor = FaceColor;            // buttons
    bool isDefault = false;                      // buttons: Enter activates it
    bool centered = false;                       // labels
    bool bordered = false;                       // labels
    qint32 interval = 0;                         // timers
    bool enabled = true;                         // timers
    const char *accessibleName = nullptr;        // where the caption does not name it
    const char *accessibleDescription = nullptr; // what the control is for
};

// The window itself.
struct FormDeclaration
{
    const char *name;
    const char *caption;
    int clientWidth; // twips
    int clientHeight;
    bool keyPreview;
    const ControlDeclaration *controls;
    int controlCount;
};

inline constexpr int TwipsPerPixel = 15;
