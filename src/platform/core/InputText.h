#pragma once
// Texts taken from input, as messages show them. A damaged file or source may hold control
// characters, raw bytes or a 10 MB word where a number belongs; a message box that lays out
// such a text freezes the window or shows garbage. Every reader's message passes what it
// quotes from its input through InputExcerpt.

#include <QString>
#include <QStringView>

/** Most characters of an input text that a message shows. */
constexpr int MaxInputExcerptLength = 64;

/** The text as a message shows it: printable characters only (any other, a lone surrogate
 *  included, becomes "?"), at most MaxInputExcerptLength characters, then "..." when the text
 *  was longer. Looks at no more of the text than it shows. */
QString InputExcerpt(QStringView text);

/** "Cannot open "<file>": <reason>", the message of a file that could not be read. */
QString CannotOpenText(const QString& fileName, const QString& reason);
/** "Cannot save "<file>": <reason>", the message of a save refused before anything was written. */
QString CannotSaveText(const QString& fileName, const QString& reason);
