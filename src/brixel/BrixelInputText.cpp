/*
 * Makes a source text fit for a message. Control, format, lone-surrogate and separator characters
 * each become "?", and a surrogate pair counts as one character. A text of exactly
 * BrixelMaxExcerptChars characters comes back whole; a longer one keeps that many and gets "...".
 */
#include "brixel/BrixelInputText.h"

QString InputExcerpt(const QString& text)
{
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), BrixelMaxExcerptChars * 2) + 3);
    int characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (characters == BrixelMaxExcerptChars)
            return out + QStringLiteral("...");
        const QChar c = text[i];
        // A surrogate pair is one character and is kept or cut whole.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out.append(c).append(text[++i]);
        } else {
            const bool control = c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
                || c.isSurrogate() || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
            out.append(control ? QChar(u'?') : c);
        }
        ++characters;
    }
    return out;
}
