// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "measure/MachineInfo.h"

#include <QList>
#include <QString>

#include <cstdio>
#include <optional>

// The bench's output: a readable table of figures against their goals, then
// details and notes, and as the last line one JSON object of the figures.
// A missed goal is reported, never an error.
class Report
{
public:
    explicit Report(const MachineInfo &machine) : machine_(machine) {}

    // A figure with a goal ("at most goal"), or none; `key` is its JSON name.
    // A figure that could not be measured is written as null.
    void addFigure(const QString &key, const QString &label, std::optional<double> value,
                   const QString &unit, std::optional<double> goal, int decimals);
    // A figure that this platform cannot give (no X server): null in the JSON
    // object, and not counted as a failure to measure.
    void addUnmeasurable(const QString &key);
    // Whether a figure that should have been measured was not.
    bool hasUnmeasured() const;
    // A line of the table that is not in the JSON object.
    void addDetail(const QString &label, const QString &text);
    void addNote(const QString &note);

    void print(std::FILE *out) const;
    QString json() const;

private:
    struct Figure
    {
        QString key;
        QString label;
        std::optional<double> value;
        QString unit;
        std::optional<double> goal;
        int decimals;
        bool applicable = true;
    };

    MachineInfo machine_;
    QList<Figure> figures_;
    QList<std::pair<QString, QString>> details_;
    QStringList notes_;
};
