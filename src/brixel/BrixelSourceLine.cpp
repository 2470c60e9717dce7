/*
 * Parses one source line of the form KEYWORD = arg, arg, ...: a keyword of letters, digits and
 * underscores, then "=", then arguments that are either quoted texts taken as they stand or
 * unquoted words trimmed of blanks. IsSkippedSourceLine is asked first to drop blank and comment
 * lines. ParseSourceLine fills TSourceLine and returns either a problem text or no value. Tabs are
 * refused everywhere outside quotes.
 */
#include "brixel/BrixelSourceLine.h"

#include "platform/core/InputText.h"

namespace {
bool IsWordStart(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
bool IsWordChar(QChar c) { return IsWordStart(c) || (c >= u'0' && c <= u'9'); }

/** Skips blanks; answers false at a tab, which is no blank here. */
bool SkipBlanks(const QString& line, qsizetype& pos)
{
    while (pos < line.size() && line[pos] == u' ')
        ++pos;
    return pos >= line.size() || line[pos] != u'\t';
}

const QString TabProblem = QStringLiteral("a tab character is not allowed outside a quoted text");
}

// A line that is empty, holds only spaces, or has spaces and then ";" is skipped. A line of tabs
// is not, and ParseSourceLine then reports the tab.
bool IsSkippedSourceLine(const QString& line)
{
    for (QChar c : line) {
        if (c == u';')
            return true;
        if (c != u' ')
            return false;
    }
    return true;
}

std::optional<QString> ParseSourceLine(const QString& line, TSourceLine& result)
{
    result = TSourceLine();
    qsizetype pos = 0;
    if (!SkipBlanks(line, pos))
        return TabProblem;
    const qsizetype start = pos;
    if (pos < line.size() && IsWordStart(line[pos]))
        while (pos < line.size() && IsWordChar(line[pos]))
            ++pos;
    if (pos == start)
        return QStringLiteral("a line must begin with a keyword");
    // Upper-cased here, so later keyword matching ignores case.
    result.Keyword = line.mid(start, pos - start).toUpper();
    if (!SkipBlanks(line, pos))
        return TabProblem;
    if (pos >= line.size() || line[pos] != u'=')
        return QStringLiteral("\"=\" expected after %1").arg(InputExcerpt(result.Keyword));
    ++pos;
    if (!SkipBlanks(line, pos))
        return TabProblem;
    // Nothing after "=" gives no arguments, and the keyword's count check decides whether that is
    // allowed.
    if (pos >= line.size())
        return std::nullopt;

    for (;;) {
        if (!SkipBlanks(line, pos))
            return TabProblem;
        TSourceArg arg;
        if (pos < line.size() && line[pos] == u'"') {
            // There is no escape: the next quote closes the text, so a quoted text cannot contain
            // a quotation mark.
            const qsizetype close = line.indexOf(u'"', pos + 1);
            if (close < 0)
                return QStringLiteral("unclosed quotation mark");
            arg.Quoted = true;
            arg.Text = line.mid(pos + 1, close - pos - 1);
            pos = close + 1;
        } else {
            const qsizetype begin = pos;
            // In A = 1"x" the argument is "1", and the quote then fails the comma check below.
            while (pos < line.size() && line[pos] != u',' && line[pos] != u'\t' && line[pos] != u'"')
                ++pos;
            arg.Text = line.mid(begin, pos - begin).trimmed();
            // A trailing comma, as in "A = 1,", gives "argument 2 is empty".
            if (arg.Text.isEmpty())
                return QStringLiteral("argument %1 is empty").arg(result.Args.size() + 1);
        }
        result.Args.push_back(std::move(arg));
        if (!SkipBlanks(line, pos))
            return TabProblem;
        if (pos >= line.size())
            return std::nullopt;
        if (line[pos] != u',')
            return QStringLiteral("\",\" or the end of the line expected after argument %1").arg(result.Args.size());
        ++pos;
    }
}

// Accepts an optional sign and decimal digits only, at most 12 characters in all, within int32:
// "+007" gives 7, "-" and "1e3" fail, and "2147483648" fails the range.
std::optional<int32_t> ParseSourceNumber(const QString& text)
{
    qsizetype pos = 0;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+'))
        ++pos;
    if (pos == text.size() || text.size() > 12)
        return std::nullopt;
    for (qsizetype i = pos; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return int32_t(value);
}
