#pragma once
// The skin compiler: reads a skin index source with the page and popup sources it lists and
// their bitmap files, checks what the phone shell accepts and builds the skin in memory.

#include "brixel/KvnFormat.h"

#include <QString>
#include <vector>

/** One problem found in the sources; Line is 0 for a problem of the whole file. */
struct TBrixelProblem {
    QString FileName; // as the sources name it: the index argument, a FILENAME
    int Line = 0;
    QString Message;
    /** "file:line: error: message", or "file: error: message" without a line. */
    QString Text() const;
};

struct TBrixelResult {
    TKvnSkin Skin;                       // meaningful only without problems
    std::vector<TBrixelProblem> Problems;
    bool Ok() const { return Problems.empty(); }
};

/** Most characters in TITLE, AUTHOR, COMMENT, a label's text argument and a button's command argument. */
inline constexpr int BrixelMaxTextLength = 50;
/** Largest source file read. */
inline constexpr qint64 BrixelMaxSourceBytes = qint64(16) << 20;

/** Compiles the skin whose index source is indexFile; page and popup sources and the
 *  "Bitmaps\..." paths are taken relative to the index source's folder. Never writes. */
TBrixelResult CompileSkinSources(const QString& indexFile);
