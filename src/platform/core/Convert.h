#pragma once
// The toolkit's text-to-number and number-to-text conversions.

#include <QString>
#include <cstdint>
#include <optional>

/** Decimal with optional sign, or "$"/"0x" hexadecimal, surrounding blanks allowed as the
 *  toolkit allows them; none when the text is not an integer or out of range. */
std::optional<int32_t> TryStrToInt(const QString& text);
std::optional<int64_t> TryStrToInt64(const QString& text);
/** Raises EConvertError("'<text>' is not a valid integer value"). */
int32_t StrToInt(const QString& text);
int32_t StrToIntDef(const QString& text, int32_t fallback);
QString IntToStr(int64_t value);
/** Upper-case hexadecimal with at least digits characters. */
QString IntToHex(uint64_t value, int digits);
/** "True"/"False" for the toolkit's BoolToStr(b, true). */
QString BoolToStr(bool value);
