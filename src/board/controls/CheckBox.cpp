// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/controls/CheckBox.h"

#include "board/process/RuntimeError.h"

CheckBox::CheckBox(QWidget *parent) : QCheckBox(parent) {}

qint16 CheckBox::Value() const
{
    // Qt numbers these states differently (PartiallyChecked is 1, Checked is 2), so a plain cast
    // would swap set and greyed.
    switch (checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Unchecked:
        break;
    }
    return 0;
}

void CheckBox::setValue(qint16 value)
{
    switch (value) {
    case 0:
        setCheckState(Qt::Unchecked);
        break;
    case 1:
        setCheckState(Qt::Checked);
        break;
    case 2:
        // Qt also makes the box tristate here, so the user's later clicks can reach grey again.
        setCheckState(Qt::PartiallyChecked);
        break;
    default:
        throw RuntimeError::invalidPropertyValue(QStringLiteral("check box Value %1").arg(value));
    }
}
