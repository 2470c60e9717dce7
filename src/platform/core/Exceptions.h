#pragma once
// The toolkit's exception classes. Every error of the system is an Exception whose
// Message() is the toolkit's exact text; the UI boundary shows it in an error box.

#include <QString>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    QString FMessage;
    std::string FUtf8;
};

/** Stream errors: "Stream read error", "Stream write error". */
class EStreamError : public Exception { using Exception::Exception; };
/** "Stream read error": a stream ended before a value was whole. */
class EReadError : public EStreamError { using EStreamError::EStreamError; };
/** "Cannot create file "%s". %s" */
class EFCreateError : public EStreamError { using EStreamError::EStreamError; };
/** "Cannot open file "%s". %s" */
class EFOpenError : public EStreamError { using EStreamError::EStreamError; };
/** "List index out of bounds (%d)" */
class EListError : public Exception { using Exception::Exception; };
/** "Assertion failure" or an assertion's own text. */
class EAssertionFailed : public Exception { using Exception::Exception; };
/** "Cannot assign a %s to a %s", "'%s' is not a valid integer value", ... */
class EConvertError : public Exception { using Exception::Exception; };
/** "Division by zero" from the toolkit's div. */
class EDivByZero : public Exception { using Exception::Exception; };
/** "Integer overflow" from the toolkit's div. */
class EIntOverflow : public Exception { using Exception::Exception; };
/** Invalid operations on objects in the wrong state. */
class EInvalidOperation : public Exception { using Exception::Exception; };
/** A save refused before anything was written, because the file would not open again. */
class ESaveRefusedError : public Exception { using Exception::Exception; };

namespace SysTexts {
inline const QString StreamRead = QStringLiteral("Stream read error");
inline const QString StreamWrite = QStringLiteral("Stream write error");
inline const QString InvalidPropertyValue = QStringLiteral("Invalid property value");
inline const QString AssertionFailure = QStringLiteral("Assertion failure");
}

/** Throws EReadError("Stream read error"). */
[[noreturn]] void RaiseStreamReadError();
/** Throws EReadError("Invalid property value"): a value stream tag of the wrong kind. */
[[noreturn]] void RaiseInvalidPropertyValue();
/** Throws EListError("List index out of bounds (<index>)"). */
[[noreturn]] void RaiseListIndexError(int index);
/** Throws EAssertionFailed with the given text, "Assertion failure" by default. */
[[noreturn]] void RaiseAssertion(const QString& message = SysTexts::AssertionFailure);
/** Throws EConvertError("Cannot assign a <source> to a <dest>"); an absent source is "nil". */
[[noreturn]] void RaiseCannotAssign(const QString& sourceClass, const QString& destClass);
/** Throws EFCreateError("Cannot create file "<name>". <reason>"). */
[[noreturn]] void RaiseCannotCreateFile(const QString& fileName, const QString& reason);
/** Throws EFOpenError("Cannot open file "<name>". <reason>"). */
[[noreturn]] void RaiseCannotOpenFile(const QString& fileName, const QString& reason);
