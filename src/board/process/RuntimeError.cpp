// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/process/RuntimeError.h"

// Builds the errors that toolkit operations and conversions throw, and words each one from its
// kind and detail text. The constructor hands the English line to std::runtime_error, so what()
// and summary() agree, while explanation() composes the Italian line from the stored values when
// asked. The named factories only return an error; the throw is left to their caller.
RuntimeError::RuntimeError(Kind kind, const QString &detail)
    : std::runtime_error(summaryOf(kind, detail).toStdString()), kind_(kind), detail_(detail)
{}

// Static because the constructor needs the text for its base class before kind_ and detail_ are
// initialised.
QString RuntimeError::summaryOf(Kind kind, const QString &detail)
{
    switch (kind) {
    case Kind::Overflow:
        return QStringLiteral("a number went past the largest value it can hold");
    case Kind::NotANumber:
        return QStringLiteral("a number was expected, found \"%1\"").arg(detail);
    case Kind::InvalidPropertyValue:
        return QStringLiteral("a control cannot take the value given: %1").arg(detail);
    // Leaves the switch for the last return, which also covers a value outside the enum.
    case Kind::Internal:
        break;
    }
    return QStringLiteral("internal fault: %1").arg(detail);
}

QString RuntimeError::explanation() const
{
    switch (kind_) {
    case Kind::Overflow:
        return QStringLiteral("Un numero ha superato il valore più grande che può contenere.");
    case Kind::NotANumber:
        return QStringLiteral("Al posto di un numero c'è il testo «%1».").arg(detail_);
    case Kind::InvalidPropertyValue:
        return QStringLiteral("Un controllo ha ricevuto un valore che non può accettare (%1).")
            .arg(detail_);
    case Kind::Internal:
        break;
    }
    return QStringLiteral("Si è verificato un guasto interno (%1).").arg(detail_);
}

RuntimeError RuntimeError::overflow()
{
    return RuntimeError(Kind::Overflow);
}

RuntimeError RuntimeError::notANumber(const QString &text)
{
    return RuntimeError(Kind::NotANumber, text);
}

RuntimeError RuntimeError::invalidPropertyValue(const QString &what)
{
    return RuntimeError(Kind::InvalidPropertyValue, what);
}

RuntimeError RuntimeError::internal(const QString &what)
{
    return RuntimeError(Kind::Internal, what);
}
