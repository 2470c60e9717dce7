#include "platform/core/Convert.h"

#include "platform/core/Exceptions.h"

#include <limits>

std::optional<int64_t> TryStrToInt64(const QString& text)
{
    // The toolkit's Val: leading blanks, an optional sign, then decimal digits or
    // "$"/"0x"/"x" hexadecimal; nothing may follow.
    const QString s = text;
    int i = 0;
    const int n = s.size();
    while (i < n && s[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && s[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && s[i] == QLatin1Char('0') && (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= n)
        return std::nullopt;
    uint64_t value = 0;
    for (; i < n; ++i) {
        const QChar ch = s[i];
        int digit;
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            digit = ch.unicode() - '0';
        else if (base == 16 && ch >= QLatin1Char('a') && ch <= QLatin1Char('f'))
            digit = ch.unicode() - 'a' + 10;
        else if (base == 16 && ch >= QLatin1Char('A') && ch <= QLatin1Char('F'))
            digit = ch.unicode() - 'A' + 10;
        else
            return std::nullopt;
        if (value > (std::numeric_limits<uint64_t>::max() - uint64_t(digit)) / uint64_t(base))
            return std::nullopt;
        value = value * uint64_t(base) + uint64_t(digit);
    }
    if (base == 16) {
        // Hexadecimal texts denote the bit pattern: "$FFFFFFFF" is -1 as a 32-bit value.
        if (value > std::numeric_limits<uint64_t>::max())
            return std::nullopt;
        const int64_t v = int64_t(value);
        return negative ? -v : v;
    }
    if (!negative && value > uint64_t(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
    if (negative && value > uint64_t(std::numeric_limits<int64_t>::max()) + 1)
        return std::nullopt;
    return negative ? int64_t(0 - value) : int64_t(value);
}

std::optional<int32_t> TryStrToInt(const QString& text)
{
    const auto v = TryStrToInt64(text);
    if (!v)
        return std::nullopt;
    const bool hex = text.contains(QLatin1Char('$')) || text.contains(QLatin1Char('x'), Qt::CaseInsensitive);
    if (hex) {
        // A hexadecimal text of up to eight digits is the 32-bit pattern.
        const int64_t m = *v < 0 ? -*v : *v;
        if (m > 0xFFFFFFFFll)
            return std::nullopt;
        const int32_t pattern = int32_t(uint32_t(m));
        return *v < 0 ? int32_t(0u - uint32_t(pattern)) : pattern;
    }
    if (*v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(*v);
}

int32_t StrToInt(const QString& text)
{
    const auto v = TryStrToInt(text);
    if (!v)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return *v;
}

int32_t StrToIntDef(const QString& text, int32_t fallback) { return TryStrToInt(text).value_or(fallback); }

QString IntToStr(int64_t value) { return QString::number(value); }

QString IntToHex(uint64_t value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

QString BoolToStr(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
