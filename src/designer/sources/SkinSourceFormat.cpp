/*
 * Decides whether a text can stand between the quotation marks of a source line, and whether a
 * name can become a file name, returning a message that names the value or an empty text when it
 * can. The checks build on each other: file names start with the quoted-text check, source and
 * picture names with the file-name check. TokenEnd splits text the way the reader does, so the
 * length limit counts the same tokens.
 */
#include "designer/sources/SkinSourceFormat.h"

#include "platform/core/InputText.h"
#include "platform/core/Paths.h"
#include "platform/core/Win1252.h"

namespace {
bool IsAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString TooLong(const QString& what)
{
    return QStringLiteral("%1 is too long for a text source (more than %2 words, numbers, blanks and signs).")
        .arg(what)
        .arg(SkinSource::MaxQuotedTextTokens);
}
}

namespace SkinSource {

// Needs pos < text.size(). A digit takes every following digit and ".", so "1.2.3" is one token
// and "3.5x" gives "3.5" and "x"; a letter or "_" starts a word; anything else, a blank or "."
// too, is one character.
qsizetype TokenEnd(const QString& text, qsizetype pos)
{
    const QChar first = text[pos];
    qsizetype end = pos + 1;
    if (IsAsciiDigit(first)) {
        while (end < text.size() && (IsAsciiDigit(text[end]) || text[end] == u'.'))
            ++end;
    } else if (IsAsciiLetter(first) || first == u'_') {
        while (end < text.size() && (IsAsciiLetter(text[end]) || IsAsciiDigit(text[end]) || text[end] == u'_'))
            ++end;
    }
    return end;
}

int QuotedTokenCount(const QString& text)
{
    int count = 0;
    // Each step moves at least one character, so the loop ends; "a b" counts 3 and an empty text
    // 0.
    for (qsizetype pos = 0; pos < text.size(); pos = TokenEnd(text, pos))
        ++count;
    return count;
}

QString QuotedTextProblem(const QString& what, const QString& text)
{
    // Only the first problem found is reported.
    if (text.contains(u'"'))
        return QStringLiteral("%1 \"%2\" holds a quotation mark, which a text source cannot carry.")
            .arg(what, InputExcerpt(text));
    // Sources are Windows-1252: a character it lacks would come back as another one.
    if (!IsAnsiRepresentable(text))
        return QStringLiteral("%1 \"%2\" holds a character that Windows-1252 cannot write.").arg(what, InputExcerpt(text));
    if (text.contains(u'\r') || text.contains(u'\n'))
        return QStringLiteral("%1 holds a line break, which a text source cannot carry.").arg(what);
    if (QuotedTokenCount(text) > MaxQuotedTextTokens)
        return TooLong(what);
    return QString();
}

QString FileNameProblem(const QString& what, const QString& name)
{
    if (const QString problem = QuotedTextProblem(what, name); !problem.isEmpty())
        return problem;
    // QuotedTextProblem lets an empty text through, so emptiness is tested here.
    if (name.isEmpty())
        return QStringLiteral("%1 is empty and cannot name a file.").arg(what);
    if (!IsSafePathComponent(name))
        return QStringLiteral("%1 \"%2\" cannot name a file: it must be one name without folders.")
            .arg(what, InputExcerpt(name));
    return QString();
}

QString SourceNameProblem(const QString& what, const QString& name)
{
    if (const QString problem = FileNameProblem(what, name); !problem.isEmpty())
        return problem;
    if (name.compare(BitmapFolder, Qt::CaseInsensitive) == 0)
        return QStringLiteral("%1 \"%2\" is the name of the picture folder beside the sources.")
            .arg(what, InputExcerpt(name));
    return QString();
}

QString BitmapArgument(const QString& name) { return BitmapFolder + u'\\' + name + BitmapExtension; }

QString PictureNameProblem(const QString& what, const QString& name)
{
    if (const QString problem = QuotedTextProblem(what, name); !problem.isEmpty())
        return problem;
    // The prefix adds tokens: "a" becomes "Bitmaps\a.bmp", counted as "Bitmaps", "\", "a", ".",
    // "bmp", so 5.
    if (QuotedTokenCount(BitmapArgument(name)) > MaxQuotedTextTokens)
        return TooLong(what);
    // An empty name reaches this check as ".bmp", so it is not refused as empty.
    return FileNameProblem(what, name + BitmapExtension);
}

} // namespace SkinSource
