#include "platform/core/Colors.h"

#include "platform/core/Convert.h"
#include "platform/core/Exceptions.h"

#include <iterator>

namespace {
// The toolkit's identifier table, in its order: the basic colours, the four extra ones,
// then the system colours and the two special values alphabetically.
const TColorIdent kColorIdents[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

// The classic light scheme, indexed by system colour number, as $00BBGGRR.
constexpr TColor Rgb(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
const TColor kSystemColors[] = {
    Rgb(212, 208, 200), // 0 scroll bar
    Rgb(58, 110, 165),  // 1 background
    Rgb(10, 36, 106),   // 2 active caption
    Rgb(128, 128, 128), // 3 inactive caption
    Rgb(212, 208, 200), // 4 menu
    Rgb(255, 255, 255), // 5 window
    Rgb(0, 0, 0),       // 6 window frame
    Rgb(0, 0, 0),       // 7 menu text
    Rgb(0, 0, 0),       // 8 window text
    Rgb(255, 255, 255), // 9 caption text
    Rgb(212, 208, 200), // 10 active border
    Rgb(212, 208, 200), // 11 inactive border
    Rgb(128, 128, 128), // 12 application work space
    Rgb(10, 36, 106),   // 13 highlight
    Rgb(255, 255, 255), // 14 highlight text
    Rgb(212, 208, 200), // 15 button face
    Rgb(128, 128, 128), // 16 button shadow
    Rgb(128, 128, 128), // 17 grey text
    Rgb(0, 0, 0),       // 18 button text
    Rgb(212, 208, 200), // 19 inactive caption text
    Rgb(255, 255, 255), // 20 button highlight
    Rgb(64, 64, 64),    // 21 3D dark shadow
    Rgb(212, 208, 200), // 22 3D light
    Rgb(0, 0, 0),       // 23 info text
    Rgb(255, 255, 225), // 24 info background
    Rgb(181, 181, 181), // 25 (unused)
    Rgb(0, 0, 128),     // 26 hot light
    Rgb(166, 202, 240), // 27 gradient active caption
    Rgb(192, 192, 192), // 28 gradient inactive caption
    Rgb(49, 106, 197),  // 29 menu highlight
    Rgb(236, 233, 216), // 30 menu bar
};
}

const TColorIdent* ColorIdentTable(int& count)
{
    count = int(std::size(kColorIdents));
    return kColorIdents;
}

std::optional<QString> ColorToIdent(TColor color)
{
    for (const TColorIdent& e : kColorIdents)
        if (e.Value == color)
            return QString::fromLatin1(e.Name);
    return std::nullopt;
}

std::optional<TColor> IdentToColor(const QString& ident)
{
    for (const TColorIdent& e : kColorIdents)
        if (ident.compare(QLatin1String(e.Name), Qt::CaseInsensitive) == 0)
            return e.Value;
    return std::nullopt;
}

QString ColorToString(TColor color)
{
    if (auto ident = ColorToIdent(color))
        return *ident;
    return QStringLiteral("$") + IntToHex(uint32_t(color), 8);
}

TColor StringToColor(const QString& text)
{
    if (auto c = IdentToColor(text))
        return *c;
    return StrToInt(text);
}

TColor ColorToRGB(TColor color)
{
    if ((uint32_t(color) & 0xFF000000u) == 0xFF000000u) {
        const uint32_t index = uint32_t(color) & 0xFFu;
        if (index < std::size(kSystemColors))
            return kSystemColors[index];
        return clBlack;
    }
    return color;
}
