/*
 * Draws horizontal and vertical stippled lines into a bitmap, caching each run's colours by start
 * counter and length. Horz draws at once but first flushes the queued vertical lines, so pixels
 * still land in the order the lines were given. Vert only queues a line. Flush draws the queue row
 * by row, and the destructor flushes whatever is left.
 */
#include "imaging/layers/XGR32_GridLines.h"

#include "platform/gfx/StippledLines.h"

#include <algorithm>
#include <cstdlib>

TPatternedLines::TPatternedLines(TBitmap32& buffer, std::vector<TColor32> pattern, TFloat step)
    : FBuffer(buffer), FPattern(std::move(pattern)), FStep(step)
{
}

TPatternedLines::~TPatternedLines() { Flush(); }

const TPatternedLines::TRun& TPatternedLines::NextRun(int length)
{
    // The key (counter, length) picks the run. A cached run still moves FCounter to its
    // EndCounter, so the counter runs on just as if the stipple had been stepped again.
    auto [it, made] = FRuns.try_emplace({FCounter, length});
    TRun& run = it->second;
    if (made) {
        TStipple stipple;
        stipple.SetPattern(FPattern);
        stipple.SetStep(FStep);
        stipple.SetCounter(FCounter);
        run.Colors.resize(size_t(length));
        for (int i = 0; i < length; ++i) {
            run.Colors[size_t(i)] = stipple.Next();
            // Only indexes with a visible colour go into Shown, so drawing skips the transparent
            // pixels without testing them.
            if (AlphaComponent(run.Colors[size_t(i)]) != 0)
                run.Shown.push_back(i);
        }
        run.EndCounter = stipple.Counter();
    }
    FCounter = run.EndCounter;
    return run;
}

inline void TPatternedLines::Blend(TColor32& pixel, TColor32 color) const
{
    // An opaque colour at full master alpha lands as it is, in either combine mode.
    if (AlphaComponent(color) == 255 && FBuffer.MasterAlpha() == 255) [[likely]]
        pixel = color;
    else
        pixel = CombinePixel(color, pixel, FBuffer.CombineMode(), FBuffer.MasterAlpha());
}

void TPatternedLines::Horz(int x1, int y, int x2)
{
    // The vertical lines queued so far came earlier and must be drawn before this line where the
    // two cross.
    Flush();
    const int dir = x2 >= x1 ? 1 : -1;
    // The run is taken before the row clip, so a line off the buffer still advances the counter.
    const TRun& run = NextRun(std::abs(x2 - x1) + 1);
    if (y < 0 || y >= FBuffer.Height())
        return;
    TColor32* row = FBuffer.ScanLine(y);
    const int w = FBuffer.Width();
    for (const int i : run.Shown) {
        const int x = x1 + dir * i;
        if (x >= 0 && x < w)
            Blend(row[x], run.Colors[size_t(i)]);
    }
}

void TPatternedLines::Vert(int x, int y1, int y2)
{
    const int length = std::abs(y2 - y1) + 1;
    const TRun& run = NextRun(length);
    // The pointer stays valid because map nodes do not move.
    if (x >= 0 && x < FBuffer.Width() && !run.Shown.empty())
        FPending.push_back({x, y1, y2 >= y1 ? 1 : -1, length, &run});
}

void TPatternedLines::Flush()
{
    if (FPending.empty())
        return;
    // Lines that follow one another with the same run and rows (the ticks of a kind, the grid
    // lines) share each row's colour: a transparent one skips them all at once.
    struct TGroup {
        size_t First, Last;   // in FPending, Last excluded
    };
    std::vector<TGroup> groups;
    int top = FBuffer.Height();
    int bottom = -1;
    for (size_t i = 0; i < FPending.size(); ++i) {
        const TVertLine& l = FPending[i];
        const TVertLine* previous = i > 0 ? &FPending[i - 1] : nullptr;
        // Only neighbouring lines join a group. The run fixes the length, so every line in a group
        // reads the same colour index on a given row.
        if (previous && previous->Run == l.Run && previous->Y1 == l.Y1 && previous->Dir == l.Dir)
            groups.back().Last = i + 1;
        else
            groups.push_back({i, i + 1});
        // The far end row; for example Y1 10, Dir -1 and Length 4 give 7.
        const int end = l.Y1 + l.Dir * (l.Length - 1);
        top = std::min({top, l.Y1, end});
        bottom = std::max({bottom, l.Y1, end});
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, FBuffer.Height() - 1);
    for (int y = top; y <= bottom; ++y) {
        TColor32* row = FBuffer.ScanLine(y);
        for (const TGroup& g : groups) {
            const TVertLine& l = FPending[g.First];
            // The pixel index along the line; with Y1 10, Dir -1 and y 8 it is 2.
            const int i = l.Dir > 0 ? y - l.Y1 : l.Y1 - y;
            if (i < 0 || i >= l.Length)
                continue;
            const TColor32 c = l.Run->Colors[size_t(i)];
            if (AlphaComponent(c) == 0)
                continue;
            for (size_t k = g.First; k < g.Last; ++k)
                Blend(row[FPending[k].X], c);
        }
    }
    FPending.clear();
}
