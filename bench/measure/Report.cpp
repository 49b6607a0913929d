// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "measure/Report.h"

#include <algorithm>
#include <cmath>

// Collects figures, details and notes in the order they are added and writes them out later:
// print() lays out the table line by line and closes with the object that json() builds from the
// same figures. A value counts as measured only while its optional is filled, which decides the
// table cell, the verdict, the null in the JSON and the answer of hasUnmeasured(). Adding NaN or
// infinity empties the optional, so the figure keeps its row but reads as not measured.
void Report::addFigure(const QString &key, const QString &label, std::optional<double> value,
                       const QString &unit, std::optional<double> goal, int decimals)
{
    // JSON has no NaN or infinity: such a figure was not measured.
    if (value && !std::isfinite(*value))
        value.reset();
    figures_.append({key, label, value, unit, goal, decimals});
}

void Report::addUnmeasurable(const QString &key)
{
    // The key doubles as the label. The closing false clears `applicable`, which keeps
    // hasUnmeasured() from counting the missing value.
    figures_.append({key, key, std::nullopt, QString(), std::nullopt, 0, false});
}

bool Report::hasUnmeasured() const
{
    return std::any_of(figures_.cbegin(), figures_.cend(),
                       [](const Figure &figure) { return figure.applicable && !figure.value; });
}

void Report::addDetail(const QString &label, const QString &text)
{
    details_.append({label, text});
}

void Report::addNote(const QString &note)
{
    notes_.append(note);
}

void Report::print(std::FILE *out) const
{
    const auto line
        = [out](const QString &text) { std::fprintf(out, "%s\n", text.toLocal8Bit().constData()); };
    line(QStringLiteral("riflessi-bench"));
    line(QStringLiteral("machine:  %1 cores, %2, %3 GiB memory")
             .arg(machine_.cores)
             .arg(machine_.cpuModel.isEmpty() ? QStringLiteral("unknown CPU") : machine_.cpuModel)
             .arg(machine_.memoryGib, 0, 'f', 1));
    line(QStringLiteral("qt:       %1, platform %2, DISPLAY %3, depth %4 bits")
             .arg(machine_.qtVersion, machine_.platform, machine_.display)
             .arg(machine_.depth));
    line(QString());
    line(QStringLiteral("%1 %2 %3 %4")
             .arg(QStringLiteral("figure"), -40)
             .arg(QStringLiteral("value"), 12)
             .arg(QStringLiteral("goal"), 12)
             .arg(QStringLiteral("")));
    for (const Figure &figure : figures_) {
        if (!figure.applicable) {
            line(QStringLiteral("%1 %2")
                     .arg(figure.label, -40)
                     .arg(QStringLiteral("not measurable on this platform")));
            continue;
        }
        const QString unit = figure.unit.isEmpty() ? QString() : QLatin1Char(' ') + figure.unit;
        const QString value = figure.value
            ? QString::number(*figure.value, 'f', figure.decimals) + unit
            : QStringLiteral("n/a");
        // A whole goal is printed without decimals, another one with two: 2.0 gives "<= 2", 1.15
        // gives "<= 1.15". The comparison expects goals within the range of int.
        const QString goal = figure.goal ? QStringLiteral("<= ")
                + QString::number(*figure.goal, 'f', *figure.goal == int(*figure.goal) ? 0 : 2)
                + unit
                                         : QStringLiteral("-");
        // The missing value is tested first, since the comparison further down dereferences both
        // optionals. Reaching the goal exactly counts as met, as with 2.0 against a goal of 2.0.
        const QString verdict = !figure.value ? QStringLiteral("not measured")
            : !figure.goal                    ? QString()
            : *figure.value <= *figure.goal   ? QStringLiteral("met")
                                              : QStringLiteral("MISSED");
        line(QStringLiteral("%1 %2 %3  %4")
                 .arg(figure.label, -40)
                 .arg(value, 12)
                 .arg(goal, 12)
                 .arg(verdict));
    }
    if (!details_.isEmpty()) {
        line(QString());
        for (const auto &[label, text] : details_)
            line(QStringLiteral("%1 %2").arg(label, -40).arg(text));
    }
    if (!notes_.isEmpty()) {
        line(QString());
        for (const QString &note : notes_)
            line(QStringLiteral("note: ") + note);
    }
    // A reader of the output can take the last line alone, so nothing may be printed after this
    // one.
    line(json());
    std::fflush(out);
}

QString Report::json() const
{
    QStringList members;
    for (const Figure &figure : figures_) {
        const QString value = figure.value ? QString::number(*figure.value, 'f', figure.decimals)
                                           : QStringLiteral("null");
        // The key goes in without escaping, so it must hold no quote or backslash.
        members.append(QStringLiteral("\"%1\":%2").arg(figure.key, value));
    }
    return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
}
