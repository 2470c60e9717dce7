#pragma once
// Rules that the text-source writer and reader share: how a source line splits into tokens,
// which texts a quoted argument can carry, and which names may become file names. It lives
// with the text sources; the builder takes it from here too.
//
// A quoted argument has no escape, so it cannot hold a quotation mark or a line break, and
// the reader takes at most 100 tokens between its quotation marks; sources are Windows-1252,
// so a character that code page lacks cannot be carried either. A ";" is carried as it
// stands: only a line whose first non-blank character is ";" is a comment. The writer
// refuses what cannot be carried and the reader refuses what it cannot read back whole, so
// no text is silently cut or shifted into the next argument.

#include "platform/core/Exceptions.h"

#include <QString>

/** A text source that cannot be written or read as it stands; the message says why. */
class ESkinSourceError : public Exception { using Exception::Exception; };

namespace SkinSource {

/** Most tokens a quoted text may hold. */
inline constexpr int MaxQuotedTextTokens = 100;
/** Largest source file read. */
inline constexpr qint64 MaxSourceFileSize = qint64(16) << 20;
/** The folder of the pictures inside the build folder, and the form of a bitmap argument. */
inline const QString BitmapFolder = QStringLiteral("Bitmaps");
inline const QString BitmapExtension = QStringLiteral(".bmp");

/** The end of the token that starts at pos (pos < text.size()): a number (digits and "."), a
 *  word (ASCII letters, digits, "_") or any other single character. Blanks are not skipped. */
qsizetype TokenEnd(const QString& text, qsizetype pos);
/** The tokens of a text read between quotation marks, where every blank is a token. */
int QuotedTokenCount(const QString& text);

/** Why the text cannot stand between quotation marks (a quotation mark, a line break, more
 *  than 100 tokens, a character that Windows-1252 lacks); empty when it can. What names the
 *  value in the message ("COMMENT", "TextArgument of object 2 on page "Main""). */
QString QuotedTextProblem(const QString& what, const QString& text);
/** Why the name cannot become a file name in the build folder (one safe path component that
 *  Windows-1252 holds, and a quoted text); empty when it can. */
QString FileNameProblem(const QString& what, const QString& name);
/** FileNameProblem of a source's name (TITLE, FILENAME), which must also differ from the
 *  picture folder "Bitmaps" that stands beside the sources. */
QString SourceNameProblem(const QString& what, const QString& name);
/** The bitmap argument that names a picture: "Bitmaps\" + name + ".bmp", relative to the
 *  source's folder; the "\" is part of the format. */
QString BitmapArgument(const QString& name);
/** Why a picture name cannot be written: its bitmap argument must be a quoted text and
 *  name + ".bmp" a file name (an empty name gives ".bmp"). Empty when it can. */
QString PictureNameProblem(const QString& what, const QString& name);

} // namespace SkinSource
