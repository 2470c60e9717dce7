/*
 * Splits an integer text into sign, base and unsigned magnitude, then narrows it to 32 or 64 bits.
 * Hexadecimal is taken as a bit pattern and decimal must fit the signed range. The Try forms
 * answer none on failure, StrToInt raises EConvertError and StrToIntDef answers its fallback.
 */
#include "platform/core/Convert.h"

#include "platform/core/Exceptions.h"
#include "platform/core/InputText.h"

#include <limits>
#include <type_traits>

namespace {
// The sign is kept apart from Magnitude and applied only in ToSigned, so "-0" and "0" parse alike.
struct ParsedInteger {
    bool Negative = false;
    bool Hex = false;
    uint64_t Magnitude = 0;
};

// The toolkit's Val: leading blanks, an optional sign, then decimal digits or "$"/"x"/"0x"
// hexadecimal; nothing may follow.
std::optional<ParsedInteger> ParseInteger(const QString& s)
{
    ParsedInteger result;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] == QLatin1Char(' '))
        ++i;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        result.Negative = s[i] == QLatin1Char('-');
        ++i;
    }
    if (i < n && (s[i] == QLatin1Char('$') || s[i] == QLatin1Char('x') || s[i] == QLatin1Char('X'))) {
        result.Hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == QLatin1Char('0') && (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
        result.Hex = true;
        i += 2;
    }
    // No digits after the sign or prefix ("", "-", "$") answers none.
    if (i >= n)
        return std::nullopt;
    const uint64_t base = result.Hex ? 16 : 10;
    for (; i < n; ++i) {
        const char16_t ch = s[i].unicode();
        uint64_t digit;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (result.Hex && ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (result.Hex && ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        else
            return std::nullopt;
        // Tests before multiplying so Magnitude * base + digit never wraps past 2^64 - 1.
        if (result.Magnitude > (std::numeric_limits<uint64_t>::max() - digit) / base)
            return std::nullopt;
        result.Magnitude = result.Magnitude * base + digit;
    }
    return result;
}

// Hexadecimal texts denote a bit pattern of the target's width ("$FFFFFFFF" is -1 as a 32-bit
// value); decimal texts must fit the signed range.
template <typename T>
std::optional<T> ToSigned(const ParsedInteger& p)
{
    using U = std::make_unsigned_t<T>;
    if (p.Hex) {
        if (p.Magnitude > std::numeric_limits<U>::max())
            return std::nullopt;
        const U pattern = U(p.Magnitude);
        // Negation is done in U so it wraps: "-$1" as int32 gives pattern 1, then 0 - 1 =
        // 0xFFFFFFFF, which is -1.
        return T(p.Negative ? U(U(0) - pattern) : pattern);
    }
    // A negative text may reach one past max: "-2147483648" has magnitude 2^31, within limit for
    // int32.
    const uint64_t limit = uint64_t(std::numeric_limits<T>::max()) + (p.Negative ? 1 : 0);
    if (p.Magnitude > limit)
        return std::nullopt;
    return T(p.Negative ? U(U(0) - U(p.Magnitude)) : U(p.Magnitude));
}
}

std::optional<int64_t> TryStrToInt64(const QString& text)
{
    const auto parsed = ParseInteger(text);
    return parsed ? ToSigned<int64_t>(*parsed) : std::nullopt;
}

std::optional<int32_t> TryStrToInt(const QString& text)
{
    const auto parsed = ParseInteger(text);
    return parsed ? ToSigned<int32_t>(*parsed) : std::nullopt;
}

int32_t StrToInt(const QString& text)
{
    const auto v = TryStrToInt(text);
    if (!v)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(InputExcerpt(text)));
    return *v;
}

int32_t StrToIntDef(const QString& text, int32_t fallback) { return TryStrToInt(text).value_or(fallback); }

QString IntToStr(int64_t value) { return QString::number(value); }

QString IntToHex(uint64_t value, int digits)
{
    // The field width pads with '0' but never truncates, so a wider value keeps all its digits.
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

QString BoolToStr(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
