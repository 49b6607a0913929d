// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>

// A label whose Caption reads back exactly the text last set. A bordered
// label draws its one-pixel box itself, on the device pixels its edges fall
// on, so that the box is whole at a fractional scale.
class Label : public QLabel
{
    Q_OBJECT

public:
    explicit Label(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

    bool isBordered() const { return bordered_; }
    void setBordered(bool bordered);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool bordered_ = false;
};
