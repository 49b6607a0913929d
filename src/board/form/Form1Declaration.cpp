// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/form/Form1Declaration.h"

#include "board/form/ControlDeclaration.h"

#include <array>

namespace {

using K = ControlKind;
using F = FontChoice;

// Lane buttons share one parent, font and size, so an entry gives only what differs. 1335 by 1215
// twips becomes 89 by 81 pixels at 15 twips to a pixel.
constexpr ControlDeclaration lane(const char *name, const char *caption, int left, int top, int tab,
                                  ColorValue back = FaceColor, bool isDefault = false)
{
    ControlDeclaration d{K::CommandButton, name, "Frame1", caption, left, top, 1335, 1215, tab};
    d.font = F::LaneLetter;
    d.graphical = true;
    d.backColor = back;
    d.isDefault = isDefault;
    return d;
}

constexpr ControlDeclaration timer(const char *name, qint32 interval)
{
    // The list stops at the caption, so place, size and tab index keep their defaults; a timer is
    // not a widget and the loader never reads them. With enabled left true, an interval of 0 is
    // what keeps a timer stopped.
    ControlDeclaration d{K::Timer, name, "Frame1", ""};
    d.interval = interval;
    return d;
}

constexpr ControlDeclaration check(const char *name, const char *caption, int left, int top,
                                   int width, int height, int tab, const char *accessible)
{
    // The accessible name is needed because the captions are empty or just repeat the control's
    // name.
    ControlDeclaration d{K::CheckBox, name, "Frame1", caption, left, top, width, height, tab};
    d.accessibleName = accessible;
    return d;
}

// A counter is named by its count; its description says what it counts.
constexpr ControlDeclaration counter(const char *name, int left, int tab, const char *counts)
{
    // The width equals a lane button's, so a counter given a lane's left edge lines up under that
    // column.
    ControlDeclaration d{K::Label, name, "Frame1", "0", left, 4440, 1335, 495, tab};
    d.font = F::Counter;
    d.centered = true;
    d.bordered = true;
    d.accessibleDescription = counts;
    return d;
}

// Parents must come before their children, since the loader finds a parent among the controls
// already made. Keep the count exact: too many entries fail to compile, but too few compile and
// leave blank declarations at the end.
constexpr std::array<ControlDeclaration, 22> controls{{
    {K::Frame, "Frame1", "Form1", "Frame1", 120, 360, 6735, 5295, 0},
    lane("Command1", "W", 1560, 240, 13, FaceColor, true),
    lane("Command2", "S", 1560, 1560, 12),
    lane("Command3", "X", 1560, 2880, 11),
    lane("Command4", "O", 3840, 240, 10),
    lane("Command5", "M", 3840, 2880, 9),
    lane("Command6", "K", 3840, 1560, 8, IdleColor),
    {K::CommandButton, "Command7", "Frame1", "Via", 240, 2640, 615, 375, 7},
    timer("Timer1", 100),
    timer("Timer2", 0),
    timer("Timer3", 0),
    timer("Timer4", 0),
    timer("Timer5", 0),
    timer("Timer6", 0),
    check("Check1", "Check1", 1080, 240, 255, 375, 6, "Corsia W"),
    check("Check2", "", 960, 1440, 375, 375, 5, "Corsia S"),
    check("Check3", "Check3", 1080, 2640, 255, 255, 4, "Corsia X"),
    check("Check4", "", 5640, 240, 375, 375, 3, "Corsia O"),
    check("Check5", "", 5640, 1320, 375, 375, 2, "Corsia tasto K"),
    check("Check6", "", 5640, 2880, 375, 375, 1, "Corsia tasto M"),
    counter("Label1", 1560, 15, "Colpi"),
    counter("Label2", 3840, 14, "Errori"),
}};

// The name is what Frame1 gives as its parent. The client area comes to 469 by 384 pixels.
constexpr FormDeclaration form1{
    "Form1", "Form1", 7035, 5760, true, controls.data(), int(controls.size())};

} // namespace

const FormDeclaration &form1Declaration()
{
    return form1;
}
