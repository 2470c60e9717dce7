#include "platform/gfx/Bitmap32.h"

#include "platform/core/Paths.h"
#include "platform/core/Streams.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/SpanTransfer.h"

#include <algorithm>
#include <cstring>

namespace {

// Twice the largest pixel data the decoder accepts (MaxBmpPixels at 32 bits): anything larger
// is not a bitmap we read, so it is not read into memory either.
constexpr qint64 MaxBitmapFileBytes = qint64(MaxBmpPixels) * 4 * 2;

} // namespace

const TClassRef& TBitmap32::StaticClass()
{
    static const TClassRef ref(QStringLiteral("TBitmap32"), &TPersistent::StaticClass(),
                               [] { return std::make_unique<TBitmap32>(); });
    return ref;
}

TBitmap32::TBitmap32(int width, int height) { SetSize(width, height); }

TBitmap32::~TBitmap32()
{
    if (FWatched)
        *FWatched = nullptr;
}

TBitmap32Watch::TBitmap32Watch(TBitmap32* bitmap)
{
    if (!bitmap)
        return;
    if (!bitmap->FWatched)
        bitmap->FWatched = std::make_shared<TBitmap32*>(bitmap);
    FWatched = bitmap->FWatched;
}

void TBitmap32::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight)
        return;
    BeginUpdate();
    SetSizeForOverwrite(width, height);
    EndUpdate();
    // Memory fresh from the kernel is zero already: filling it would only touch every page.
    const size_t bytes = FBits.size() * sizeof(TColor32);
    if (!PixelMemory::FreshIsZero(bytes))
        std::fill(FBits.begin(), FBits.end(), TColor32(0));
    Changed();
}

void TBitmap32::SetSizeForOverwrite(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight)
        return;
    // A fresh buffer: old rows are not reflowed to the new width.
    TPixelVector bits;
    bits.resize(size_t(width) * size_t(height));
    FBits.swap(bits);
    FWidth = width;
    FHeight = height;
    Changed();
}

void TBitmap32::AdoptPixels(int width, int height, TPixelVector&& pixels)
{
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height)) {
        width = height = 0;
        pixels.clear();
    }
    FBits = std::move(pixels);
    FWidth = width;
    FHeight = height;
    Changed();
}

void TBitmap32::SwapPixels(TBitmap32& other)
{
    if (&other == this)
        return;
    FBits.swap(other.FBits);
    std::swap(FWidth, other.FWidth);
    std::swap(FHeight, other.FHeight);
    Changed();
    other.Changed();
}

void TBitmap32::SetSize(int width, int height, TColor32 fill)
{
    BeginUpdate();
    SetSize(width, height);
    EndUpdate();
    Clear(fill);
}

TColor32 TBitmap32::PixelS(int x, int y) const
{
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return FOuterColor;
    return Pixel(x, y);
}

void TBitmap32::SetPixelS(int x, int y, TColor32 c)
{
    if (x >= 0 && y >= 0 && x < FWidth && y < FHeight)
        SetPixel(x, y, c);
}

void TBitmap32::SetPixelTS(int x, int y, TColor32 c)
{
    if (x >= 0 && y >= 0 && x < FWidth && y < FHeight) {
        TColor32& b = FBits[size_t(y) * size_t(FWidth) + size_t(x)];
        b = CombinePixel(c, b, FCombineMode, FMasterAlpha);
    }
}

void TBitmap32::Assign(const TPersistent* source)
{
    const TBitmap32* src = ClassCast<TBitmap32>(source);
    if (!src) {
        TPersistent::Assign(source); // "Cannot assign a <class> to a TBitmap32"
        return;
    }
    if (src == this)
        return;
    FBits = src->FBits;
    FWidth = src->FWidth;
    FHeight = src->FHeight;
    FDrawMode = src->FDrawMode;
    FCombineMode = src->FCombineMode;
    FMasterAlpha = src->FMasterAlpha;
    FOuterColor = src->FOuterColor;
    FWrapMode = src->FWrapMode;
    FStretchFilter = src->FStretchFilter;
    Changed();
}

void TBitmap32::Clear(TColor32 fill)
{
    std::fill(FBits.begin(), FBits.end(), fill);
    Changed();
}

namespace {

// A rectangle (right and bottom excluded) clipped to 0..w x 0..h; empty when nothing is left.
struct TSpanRect {
    int X1, Y1, X2, Y2;
    bool Empty() const { return X1 >= X2 || Y1 >= Y2; }
};

TSpanRect ClipRect(int x1, int y1, int x2, int y2, int w, int h)
{
    return {std::max(x1, 0), std::max(y1, 0), std::min(x2, w), std::min(y2, h)};
}

} // namespace

void TBitmap32::FillRect(int x1, int y1, int x2, int y2, TColor32 c)
{
    const TSpanRect r = ClipRect(x1, y1, x2, y2, FWidth, FHeight);
    if (r.Empty())
        return;
    for (int y = r.Y1; y < r.Y2; ++y)
        std::fill(ScanLine(y) + r.X1, ScanLine(y) + r.X2, c);
    Changed();
}

void TBitmap32::FillRectT(int x1, int y1, int x2, int y2, TColor32 c)
{
    const TSpanRect r = ClipRect(x1, y1, x2, y2, FWidth, FHeight);
    if (r.Empty())
        return;
    for (int y = r.Y1; y < r.Y2; ++y) {
        TColor32* row = ScanLine(y);
        for (int x = r.X1; x < r.X2; ++x)
            row[x] = CombinePixel(c, row[x], FCombineMode, FMasterAlpha);
    }
    Changed();
}

void TBitmap32::FrameRect(int x1, int y1, int x2, int y2, TColor32 c)
{
    if (x1 >= x2 || y1 >= y2)
        return;
    BeginUpdate();
    HorzLineS(x1, y1, x2 - 1, c);
    if (y2 - 1 > y1)
        HorzLineS(x1, y2 - 1, x2 - 1, c);
    if (y2 - 2 > y1) {
        VertLineS(x1, y1 + 1, y2 - 2, c);
        if (x2 - 1 > x1)
            VertLineS(x2 - 1, y1 + 1, y2 - 2, c);
    }
    EndUpdate();
    Changed();
}

void TBitmap32::FrameRectT(int x1, int y1, int x2, int y2, TColor32 c)
{
    if (x1 >= x2 || y1 >= y2)
        return;
    // Four strips that do not overlap, so a translucent colour is not laid twice on a corner.
    BeginUpdate();
    FillRectT(x1, y1, x2, y1 + 1, c);
    if (y2 - 1 > y1)
        FillRectT(x1, y2 - 1, x2, y2, c);
    FillRectT(x1, y1 + 1, x1 + 1, y2 - 1, c);
    if (x2 - 1 > x1)
        FillRectT(x2 - 1, y1 + 1, x2, y2 - 1, c);
    EndUpdate();
    Changed();
}

// The unchecked line forms clip as well: clipping costs a few compares per line, and an
// out-of-range end point must never write outside the pixels.
void TBitmap32::HorzLine(int x1, int y, int x2, TColor32 c) { HorzLineS(x1, y, x2, c); }

void TBitmap32::HorzLineS(int x1, int y, int x2, TColor32 c)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y < 0 || y >= FHeight || x2 < 0 || x1 >= FWidth)
        return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, FWidth - 1);
    std::fill(ScanLine(y) + x1, ScanLine(y) + x2 + 1, c);
    Changed();
}

void TBitmap32::VertLine(int x, int y1, int y2, TColor32 c) { VertLineS(x, y1, y2, c); }

void TBitmap32::VertLineS(int x, int y1, int y2, TColor32 c)
{
    if (y1 > y2)
        std::swap(y1, y2);
    if (x < 0 || x >= FWidth || y2 < 0 || y1 >= FHeight)
        return;
    y1 = std::max(y1, 0);
    y2 = std::min(y2, FHeight - 1);
    for (int y = y1; y <= y2; ++y)
        SetPixel(x, y, c);
    Changed();
}

void TBitmap32::Line(int x1, int y1, int x2, int y2, TColor32 c) { LineS(x1, y1, x2, y2, c); }

void TBitmap32::LineS(int x1, int y1, int x2, int y2, TColor32 c)
{
    // Pixel i of the major axis (0..n) sits at minor offset floor((2 * i * m + n) / (2 * n)):
    // the line's minor coordinate rounded with halves forward, i.e. Bresenham's choice. The
    // closed form lets the walk start at the first major step inside the bitmap, so a far
    // end point costs nothing.
    const int64_t dx = int64_t(x2) - x1;
    const int64_t dy = int64_t(y2) - y1;
    const int64_t adx = dx < 0 ? -dx : dx;
    const int64_t ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t n = xMajor ? adx : ady;
    const int64_t m = xMajor ? ady : adx;
    const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t major0 = xMajor ? x1 : y1;
    const int64_t minor0 = xMajor ? y1 : x1;
    const int64_t majorSize = xMajor ? FWidth : FHeight;
    const int64_t minorSize = xMajor ? FHeight : FWidth;

    // Steps i whose major coordinate major0 + sMajor * i lies in 0..majorSize-1.
    int64_t iFrom, iTo;
    if (sMajor > 0) {
        iFrom = -major0;
        iTo = majorSize - 1 - major0;
    } else {
        iFrom = major0 - (majorSize - 1);
        iTo = major0;
    }
    iFrom = std::max<int64_t>(iFrom, 0);
    iTo = std::min<int64_t>(iTo, n);
    bool any = false;
    for (int64_t i = iFrom; i <= iTo; ++i) {
        const int64_t off = n == 0 ? 0 : (2 * i * m + n) / (2 * n);
        const int64_t minor = minor0 + sMinor * off;
        if (minor < 0 || minor >= minorSize)
            continue;
        const int64_t major = major0 + sMajor * i;
        if (xMajor)
            SetPixel(int(major), int(minor), c);
        else
            SetPixel(int(minor), int(major), c);
        any = true;
    }
    if (any)
        Changed();
}

void TBitmap32::DrawTo(TBitmap32& dst, int x, int y) const { DrawTo(dst, x, y, BoundsRect()); }

void TBitmap32::DrawTo(TBitmap32& dst, int x, int y, const QRect& srcRect) const
{
    // Clip the source rectangle to this bitmap, moving the target with its top-left corner,
    // then clip the target to dst.
    int64_t sx1 = srcRect.left(), sy1 = srcRect.top();
    int64_t sx2 = sx1 + srcRect.width(), sy2 = sy1 + srcRect.height();
    int64_t dx = x, dy = y;
    if (sx1 < 0) { dx -= sx1; sx1 = 0; }
    if (sy1 < 0) { dy -= sy1; sy1 = 0; }
    sx2 = std::min<int64_t>(sx2, FWidth);
    sy2 = std::min<int64_t>(sy2, FHeight);
    if (dx < 0) { sx1 -= dx; dx = 0; }
    if (dy < 0) { sy1 -= dy; dy = 0; }
    sx2 = std::min<int64_t>(sx2, sx1 + (dst.FWidth - dx));
    sy2 = std::min<int64_t>(sy2, sy1 + (dst.FHeight - dy));
    if (sx1 >= sx2 || sy1 >= sy2)
        return;
    const int w = int(sx2 - sx1);
    const int h = int(sy2 - sy1);

    // An overlapping self-draw reads from a copy taken first.
    TPixelVector copy;
    const TColor32* srcBits = FBits.data();
    if (&dst == this) {
        copy = FBits;
        srcBits = copy.data();
    }
    auto srcRow = [&](int row) { return srcBits + size_t(sy1 + row) * size_t(FWidth) + size_t(sx1); };
    auto dstRow = [&](int row) { return dst.ScanLine(int(dy) + row) + dx; };

    // The same row transfer as stretch drawing, so every draw mode (dmCustom without a
    // callback included) behaves alike on both paths.
    const TSpanTransfer transfer = TSpanTransfer::For(*this);
    for (int row = 0; row < h; ++row)
        transfer(srcRow(row), dstRow(row), w);
    dst.Changed();
}

void TBitmap32::EndUpdate()
{
    // Closing an update does not notify by itself: the caller signals with Changed() once the
    // whole change is done, as the toolkit's bitmaps do.
    if (FUpdateCount > 0)
        --FUpdateCount;
}

void TBitmap32::Changed()
{
    if (FUpdateCount == 0 && OnChange)
        OnChange(*this);
}

QImage TBitmap32::AsQImage()
{
    if (Empty())
        return QImage();
    return QImage(reinterpret_cast<uchar*>(FBits.data()), FWidth, FHeight, FWidth * 4, QImage::Format_ARGB32);
}

QImage TBitmap32::AsQImage() const
{
    if (Empty())
        return QImage();
    return QImage(reinterpret_cast<const uchar*>(FBits.data()), FWidth, FHeight, FWidth * 4,
                  QImage::Format_ARGB32);
}

void TBitmap32::FromQImage(const QImage& image)
{
    // Format_ARGB32 converts premultiplied sources back to straight alpha.
    const QImage argb = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
    BeginUpdate();
    SetSize(argb.width(), argb.height());
    for (int y = 0; y < FHeight; ++y)
        std::memcpy(ScanLine(y), argb.constScanLine(y), size_t(FWidth) * sizeof(TColor32));
    EndUpdate();
    Changed();
}

void TBitmap32::SaveToStream(TMemoryStream& stream) const
{
    // An empty bitmap has no stream form: nothing is written.
    if (Empty())
        return;
    WriteBmp(*this, TPixelFormat::pf32bit, stream);
}

void TBitmap32::LoadFromStream(TMemoryStream& stream)
{
    // The decoder reads into a fresh bitmap: a damaged image leaves this one as it was.
    DecodeBmp(stream, *this);
}

void TBitmap32::TakePixels(TBitmap32& source)
{
    if (&source == this)
        return;
    FBits = std::move(source.FBits);
    FWidth = source.FWidth;
    FHeight = source.FHeight;
    source.FBits.clear();
    source.FWidth = source.FHeight = 0;
    Changed();
}

void TBitmap32::SaveToFile(const QString& fileName) const
{
    WriteFileAtomically(fileName, Empty() ? QByteArray() : EncodeBmp32(*this));
}

void TBitmap32::LoadFromFile(const QString& fileName)
{
    TMemoryStream stream(ReadWholeFile(fileName, MaxBitmapFileBytes));
    LoadFromStream(stream);
}
