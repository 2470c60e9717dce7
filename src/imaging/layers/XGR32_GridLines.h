#pragma once
// The patterned lines the grid layer draws: horizontal and vertical lines whose pixels take
// the colours of a stipple, as the library's patterned lines (HorzLineTSP, VertLineTSP) give
// them, blended with the buffer's combine mode and master alpha.

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/FloatTypes.h"

#include <map>
#include <utility>
#include <vector>

/** Lines of one pattern and step. Pixel i of a line takes the stipple's colour after i steps
 *  from the line's start counter (clipped pixels count too); the counter runs on from line to
 *  line until Restart. A grid has hundreds of lines that start from a handful of counters, so
 *  the colours of a run are made once per start counter and length and every such line
 *  replays them, touching only the pixels whose colour is not transparent. Vertical lines are
 *  drawn row by row when a horizontal line follows, at Flush or at the end, each pixel still
 *  in the order the lines were given. */
class TPatternedLines {
public:
    TPatternedLines(TBitmap32& buffer, std::vector<TColor32> pattern, TFloat step);
    ~TPatternedLines();
    TPatternedLines(const TPatternedLines&) = delete;
    TPatternedLines& operator=(const TPatternedLines&) = delete;

    void Restart() { FCounter = 0; }
    /** From x1 toward x2 (either direction), both ends included. */
    void Horz(int x1, int y, int x2);
    /** From y1 toward y2 (either direction), both ends included. */
    void Vert(int x, int y1, int y2);
    /** Draws the vertical lines given so far. */
    void Flush();

private:
    struct TRun {
        std::vector<TColor32> Colors;
        std::vector<int> Shown;   // the indexes whose colour is not transparent
        TFloat EndCounter = 0;
    };
    struct TVertLine {
        int X, Y1, Dir, Length;
        const TRun* Run;
    };

    const TRun& NextRun(int length);
    void Blend(TColor32& pixel, TColor32 color) const;

    TBitmap32& FBuffer;
    std::vector<TColor32> FPattern;
    TFloat FStep;
    TFloat FCounter = 0;
    std::map<std::pair<TFloat, int>, TRun> FRuns;   // nodes stay put: lines keep pointers
    std::vector<TVertLine> FPending;
};
