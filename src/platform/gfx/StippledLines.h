#pragma once
// Patterned (stippled) lines. A TStipple holds the pattern, the step and the running counter:
// each drawn pixel takes the colour at the counter (between two entries the colours are mixed
// by the fractional position) and the counter then advances by the step. The counter carries
// on from one line to the next; a caller restarts the pattern with Restart(). Pixels clipped
// away still advance the counter, so a clipped line shows the pattern of the unclipped one.
// Pixels are blended with the bitmap's combine mode and master alpha; each call raises the
// bitmap's change once.

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/FloatTypes.h"

#include <initializer_list>
#include <span>
#include <vector>

class TStipple {
public:
    TStipple() = default;
    TStipple(std::initializer_list<TColor32> pattern) : FPattern(pattern) {}

    void SetPattern(std::span<const TColor32> pattern) { FPattern.assign(pattern.begin(), pattern.end()); }
    const std::vector<TColor32>& Pattern() const { return FPattern; }
    TFloat Step() const { return FStep; }
    void SetStep(TFloat step) { FStep = step; }
    TFloat Counter() const { return FCounter; }
    void SetCounter(TFloat counter) { FCounter = counter; }
    void Restart() { FCounter = 0; }

    /** The colour at the counter, then the counter advances by one step. An empty pattern
     *  gives transparent black. */
    TColor32 Next();
    /** Advances as for that many pixels. */
    void Advance(int pixels);

private:
    std::vector<TColor32> FPattern;
    TFloat FStep = 1;
    TFloat FCounter = 0;
};

/** From x1 toward x2 (either direction), both ends included. */
void HorzLineTSP(TBitmap32& bitmap, TStipple& stipple, int x1, int y, int x2);
/** From y1 toward y2 (either direction), both ends included. */
void VertLineTSP(TBitmap32& bitmap, TStipple& stipple, int x, int y1, int y2);
/** From (x1, y1) to (x2, y2), both ends included, on the walk of LineTS. */
void LineTSP(TBitmap32& bitmap, TStipple& stipple, int x1, int y1, int x2, int y2);
/** The antialiased form between float / 16.16 positions: one pattern colour per major step,
 *  split between the two pixels around the exact position. */
void LineFSP(TBitmap32& bitmap, TStipple& stipple, TFloat x1, TFloat y1, TFloat x2, TFloat y2);
void LineXSP(TBitmap32& bitmap, TStipple& stipple, TFixed x1, TFixed y1, TFixed x2, TFixed y2);
/** The same, writing only inside clip: the pixels there are those of the unclipped line. */
void LineFSP(TBitmap32& bitmap, TStipple& stipple, TFloat x1, TFloat y1, TFloat x2, TFloat y2, const QRect& clip);
void LineXSP(TBitmap32& bitmap, TStipple& stipple, TFixed x1, TFixed y1, TFixed x2, TFixed y2, const QRect& clip);
/** A one-pixel frame just inside the rectangle (right and bottom exclusive), drawn clockwise
 *  from the top-left corner so the pattern runs on around it; each pixel once. */
void FrameRectTSP(TBitmap32& bitmap, TStipple& stipple, int x1, int y1, int x2, int y2);
