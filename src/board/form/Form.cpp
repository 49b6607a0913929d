// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/form/Form.h"

#include "board/form/ControlDeclaration.h"
#include "board/form/FormLoader.h"
#include "board/form/Toolkit.h"

#include <QKeyEvent>
#include <QPushButton>

#include <utility>

Form::Form(Toolkit &toolkit, const FormDeclaration &declaration)
    : toolkit_(toolkit), keyPreview_(declaration.keyPreview)
{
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
    toolkit_.deliver([this, &keyascii] { onKeyPress(keyascii); });
    return keyascii != 0;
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
