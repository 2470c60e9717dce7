#pragma once
// What every decoder shares: the caps on image sizes, a decoded image that is handed to the
// caller's bitmap only when whole, and a bounds-checked byte reader.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

/** Largest width or height any decoder accepts. */
constexpr int64_t MaxImageDimension = 32768;
/** Largest pixel count any decoder allocates (256 MB of 32-bit pixels). */
constexpr int64_t MaxImagePixels = int64_t(1) << 26;
/** Largest total one image load may allocate for its pixels, planes and canvases together:
 *  the largest 32-bit image and four planes of 32-bit samples beside it. */
constexpr int64_t MaxImageLoadBytes = MaxImagePixels * 4 * 5;
/** Images up to this many pixels pass the per-byte plausibility check whatever the file size. */
constexpr int64_t SmallImagePixels = int64_t(1) << 20;

/** Raises "<format> image is not valid" unless 1 <= width, height <= MaxImageDimension,
 *  width * height <= MaxImagePixels, and the pixels are plausible for the input: at most
 *  maxPixelsPerByte pixels per input byte (a compressed stream's best ratio), unless the
 *  image is small. */
void CheckImageSize(const QString& format, int64_t width, int64_t height, int64_t inputBytes, int64_t maxPixelsPerByte);

/** Raises "<format> image is not valid" when a load would allocate more than
 *  MaxImageLoadBytes in all (bytes, counted before they are allocated). */
void CheckImageLoadBytes(const QString& format, int64_t bytes);

/** a * b for sizes read from a file: raises "<format> image is not valid" when either is
 *  negative or the product does not fit in 64 bits. */
int64_t CheckedProduct(const QString& format, int64_t a, int64_t b);

/** A decoded image; pixels top row first, 0xAARRGGBB. */
struct TRawImage {
    int Width = 0;
    int Height = 0;
    TPixelVector Pixels;

    /** Checks the size (see CheckImageSize) and allocates, filled with fill. */
    void Allocate(const QString& format, int64_t width, int64_t height, int64_t inputBytes, int64_t maxPixelsPerByte,
                  TColor32 fill = 0xFF000000u);
    TColor32* Row(int y) { return Pixels.data() + size_t(y) * size_t(Width); }
    TColor32& At(int x, int y) { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
    /** Gives the bitmap this image's size and pixels (moved, not copied: this image is left empty). */
    void DeliverTo(TBitmap32& bitmap);
};

/** Reads bytes of one buffer; every read past the end raises "<format> image is not valid". */
class TByteReader {
public:
    TByteReader(const QByteArray& bytes, QString format);

    int64_t Size() const { return FSize; }
    int64_t Position() const { return FPos; }
    int64_t Remaining() const { return FSize - FPos; }
    void Seek(int64_t position);
    void Skip(int64_t count);
    /** Raises unless count bytes remain. */
    void Need(int64_t count) const;
    const uint8_t* Take(int64_t count);
    uint8_t U8();
    uint16_t U16LE();
    uint16_t U16BE();
    uint32_t U32LE();
    uint32_t U32BE();
    int32_t I32LE() { return int32_t(U32LE()); }
    int32_t I32BE() { return int32_t(U32BE()); }
    double F64LE();
    [[noreturn]] void Fail() const;
    const QString& Format() const { return FFormat; }
    const uint8_t* Data() const { return FData; }

private:
    const uint8_t* FData;
    int64_t FSize;
    int64_t FPos = 0;
    QString FFormat;
};

/** Big-endian helpers for writers (the PNG family's chunks). */
void AppendU32BE(QByteArray& out, uint32_t v);
void AppendU16BE(QByteArray& out, uint16_t v);
/** A chunk of the PNG family: length, type, data, CRC-32 over type and data. */
void AppendPngChunk(QByteArray& out, const char type[4], const QByteArray& data);
