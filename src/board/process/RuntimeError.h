// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <stdexcept>

// An error raised by a toolkit operation or a game conversion. No handler
// catches it: the toolkit reports it and ends the program.
class RuntimeError : public std::runtime_error
{
public:
    enum class Kind {
        Overflow,             // a sum or a conversion passed its integer width
        NotANumber,           // a text that should hold a number does not
        InvalidPropertyValue, // a control was given a value it cannot take
        Internal,             // anything else that escaped a handler
    };

    explicit RuntimeError(Kind kind, const QString &detail = {});

    Kind kind() const { return kind_; }
    // One line for the terminal, in English; what() gives the same.
    QString summary() const { return summaryOf(kind_, detail_); }
    // The same for the player, in Italian.
    QString explanation() const;

    static RuntimeError overflow();
    static RuntimeError notANumber(const QString &text);
    static RuntimeError invalidPropertyValue(const QString &what);
    static RuntimeError internal(const QString &what);

private:
    static QString summaryOf(Kind kind, const QString &detail);

    Kind kind_;
    QString detail_;
};
