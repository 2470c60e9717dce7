#pragma once
// Typing rules for texts that end up between quotation marks in the text sources (the skin's
// AUTHOR and COMMENT): such a text cannot carry a quotation mark or a line break, nor more
// words and signs than the reader takes (SkinSourceFormat.h). The writer refuses them at
// build time; the entry fields refuse them as they are typed or pasted, so the user learns it
// at once and nothing is cut later.
//
// Only what is being added is judged: a text that already holds such a character (from an
// older project) stays editable, and removing it is always allowed.

#include <QString>

/** Why inserting inserted (typed, pasted or dropped), which turns current into result,
 *  is refused; empty when it is taken. what names the field in the message ("The skin's
 *  AUTHOR"). */
QString SourceTextEntryProblem(const QString& what, const QString& current, const QString& inserted,
                               const QString& result);

/** A line break as any editor may insert it (CR, LF, the Unicode line and paragraph separators). */
bool HoldsLineBreak(const QString& text);
