/*
 * Judges an entry by what it adds. A quotation mark or a line break in the inserted text is
 * refused outright. Length is judged on the result, counted in quoted tokens by SkinSource, and
 * refused only when the result exceeds the limit and holds more tokens than the current text.
 */
#include "designer/explorer/SkinTextEntry.h"

#include "designer/sources/SkinSourceFormat.h"

bool HoldsLineBreak(const QString& text)
{
    // Four characters are tested, so CR, LF and both Unicode separators count as line breaks;
    // empty text gives false.
    for (QChar c : text)
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    return false;
}

QString SourceTextEntryProblem(const QString& what, const QString& current, const QString& inserted,
                               const QString& result)
{
    if (inserted.contains(u'"'))
        return QStringLiteral("%1 cannot hold a quotation mark (\"): the skin's text sources cannot carry it.")
            .arg(what);
    if (HoldsLineBreak(inserted))
        return QStringLiteral("%1 cannot hold a line break: the skin's text sources carry it on one line.").arg(what);
    // A text that is too long already may still shrink; it may not grow.
    const int tokens = SkinSource::QuotedTokenCount(result);
    // Both tests are needed: if the current text already holds three tokens over the limit, a
    // result one token shorter passes and a result one token longer is refused.
    if (tokens > SkinSource::MaxQuotedTextTokens && tokens > SkinSource::QuotedTokenCount(current))
        return SkinSource::QuotedTextProblem(what, result);
    return QString();
}
