/*
 * Bounds and cleans quoted input for messages, and builds the open and save failure texts around a
 * file name and a reason.
 */
#include "platform/core/InputText.h"

QString InputExcerpt(QStringView text)
{
    QString shown;
    qsizetype pos = 0;
    int characters = 0;
    while (pos < text.size() && characters < MaxInputExcerptLength) {
        char32_t code = text[pos].unicode();
        qsizetype units = 1;
        // A high surrogate followed by a low one counts as one character of two units; a lone
        // surrogate stays one unit and shows as "?".
        if (QChar::isHighSurrogate(code) && pos + 1 < text.size() && text[pos + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[pos], text[pos + 1]);
            units = 2;
        }
        if (QChar::isPrint(code))
            shown.append(text.mid(pos, units));
        else
            shown.append(u'?');
        pos += units;
        ++characters;
    }
    // A text of exactly 64 characters gets no "...", while one of 65 does.
    if (pos < text.size())
        shown.append(QStringLiteral("..."));
    return shown;
}

QString CannotOpenText(const QString& fileName, const QString& reason)
{
    return QStringLiteral("Cannot open \"%1\": %2").arg(fileName, reason);
}

QString CannotSaveText(const QString& fileName, const QString& reason)
{
    return QStringLiteral("Cannot save \"%1\": %2").arg(fileName, reason);
}
