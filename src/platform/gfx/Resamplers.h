#pragma once
// Stretching a rectangle of one bitmap into a rectangle of another with the library's stretch
// filters (nearest, draft, linear, cosine, spline, Lanczos, Mitchell), clipped.

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/SpanTransfer.h"

#include <memory>

/** What a stretch works out before it touches a pixel (the filter taps of both axes, the
 *  nearest filter's column map) and the rows it works in. Whoever draws the same picture again
 *  and again (a layer, a view) keeps one, so a redraw at the same size and clip reuses it all
 *  and allocates nothing. Any stretch may use it: what does not fit is worked out again. */
class TStretchCache {
public:
    TStretchCache();
    ~TStretchCache();
    TStretchCache(const TStretchCache&) = delete;
    TStretchCache& operator=(const TStretchCache&) = delete;

    struct TImpl;
    TImpl& Impl() { return *FImpl; }

private:
    std::unique_ptr<TImpl> FImpl;
};

/** Draws srcRect of src stretched over dstRect of dst, writing only inside dstClip and dst's
 *  bounds; each resampled row is written by the transfer (draw mode). Equal sizes copy the
 *  pixels unfiltered, whatever the filter. Source rows and columns outside srcRect are never
 *  read: a kernel reaching past its edge repeats the edge pixel. Does not raise dst's change.
 *  With a cache, what it holds for the same sizes, clip and filter is reused. */
void StretchTransfer(TBitmap32& dst, const QRect& dstRect, const QRect& dstClip, const TBitmap32& src,
                     const QRect& srcRect, TStretchFilter filter, const TSpanTransfer& transfer,
                     TStretchCache* cache = nullptr);

/** How many threads a large stretch (a million destination pixels or more) may use: 0, the
 *  default, for as many as the processor runs at once; 1 for the calling thread only. Each
 *  thread draws its own band of rows, so the bytes are the same whatever the number. A draw mode
 *  with a pixel-combine callback always runs on the calling thread. */
void SetStretchThreads(int threads);
int StretchThreads();

/** The whole of src over dstRect with src's own stretch filter and draw properties; raises
 *  dst's change once. */
void StretchDraw(const TBitmap32& src, TBitmap32& dst, const QRect& dstRect);
/** srcRect of src over dstRect, clipped to dstClip, with src's own filter and draw properties;
 *  raises dst's change once. */
void StretchDraw(const TBitmap32& src, TBitmap32& dst, const QRect& dstRect, const QRect& dstClip,
                 const QRect& srcRect);

/** The source pixel the nearest filter shows at destination pixel d of a stretch of srcSize
 *  pixels (from srcOrigin) over dstSize pixels (from dstOrigin): the one whose span holds d's
 *  centre. Not clamped: a d outside the destination gives an index outside the source. Views
 *  map control pixels to bitmap pixels with it, so that a hit test reads the pixel shown. */
int NearestSourceIndex(int d, int dstOrigin, int dstSize, int srcOrigin, int srcSize);
/** The first destination pixel whose nearest source pixel is s or beyond (the reverse). */
int NearestDestinationStart(int s, int dstOrigin, int dstSize, int srcOrigin, int srcSize);

/** The kernel of a filter at distance x (in source pixels, unscaled) and its radius; the
 *  nearest filter has none (radius 0). Draft is a box when shrinking and linear when growing. */
double StretchFilterWeight(TStretchFilter filter, double x, bool shrinking);
double StretchFilterRadius(TStretchFilter filter, bool shrinking);
