#pragma once

class QWidget;
struct FormDeclaration;

// Turns a window's declaration into its controls: creates each one in order
// under its parent, with its place, caption, font and settings, then sets the
// tab order and the control that takes the first focus.
class FormLoader
{
public:
    // Returns the control that should hold the focus when the window opens.
    static QWidget *load(QWidget &form, const FormDeclaration &declaration);
};
