// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/form/Form.h"

#include "board/form/ControlDeclaration.h"
#include "board/form/FormLoader.h"
#include "board/form/Toolkit.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTimerEvent>

#include <utility>

namespace {

// How long what a key changed besides what its handler painted at once (a
// counter, a flag) waits for the next frame: long enough for the painted face
// to reach the screen first, far shorter than a screen's refresh.
constexpr int FollowUpDelayMs = 2;

} // namespace

Form::Form(Toolkit &toolkit, const FormDeclaration &declaration)
    : toolkit_(toolkit), keyPreview_(declaration.keyPreview)
{
    connect(&toolkit_, &Toolkit::tickDelivered, this, &Form::releaseHeldFrame);
    FormLoader::Result built = FormLoader::load(*this, declaration);
    firstFocus_ = built.firstFocus;
    buildError_ = std::move(built.error);
}

void Form::load()
{
    // An error raised while the window was built is reported as the Load
    // event's, where the toolkit reports every run-time error.
    toolkit_.deliver([this] {
        if (buildError_)
            throw *buildError_;
        onLoad();
    });
}

void Form::open()
{
    show();
    // The player has only the keyboard to go on before the first click, so the
    // focus mark shows from the first frame, not only after the first Tab.
    // (Showing a window clears this attribute, hence after show().)
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (firstFocus_)
        firstFocus_->setFocus(Qt::ActiveWindowFocusReason);
}

bool Form::previewKey(const QKeyEvent &event)
{
    // A character key carries one UTF-16 code; keys without text (Shift,
    // arrows), input-method strings and characters beyond the basic plane do not.
    const QString text = event.text();
    if (text.size() != 1 || text.at(0).isSurrogate())
        return true;
    auto keyascii = static_cast<qint16>(text.at(0).unicode());
    releaseHeldFrame();
    toolkit_.deliver([this, &keyascii] { onKeyPress(keyascii); });
    holdFollowUpFrame();
    return keyascii != 0;
}

void Form::holdFollowUpFrame()
{
    // What the handler left to paint waits in the window's posted frame
    // request (update()); it is taken off the queue and posted again when the
    // hold ends. A repaint() sends its request at once, past the hold.
    QCoreApplication::removePostedEvents(this, QEvent::UpdateRequest);
    frameHeld_ = true;
    followUpHold_.start(FollowUpDelayMs, Qt::PreciseTimer, this);
}

void Form::releaseHeldFrame()
{
    // A lane's tick, a new key or the end of the hold.
    followUpHold_.stop();
    if (std::exchange(frameHeld_, false))
        QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void Form::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == followUpHold_.timerId())
        releaseHeldFrame();
    else
        QWidget::timerEvent(event);
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // Enter clicks the focused push button, or else the default button. Keys
    // reach the window only when the focused control left them unhandled.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto *button = qobject_cast<QPushButton *>(focusWidget());
        if (!button) {
            const auto buttons = findChildren<QPushButton *>();
            for (QPushButton *candidate : buttons) {
                if (candidate->isDefault() && candidate->isEnabled() && candidate->isVisible()) {
                    button = candidate;
                    break;
                }
            }
        }
        if (button) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
