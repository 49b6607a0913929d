// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/form/FormLoader.h"

#include "board/controls/CheckBox.h"
#include "board/controls/CommandButton.h"
#include "board/controls/Frame.h"
#include "board/controls/Label.h"
#include "board/controls/Timer.h"
#include "board/form/ControlDeclaration.h"

#include <QFont>
#include <QGroupBox>
#include <QHash>

#include <map>

namespace {

// Default returns the base untouched; the other choices replace family, size, weight and
// decoration and keep the rest of the base.
QFont fontFor(FontChoice choice, const QFont &base)
{
    QFont font = base;
    switch (choice) {
    case FontChoice::Default:
        return base;
    case FontChoice::LaneLetter:
        // 20.25 pt at 96 dpi; DejaVu Sans stands in where Verdana is missing.
        font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
        // 20.25 * 96 / 72 = 27. A pixel size keeps the letters in proportion to the button, whose
        // size is also fixed in pixels.
        font.setPixelSize(27);
        font.setWeight(QFont::Bold);
        break;
    case FontChoice::Counter:
        // 14.25 pt at 96 dpi; Comic Neue stands in where Comic Sans MS is missing.
        font.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")});
        font.setPixelSize(19);
        font.setWeight(QFont::Normal);
        break;
    }
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// Returns QObject because a Timer is not a widget. The parent owns what is made here, so nobody
// else deletes it.
QObject *create(const ControlDeclaration &d, QWidget *parent)
{
    switch (d.kind) {
    case ControlKind::Frame:
        return new Frame(parent);
    case ControlKind::CommandButton:
        return new CommandButton(parent);
    case ControlKind::CheckBox:
        return new CheckBox(parent);
    case ControlKind::Label:
        return new Label(parent);
    case ControlKind::Timer:
        return new Timer(parent);
    }
    return nullptr;
}

// Sets a created control's declared caption and settings; raises what its setters raise.
void configure(const ControlDeclaration &d, QObject *control)
{
    const QString caption = QString::fromUtf8(d.caption);
    // The casts are unchecked and rely on create() having made the class that belongs to the same
    // kind; a new kind needs a case in both.
    switch (d.kind) {
    case ControlKind::Frame:
        static_cast<QGroupBox *>(control)->setTitle(caption);
        return;
    case ControlKind::CommandButton: {
        auto *button = static_cast<CommandButton *>(control);
        button->setText(caption);
        button->setGraphical(d.graphical);
        button->setBackColor(d.backColor);
        button->setDefault(d.isDefault);
        return;
    }
    case ControlKind::CheckBox:
        static_cast<CheckBox *>(control)->setText(caption);
        return;
    case ControlKind::Label: {
        auto *label = static_cast<Label *>(control);
        label->setCaption(caption);
        if (d.centered)
            label->setAlignment(Qt::AlignCenter);
        label->setBordered(d.bordered);
        return;
    }
    case ControlKind::Timer: {
        auto *timer = static_cast<Timer *>(control);
        // A new Timer starts enabled, so an interval above 0 starts it here, and setEnabled(false)
        // then stops it again. A negative interval throws, and the enabled setting is then not
        // applied.
        timer->setInterval(d.interval);
        timer->setEnabled(d.enabled);
        return;
    }
    }
}

} // namespace

FormLoader::Result FormLoader::load(QWidget &form, const FormDeclaration &declaration)
{
    Result result;
    form.setObjectName(QString::fromUtf8(declaration.name));
    form.setWindowTitle(QString::fromUtf8(declaration.caption));
    form.resize(declaration.clientWidth / TwipsPerPixel, declaration.clientHeight / TwipsPerPixel);

    // The form itself is entered first, so that top-level controls can name it as their parent.
    QHash<QString, QWidget *> byName{{form.objectName(), &form}};
    // Sorted by tab index, because the declaration's order is creation order and may differ from
    // the tab order.
    std::map<int, QWidget *> tabOrder;

    for (int i = 0; i < declaration.controlCount; ++i) {
        const ControlDeclaration &d = declaration.controls[i];
        QWidget *parent = byName.value(QString::fromUtf8(d.parent));
        Q_ASSERT(parent);
        QObject *control = create(d, parent);
        // Form::control() finds a control by this name.
        control->setObjectName(QString::fromUtf8(d.name));
        // Every declared control is made even when one cannot be set up (a
        // timer without a clock): the first error is kept for the Load event.
        try {
            configure(d, control);
        } catch (const RuntimeError &error) {
            if (!result.error)
                result.error = error;
        }
        auto *widget = qobject_cast<QWidget *>(control);
        // Timers are done here: they have no place, font or focus, and cannot be named as a
        // parent.
        if (!widget)
            continue;
        byName.insert(widget->objectName(), widget);
        // Places are relative to the parent. The division drops any remainder: 6735 twips is
        // exactly 449 pixels, but 100 would give 6.
        widget->setGeometry(d.left / TwipsPerPixel, d.top / TwipsPerPixel, d.width / TwipsPerPixel,
                            d.height / TwipsPerPixel);
        widget->setFont(fontFor(d.font, widget->font()));
        if (d.accessibleName)
            widget->setAccessibleName(QString::fromUtf8(d.accessibleName));
        if (d.accessibleDescription)
            widget->setAccessibleDescription(QString::fromUtf8(d.accessibleDescription));
        // If two controls share an index, emplace keeps the first and the second stays out of the
        // chain.
        if (d.tabIndex >= 0)
            tabOrder.emplace(d.tabIndex, widget);
    }

    QWidget *previous = nullptr;
    for (const auto &[index, widget] : tabOrder) {
        // A control that takes no focus is passed over, so its neighbours are linked directly and
        // it can't become the first focus.
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        // Each control is linked to the one before it; the first has none before it and takes the
        // opening focus. With no focusable control, firstFocus stays null, which Form::open()
        // checks for.
        if (previous)
            QWidget::setTabOrder(previous, widget);
        else
            result.firstFocus = widget;
        previous = widget;
    }
    return result;
}
