#pragma once
// Texts of a source shown inside the tool's messages. A source is outside input: a word of
// megabytes where a number belongs would otherwise be copied whole into every message, and
// control characters would reach the console that shows them.

#include <QString>

/** Most characters of one input text in a message. */
inline constexpr int BrixelMaxExcerptChars = 64;

/** text with every control character shown as "?", cut after BrixelMaxExcerptChars
 *  characters with "..." after it. */
QString InputExcerpt(const QString& text);
