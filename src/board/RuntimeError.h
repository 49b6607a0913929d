#pragma once

#include <QString>

#include <stdexcept>

// An error raised by a toolkit operation or a game conversion. No handler
// catches it: the toolkit reports it and ends the program.
class RuntimeError : public std::runtime_error
{
public:
    RuntimeError(int number, const QString &description);

    int number() const { return number_; }
    QString description() const { return description_; }

    static RuntimeError overflow();
    static RuntimeError typeMismatch();
    static RuntimeError invalidPropertyValue();
    static RuntimeError internal(const QString &what);

private:
    int number_;
    QString description_;
};
