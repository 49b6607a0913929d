// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "board/process/RuntimeError.h"

#include <QBasicTimer>
#include <QWidget>

#include <optional>

class QKeyEvent;
class QPushButton;
class Toolkit;
struct FormDeclaration;

// A window of the toolkit: built from its declaration, with key preview and a
// default button. Subclasses receive its Load and key-press events.
class Form : public QWidget
{
    Q_OBJECT

public:
    Form(Toolkit &toolkit, const FormDeclaration &declaration);

    Toolkit &toolkit() const { return toolkit_; }
    bool keyPreview() const { return keyPreview_; }

    // Runs the Load event. The toolkit calls it once, before the window is shown.
    // If building the window raised a run-time error, that error is raised here
    // instead, and the window's own Load handler does not run.
    void load();
    // Shows the window with the focus on the first control of the tab order.
    void open();

    // Called by the toolkit with every key press aimed at this window or one of
    // its controls, before the control sees it. Returns false if the handler
    // consumed the key by setting its code to 0.
    bool previewKey(const QKeyEvent &event);

protected:
    virtual void onLoad() {}
    virtual void onKeyPress(qint16 &keyascii) { Q_UNUSED(keyascii); }

    template <class Control> Control *control(const char *name) const
    {
        auto *found = findChild<Control *>(QString::fromUtf8(name));
        Q_ASSERT(found);
        return found;
    }

    void keyPressEvent(QKeyEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // After a key's handler, the window's next frame waits a moment: what the
    // handler painted at once (a hit's face) reaches the screen first. A
    // timer's tick or another key ends the wait; a repaint() is not held.
    void holdFollowUpFrame();
    void releaseHeldFrame();

    Toolkit &toolkit_;
    QBasicTimer followUpHold_;
    bool frameHeld_ = false;
    QWidget *firstFocus_ = nullptr;
    std::optional<RuntimeError> buildError_;
    bool keyPreview_ = false;
};
