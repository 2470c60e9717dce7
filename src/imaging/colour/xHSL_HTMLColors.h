#pragma once
// Six-hex-digit colour text and the 216-colour web-safe grid.

#include "platform/core/Colors.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

/** Entry i = ((i + 25) div 51) * 51: 0-25 give 0, 26-76 51, ..., 230-255 255. */
extern const std::array<uint8_t, 256> WebSafeTable;

/** Upper-case digits of red, green and blue in that order ("123456"). */
QString ColorToHex(TColor c);
/** The colour of six hexadecimal digits, red first, in either case, with or without one
 *  leading "#"; nothing for any other text. */
std::optional<TColor> HexToColor(const QString& text);
/** Each of red, green and blue snapped through WebSafeTable; the top byte is 0. */
TColor GetWebSafe(TColor c);
