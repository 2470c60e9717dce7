/*
 * Turns a built skin into a text listing with one line per item, every line ending in a newline.
 * The order is fixed: the KVN version, TITLE, AUTHOR, COMMENT and UICOLORS lines, then each page
 * and each popup, each followed by its object lines, then each bitmap. KvnListing sets that order
 * and formats the header lines. ObjectLine formats one object by walking the argument list of its
 * definition. Quoted and Colour give the text and colour forms that both use.
 */
#include "brixel/KvnListing.h"

#include "platform/core/Convert.h"

namespace {
QString Quoted(const QString& text) { return u'"' + text + u'"'; }

// KvnNoColour prints as the word none; any other value prints as six hexadecimal digits through
// IntToHex.
QString Colour(uint32_t value) { return value == KvnNoColour ? QStringLiteral("none") : IntToHex(value, 6); }

QString ObjectLine(const TKvnObject& object)
{
    // The object's kind picks its definition, whose argument list fixes how many name=value pairs
    // are printed and in what order. object.Values is read by the same index, so it must hold at
    // least one value per defined argument.
    const TKvnObjectDef* def = FindKvnObjectDef(uint8_t(object.Kind));
    QString line = QStringLiteral("  ") + QLatin1String(def->Keyword);
    for (size_t i = 0; i < def->Args.size(); ++i) {
        const TKvnValue& value = object.Values[i];
        line += u' ' + QLatin1String(def->Args[i].Name) + u'=';
        // Int and code arguments print as plain decimals, text in double quotes, colours as Colour
        // gives them, and bitmaps as '#' followed by the number.
        switch (def->Args[i].Type) {
        case TKvnArgType::atInt:
        case TKvnArgType::atCode: line += QString::number(value.Number); break;
        case TKvnArgType::atText: line += Quoted(value.Text); break;
        case TKvnArgType::atColour: line += Colour(uint32_t(value.Number)); break;
        case TKvnArgType::atBitmap: line += u'#' + QString::number(value.Number); break;
        }
    }
    return line + u'\n';
}
}

QString KvnListing(const TKvnSkin& skin)
{
    QString out;
    out += QStringLiteral("KVN %1\n").arg(KvnVersion);
    out += QStringLiteral("TITLE %1\n").arg(Quoted(skin.TITLE));
    out += QStringLiteral("AUTHOR %1\n").arg(Quoted(skin.AUTHOR));
    out += QStringLiteral("COMMENT %1\n").arg(Quoted(skin.COMMENT));
    out += QStringLiteral("UICOLORS");
    for (uint32_t colour : skin.MenuColours)
        out += u' ' + Colour(colour);
    out += u'\n';
    // Pages count from 1 in the listing, and the OBJECTS count on each header equals the number of
    // object lines written under it.
    for (size_t n = 0; n < skin.Pages.size(); ++n) {
        const TKvnPage& page = skin.Pages[n];
        out += QStringLiteral("PAGE %1 FILENAME=%2 NAME=%3 SCREENTYPE=%4 OBJECTS=%5\n")
                   .arg(n + 1).arg(Quoted(page.FILENAME), Quoted(page.NAME)).arg(page.SCREENTYPE)
                   .arg(page.Objects.size());
        for (const TKvnObject& object : page.Objects)
            out += ObjectLine(object);
    }
    for (size_t n = 0; n < skin.PopUps.size(); ++n) {
        const TKvnPopUp& popup = skin.PopUps[n];
        // LOCATION lists Left, Top, Width and Height, and BEHAVIOUR lists the four CLOSE_ flags.
        // Each .arg fills the lowest placeholder still open, so the calls must stay in this order
        // to match %1 to %11.
        out += QStringLiteral("POPUP %1 FILENAME=%2 LOCATION=%3,%4,%5,%6 BEHAVIOUR=%7,%8,%9,%10 OBJECTS=%11\n")
                   .arg(n + 1).arg(Quoted(popup.FILENAME)).arg(popup.Left).arg(popup.Top).arg(popup.Width)
                   .arg(popup.Height).arg(popup.CLOSE_ANYCOMMAND).arg(popup.CLOSE_FOCUSLOST)
                   .arg(popup.CLOSE_OTHERPOPUPS).arg(popup.CLOSE_INDICATOR).arg(popup.Objects.size());
        for (const TKvnObject& object : popup.Objects)
            out += ObjectLine(object);
    }
    for (size_t n = 0; n < skin.Bitmaps.size(); ++n) {
        const TKvnBitmap& bitmap = skin.Bitmaps[n];
        // Bitmaps count from 0, while pages and popups count from 1. Their number carries the same
        // '#' prefix that atBitmap arguments print. The CRC is padded to eight hex digits.
        out += QStringLiteral("BITMAP #%1 %2 %3x%4 BITS=%5 CRC=%6\n")
                   .arg(n).arg(Quoted(bitmap.Name)).arg(bitmap.Width).arg(bitmap.Height).arg(bitmap.SourceBits)
                   .arg(IntToHex(bitmap.PixelCrc, 8));
    }
    return out;
}
