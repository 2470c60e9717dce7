/*
 * Converts colour values to and from six-digit hexadecimal text, and snaps them to the web-safe
 * grid through a table built once when the program starts. Both conversions use the byte helpers,
 * which swap between colour values (red in the low byte) and packed RGB (red in the high byte).
 */
#include "imaging/colour/xHSL_HTMLColors.h"

#include "imaging/colour/xHSL_RGBHSLUtils.h"

namespace {

std::array<uint8_t, 256> MakeWebSafeTable()
{
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = uint8_t((i + 25) / 51 * 51);
    return table;
}

int HexDigit(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

const std::array<uint8_t, 256> WebSafeTable = MakeWebSafeTable();

QString ColorToHex(TColor c)
{
    // Width 2 with '0' padding keeps each channel at two digits, so a red of 10 comes out as "0A"
    // once toUpper has run.
    return QStringLiteral("%1%2%3")
        .arg(ColorRed(c), 2, 16, QLatin1Char('0'))
        .arg(ColorGreen(c), 2, 16, QLatin1Char('0'))
        .arg(ColorBlue(c), 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<TColor> HexToColor(const QString& text)
{
    const QStringView digits = text.startsWith(QLatin1Char('#')) ? QStringView(text).mid(1) : QStringView(text);
    if (digits.size() != 6)
        return std::nullopt;
    uint32_t rgb = 0;
    for (QChar ch : digits) {
        const int d = HexDigit(ch);
        if (d < 0)
            return std::nullopt;
        // For "#FF8000" the loop builds 0xFF8000, which the swap below turns into 0x0080FF.
        rgb = rgb << 4 | uint32_t(d);
    }
    // The text is red first; a colour value keeps red in its lowest byte.
    return TColor(SwapRedBlue(rgb));
}

TColor GetWebSafe(TColor c)
{
    return RGBTripleToColor(
        RGBtoRGBTriple(WebSafeTable[ColorRed(c)], WebSafeTable[ColorGreen(c)], WebSafeTable[ColorBlue(c)]));
}
