// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QCheckBox>

// A check box whose state reads and writes as a 16-bit Value:
// 0 clear, 1 set, 2 greyed.
class CheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit CheckBox(QWidget *parent = nullptr);

    qint16 Value() const;
    void setValue(qint16 value);
};
