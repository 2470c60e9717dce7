/*
 * Shared guards and helpers for the hand-written decoders and writers. The size checks raise
 * before any pixel buffer is allocated. TRawImage is sized through those checks and then moved
 * whole into a bitmap. TByteReader sends every read through Need, so a short file raises instead
 * of reading past the buffer. The big-endian and PNG-chunk writers build output.
 */
#include "platform/formats/ImageLimits.h"

#include "platform/gfx/Picture.h"

#include <cstring>
#include <zlib.h>

void CheckImageSize(const QString& format, int64_t width, int64_t height, int64_t inputBytes, int64_t maxPixelsPerByte)
{
    if (width < 1 || height < 1 || width > MaxImageDimension || height > MaxImageDimension)
        RaiseInvalidGraphic(format);
    const int64_t pixels = width * height;
    if (pixels > MaxImagePixels)
        RaiseInvalidGraphic(format);
    // Example: 2000 x 1000 is 2,000,000 pixels, above SmallImagePixels, so at 64 pixels per byte
    // it needs at least 31,250 input bytes. The product cannot overflow, since each side is at
    // most MaxImageDimension.
    if (pixels > SmallImagePixels && pixels / maxPixelsPerByte > inputBytes)
        RaiseInvalidGraphic(format);
}

void CheckImageLoadBytes(const QString& format, int64_t bytes)
{
    if (bytes < 0 || bytes > MaxImageLoadBytes)
        RaiseInvalidGraphic(format);
}

int64_t CheckedProduct(const QString& format, int64_t a, int64_t b)
{
    int64_t product = 0;
    if (a < 0 || b < 0 || __builtin_mul_overflow(a, b, &product))
        RaiseInvalidGraphic(format);
    return product;
}

void TRawImage::Allocate(const QString& format, int64_t width, int64_t height, int64_t inputBytes,
                         int64_t maxPixelsPerByte, TColor32 fill)
{
    CheckImageSize(format, width, height, inputBytes, maxPixelsPerByte);
    Width = int(width);
    Height = int(height);
    // CheckImageSize runs first, so this count is at most MaxImagePixels.
    Pixels.assign(size_t(width * height), fill);
}

void TRawImage::DeliverTo(TBitmap32& bitmap)
{
    bitmap.AdoptPixels(Width, Height, std::move(Pixels));
    Width = Height = 0;
    // A moved-from vector is valid but unspecified, so clearing it keeps Pixels in line with the
    // zero Width and Height.
    Pixels.clear();
}

// FData points into the buffer of bytes, so that array must outlive the reader and stay unchanged
// while it reads.
TByteReader::TByteReader(const QByteArray& bytes, QString format)
    : FData(reinterpret_cast<const uint8_t*>(bytes.constData()))
    , FSize(bytes.size())
    , FFormat(std::move(format))
{
}

void TByteReader::Fail() const { RaiseInvalidGraphic(FFormat); }

void TByteReader::Need(int64_t count) const
{
    if (count < 0 || count > Remaining())
        Fail();
}

void TByteReader::Seek(int64_t position)
{
    if (position < 0 || position > FSize)
        Fail();
    FPos = position;
}

void TByteReader::Skip(int64_t count)
{
    Need(count);
    FPos += count;
}

const uint8_t* TByteReader::Take(int64_t count)
{
    Need(count);
    const uint8_t* p = FData + FPos;
    FPos += count;
    return p;
}

uint8_t TByteReader::U8() { return *Take(1); }

uint16_t TByteReader::U16LE()
{
    const uint8_t* p = Take(2);
    // The low byte comes first, so 34 12 reads as 0x1234.
    return uint16_t(p[0] | (p[1] << 8));
}

uint16_t TByteReader::U16BE()
{
    const uint8_t* p = Take(2);
    return uint16_t((p[0] << 8) | p[1]);
}

uint32_t TByteReader::U32LE()
{
    const uint8_t* p = Take(4);
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint32_t TByteReader::U32BE()
{
    const uint8_t* p = Take(4);
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

double TByteReader::F64LE()
{
    const uint8_t* p = Take(8);
    uint64_t bits = 0;
    // Walking from the last byte down leaves p[0] in the lowest bits.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void AppendU32BE(QByteArray& out, uint32_t v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

void AppendU16BE(QByteArray& out, uint16_t v) { out.append(char(v >> 8)).append(char(v)); }

void AppendPngChunk(QByteArray& out, const char type[4], const QByteArray& data)
{
    AppendU32BE(out, uint32_t(data.size()));
    // start is taken after the length is written, so the CRC covers only the type and the data.
    const int start = int(out.size());
    out.append(type, 4);
    out.append(data);
    const auto* p = reinterpret_cast<const Bytef*>(out.constData() + start);
    AppendU32BE(out, uint32_t(crc32(0, p, uInt(out.size() - start))));
}
