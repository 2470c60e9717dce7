/*
 * Builds each exception's text once, keeps a UTF-8 copy of it for what(), and provides helpers
 * that throw the toolkit's exact messages.
 */
#include "platform/core/Exceptions.h"

// FUtf8 is made from FMessage in this initializer list, which relies on FMessage being declared
// first.
Exception::Exception(QString message)
    : FMessage(std::move(message))
    , FUtf8(FMessage.toStdString())
{
}

void RaiseStreamReadError() { throw EReadError(SysTexts::StreamRead); }

void RaiseInvalidPropertyValue() { throw EReadError(SysTexts::InvalidPropertyValue); }

void RaiseListIndexError(int index)
{
    // The index is written in decimal: 5 gives "List index out of bounds (5)".
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void RaiseAssertion(const QString& message) { throw EAssertionFailed(message); }

void RaiseCannotAssign(const QString& sourceClass, const QString& destClass)
{
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(sourceClass, destClass));
}

void RaiseCannotCreateFile(const QString& fileName, const QString& reason)
{
    // The reason follows the quoted name after a period and a space.
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason));
}

void RaiseCannotOpenFile(const QString& fileName, const QString& reason)
{
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason));
}
