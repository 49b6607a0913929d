/*
 * Builds the toolkit's runtime errors: each factory pairs a fixed number with an Italian message
 * and returns the error for its caller to throw.
 */
#include "board/RuntimeError.h"

// The text is held twice: converted to UTF-8 for what(), unchanged for description().
RuntimeError::RuntimeError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description)
{}

RuntimeError RuntimeError::overflow()
{
    return {6, QStringLiteral("Overflow")};
}

RuntimeError RuntimeError::typeMismatch()
{
    return {13, QStringLiteral("Tipo non corrispondente")};
}

RuntimeError RuntimeError::invalidPropertyValue()
{
    return {380, QStringLiteral("Valore di proprietà non valido")};
}

RuntimeError RuntimeError::internal(const QString &what)
{
    return {51, QStringLiteral("Errore interno: %1").arg(what)};
}
