#pragma once
// TBitmap32: a 32-bit ARGB bitmap, rows top first, with its drawing properties.

#include "platform/core/ClassRef.h"
#include "platform/gfx/Blend.h"
#include "platform/gfx/PixelMemory.h"

#include <QImage>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class TMemoryStream;

enum class TWrapMode { wmClamp, wmRepeat, wmMirror };
enum class TStretchFilter { sfNearest, sfDraft, sfLinear, sfCosine, sfSpline, sfLanczos, sfMitchell };

class TBitmap32 : public TPersistent {
    DECLARE_CLASSREF()
public:
    TBitmap32() = default;
    TBitmap32(int width, int height);
    ~TBitmap32() override;
    TBitmap32(const TBitmap32&) = delete;
    TBitmap32& operator=(const TBitmap32&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }
    QRect BoundsRect() const { return QRect(0, 0, FWidth, FHeight); }
    /** Resizes to a fresh picture of zero pixels (transparent black), or of fill; the same size
     *  keeps the pixels (and takes fill when given). Negative sizes are 0. */
    void SetSize(int width, int height);
    void SetSize(int width, int height, TColor32 fill);
    /** Resizes for a caller that writes every pixel next (a decoder): the new pixels are not
     *  filled first and read as whatever the memory held until written. */
    void SetSizeForOverwrite(int width, int height);
    void Delete() { SetSize(0, 0); }
    /** Takes width * height pixels (rows top first) without copying them; drawing properties
     *  stay. A decoder hands its image over this way. */
    void AdoptPixels(int width, int height, TPixelVector&& pixels);
    /** Exchanges size and pixels, not drawing properties, with another bitmap. */
    void SwapPixels(TBitmap32& other);

    TColor32* Bits() { return FBits.data(); }
    const TColor32* Bits() const { return FBits.data(); }
    TColor32* ScanLine(int y) { return FBits.data() + size_t(y) * size_t(FWidth); }
    const TColor32* ScanLine(int y) const { return FBits.data() + size_t(y) * size_t(FWidth); }

    /** Unchecked pixel access. */
    TColor32 Pixel(int x, int y) const { return FBits[size_t(y) * size_t(FWidth) + size_t(x)]; }
    void SetPixel(int x, int y, TColor32 c) { FBits[size_t(y) * size_t(FWidth) + size_t(x)] = c; }
    /** Checked: outside the bitmap answers OuterColor / writes nothing. */
    TColor32 PixelS(int x, int y) const;
    void SetPixelS(int x, int y, TColor32 c);
    /** Checked write that blends with the combine mode and master alpha. */
    void SetPixelTS(int x, int y, TColor32 c);

    /** Copies pixels and drawing properties from another TBitmap32. */
    void Assign(const TPersistent* source) override;
    void Assign(const TBitmap32& source) { Assign(static_cast<const TPersistent*>(&source)); }

    void Clear(TColor32 fill);
    void Clear() { Clear(clBlack32); }
    /** Fills a rectangle, right and bottom edges excluded, clipped. */
    void FillRect(int x1, int y1, int x2, int y2, TColor32 c);
    /** Blends a colour over a rectangle with the combine mode (edges excluded). */
    void FillRectT(int x1, int y1, int x2, int y2, TColor32 c);
    /** A one-pixel frame just inside the rectangle (edges excluded). */
    void FrameRect(int x1, int y1, int x2, int y2, TColor32 c);
    /** The same frame blended with the combine mode, each pixel once. */
    void FrameRectT(int x1, int y1, int x2, int y2, TColor32 c);
    /** Lines with both end points included; the T forms blend, the S forms clip. */
    void HorzLine(int x1, int y, int x2, TColor32 c);
    void HorzLineS(int x1, int y, int x2, TColor32 c);
    void VertLine(int x, int y1, int y2, TColor32 c);
    void VertLineS(int x, int y1, int y2, TColor32 c);
    void Line(int x1, int y1, int x2, int y2, TColor32 c);
    void LineS(int x1, int y1, int x2, int y2, TColor32 c);

    /** Draws this bitmap onto dst at (x, y) with this bitmap's draw mode, combine mode and
     *  master alpha, clipped to dst. */
    void DrawTo(TBitmap32& dst, int x, int y) const;
    /** Draws the source rectangle srcRect of this bitmap at (x, y) of dst. */
    void DrawTo(TBitmap32& dst, int x, int y, const QRect& srcRect) const;

    // Drawing properties, copied by Assign.
    TDrawMode DrawMode() const { return FDrawMode; }
    void SetDrawMode(TDrawMode m) { FDrawMode = m; }
    TCombineMode CombineMode() const { return FCombineMode; }
    void SetCombineMode(TCombineMode m) { FCombineMode = m; }
    uint8_t MasterAlpha() const { return FMasterAlpha; }
    void SetMasterAlpha(uint8_t a) { FMasterAlpha = a; }
    TColor32 OuterColor() const { return FOuterColor; }
    void SetOuterColor(TColor32 c) { FOuterColor = c; }
    TWrapMode WrapMode() const { return FWrapMode; }
    void SetWrapMode(TWrapMode m) { FWrapMode = m; }
    TStretchFilter StretchFilter() const { return FStretchFilter; }
    void SetStretchFilter(TStretchFilter f) { FStretchFilter = f; }
    TPixelCombineEvent OnPixelCombine;

    /** Change notification: Changed() calls OnChange unless an update is open. */
    std::function<void(TBitmap32&)> OnChange;
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    void Changed();

    /** A view of the pixels as QImage::Format_ARGB32 without copying (codecs, screen output). */
    QImage AsQImage();
    QImage AsQImage() const;
    /** Copies a QImage (converted to Format_ARGB32, never premultiplied) into this bitmap. */
    void FromQImage(const QImage& image);

    /** Bitmap stream form: a 32-bit BMP file image with alpha (see BmpCodec.h). */
    void SaveToStream(TMemoryStream& stream) const;
    /** Reads exactly one BMP file image from the stream's position. */
    void LoadFromStream(TMemoryStream& stream);
    void SaveToFile(const QString& fileName) const;
    void LoadFromFile(const QString& fileName);
    /** Takes over source's size and pixels (source is left empty), keeping this bitmap's
     *  drawing properties; signals the change. Decoders hand over a finished image this way. */
    void TakePixels(TBitmap32& source);

private:
    friend class TBitmap32Watch;
    // Shared with every watch on this bitmap; points to it until it is freed. Made by the
    // first watch.
    std::shared_ptr<TBitmap32*> FWatched;
    TPixelVector FBits;
    int FWidth = 0;
    int FHeight = 0;
    TDrawMode FDrawMode = TDrawMode::dmOpaque;
    TCombineMode FCombineMode = TCombineMode::cmBlend;
    uint8_t FMasterAlpha = 255;
    TColor32 FOuterColor = 0;
    TWrapMode FWrapMode = TWrapMode::wmClamp;
    TStretchFilter FStretchFilter = TStretchFilter::sfNearest;
    int FUpdateCount = 0;
};

/** Reads as the bitmap while it lives and as none once it is freed: whoever keeps a bitmap
 *  that someone else owns across events (an editor working on it for its owner) holds one of
 *  these, never the raw pointer. */
class TBitmap32Watch {
public:
    TBitmap32Watch() = default;
    explicit TBitmap32Watch(TBitmap32* bitmap);
    TBitmap32* get() const { return FWatched ? *FWatched : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    /** True while a bitmap is watched, also once it was freed; reset ends the watch. */
    bool Watching() const { return FWatched != nullptr; }
    void reset() { FWatched.reset(); }

private:
    std::shared_ptr<TBitmap32*> FWatched;
};
