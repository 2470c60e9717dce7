/*
 * Reads an icon file by checking the directory header, choosing one entry with BestEntry and
 * decoding its bytes either through the graphic class registered for "png" or as a bitmap image. A
 * bitmap image is given a 14-byte file header and its halved height so DecodeBmp reads only the
 * colour rows. The 1-bit mask then sets the alpha, unless the image is 32-bit and already has a
 * non-zero alpha somewhere. Writing gives a one-entry directory holding a 32-bit bottom-up image
 * followed by a mask of the pixels whose alpha is 0.
 */
#include "platform/gfx/IcoCodec.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/Picture.h"

#include <memory>

// Layout (all little-endian):
//   ICONDIR        reserved u16 = 0, type u16 = 1, count u16
//   ICONDIRENTRY   width u8, height u8 (0 stands for 256), colour count u8, reserved u8,
//                  planes u16, bit count u16, bytes u32, offset u32 (from the file's start)
//   image          a PNG stream, or BITMAPINFOHEADER (biHeight = twice the image's height),
//                  palette, colour rows and then the 1-bit mask rows, both bottom-up and padded
//                  to four bytes; a mask bit 1 marks a transparent pixel.

namespace {

constexpr int DirSize = 6;
constexpr int EntrySize = 16;
constexpr int InfoHeaderSize = 40;
constexpr uint32_t BI_RGB = 0, BI_BITFIELDS = 3;

[[noreturn]] void RaiseInvalidIcon() { RaiseInvalidGraphic(QStringLiteral("Icon")); }

// Rows are padded to whole 32-bit words: width 5 at 1 bit is (5 + 31) / 32 * 4 = 4 bytes, and
// width 10 at 24 bits is 271 / 32 * 4 = 32 bytes.
int64_t RowStride(int64_t width, int bitCount) { return (width * bitCount + 31) / 32 * 4; }

struct TEntry {
    int64_t Area = 0;
    int BitCount = 0;
    uint32_t Size = 0;
    uint32_t Offset = 0;
};

// The caller has already checked that all count entries lie inside data. Entry 0 seeds the choice,
// and a later entry replaces it only when strictly larger, or of the same area and deeper, so the
// first of equal entries wins.
TEntry BestEntry(const uint8_t* data, int count)
{
    TEntry best;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = data + DirSize + i * EntrySize;
        TEntry entry;
        // A size byte of 0 counts as 256, so a 0 x 16 entry has an area of 4096.
        entry.Area = int64_t(e[0] ? e[0] : 256) * (e[1] ? e[1] : 256);
        entry.BitCount = LE::U16(e + 6);
        entry.Size = LE::U32(e + 8);
        entry.Offset = LE::U32(e + 12);
        if (i == 0 || entry.Area > best.Area || (entry.Area == best.Area && entry.BitCount > best.BitCount))
            best = entry;
    }
    return best;
}

void DecodePng(const QByteArray& image, TBitmap32& bitmap)
{
    const TClassRef* cls = TPicture::FindGraphicClass(QStringLiteral("png"));
    std::unique_ptr<TPersistent> instance = cls ? cls->NewInstance() : nullptr;
    auto* graphic = ClassCast<TGraphic>(instance.get());
    // Also raises when no class is registered for "png" or when its instance is not a TGraphic.
    if (!graphic)
        RaiseInvalidIcon();
    graphic->LoadFromBytes(image);
    graphic->MovePixelsTo(bitmap);
}

void DecodeDib(const QByteArray& image, TBitmap32& bitmap)
{
    const auto* d = reinterpret_cast<const uint8_t*>(image.constData());
    const int64_t size = image.size();
    if (size < InfoHeaderSize)
        RaiseStreamReadError();
    const uint32_t headerSize = LE::U32(d);
    const int32_t width = int32_t(LE::U32(d + 4));
    const int32_t doubleHeight = int32_t(LE::U32(d + 8));
    const int bitCount = LE::U16(d + 14);
    const uint32_t compression = LE::U32(d + 16);
    const uint32_t clrUsed = LE::U32(d + 32);
    // A doubled height below 2 would halve to a zero-row image, so it is rejected here.
    if (headerSize < InfoHeaderSize || headerSize > uint32_t(size) || width <= 0 || doubleHeight < 2
        || width > MaxBmpDimension || doubleHeight / 2 > MaxBmpDimension
        || (compression != BI_RGB && compression != BI_BITFIELDS))
        RaiseInvalidIcon();
    // An odd doubled height loses its last row to integer division.
    const int height = doubleHeight / 2;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        RaiseInvalidIcon();
    if (clrUsed > 256 || (bitCount <= 8 && clrUsed > (1u << bitCount)))
        RaiseInvalidIcon();
    // When clrUsed is 0, an image of 8 bits or fewer has a full palette: 8 bits gives 256 entries,
    // which is 1024 bytes.
    const int64_t paletteEntries = bitCount <= 8 && clrUsed == 0 ? (int64_t(1) << bitCount) : clrUsed;
    // With BI_BITFIELDS, three 4-byte masks follow a 40-byte header; a larger header holds them
    // itself.
    const int64_t masks = compression == BI_BITFIELDS && headerSize == InfoHeaderSize ? 12 : 0;
    const int64_t bitsOffset = headerSize + masks + paletteEntries * 4;
    const int64_t colourSize = RowStride(width, bitCount) * height;
    if (bitsOffset + colourSize > size)
        RaiseStreamReadError();

    // The colour part as a bitmap file of the image's own height.
    QByteArray file;
    file.reserve(qsizetype(14 + bitsOffset + colourSize));
    file.append("BM", 2);
    LE::Append32(file, uint32_t(14 + bitsOffset + colourSize));
    LE::Append32(file, 0);
    LE::Append32(file, uint32_t(14 + bitsOffset));
    file.append(image.constData(), qsizetype(bitsOffset + colourSize));
    // Overwrites biHeight (offset 8 of the info header, after the 14-byte file header) with the
    // single height. The mask rows were not copied, so DecodeBmp reads only the colour rows.
    LE::Put32(reinterpret_cast<uint8_t*>(file.data()) + 14 + 8, uint32_t(height));
    TBitmap32 fresh;
    DecodeBmp(file, fresh);

    bool alphaInImage = false;
    if (bitCount == 32)
        for (int64_t i = 0, n = int64_t(fresh.Width()) * fresh.Height(); i < n && !alphaInImage; ++i)
            alphaInImage = AlphaComponent(fresh.Bits()[i]) != 0;
    if (!alphaInImage) {
        const int64_t maskStride = RowStride(width, 1);
        const int64_t maskOffset = bitsOffset + colourSize;
        // When the mask is cut short, every pixel comes out opaque.
        const bool hasMask = maskOffset + maskStride * height <= size;
        for (int y = 0; y < height; ++y) {
            TColor32* row = fresh.ScanLine(y);
            // Mask rows are stored bottom-up, so row y reads mask row height - 1 - y.
            const uint8_t* mask = hasMask ? d + maskOffset + (height - 1 - y) * maskStride : nullptr;
            for (int x = 0; x < width; ++x) {
                // The most significant bit comes first: x = 10 reads byte 1 with bit 0x80 >> 2 =
                // 0x20.
                const bool transparent = mask && (mask[x >> 3] & (0x80 >> (x & 7)));
                row[x] = SetAlpha(row[x], transparent ? 0 : 0xFF);
            }
        }
    }
    bitmap.TakePixels(fresh);
}

} // namespace

void DecodeIco(const QByteArray& bytes, TBitmap32& bitmap)
{
    const auto* d = reinterpret_cast<const uint8_t*>(bytes.constData());
    const int64_t size = bytes.size();
    if (size < DirSize || LE::U16(d) != 0 || LE::U16(d + 2) != 1)
        RaiseInvalidIcon();
    const int count = LE::U16(d + 4);
    // Every directory entry must fit in the file before BestEntry reads it.
    if (DirSize + int64_t(count) * EntrySize > size)
        RaiseInvalidIcon();
    if (count == 0) {
        TBitmap32 empty;
        bitmap.TakePixels(empty);
        return;
    }
    const TEntry entry = BestEntry(d, count);
    // An image must be at least 8 bytes long, the length of the PNG signature tested next.
    if (int64_t(entry.Offset) + entry.Size > size || entry.Size < 8)
        RaiseInvalidIcon();
    const QByteArray image = bytes.mid(qsizetype(entry.Offset), qsizetype(entry.Size));
    if (image.startsWith("\x89PNG\r\n\x1A\n"))
        DecodePng(image, bitmap);
    else
        DecodeDib(image, bitmap);
}

QByteArray EncodeIco(const TBitmap32& bitmap)
{
    QByteArray out;
    LE::Append16(out, 0);
    LE::Append16(out, 1);
    if (bitmap.Empty()) {
        LE::Append16(out, 0);
        return out;
    }
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    const int64_t colourStride = RowStride(w, 32);
    const int64_t maskStride = RowStride(w, 1);
    // For a 16 x 16 image, the colour stride is 64 and the mask stride is 4, so the size is 40 +
    // 68 * 16 = 1128.
    const uint32_t imageSize = uint32_t(InfoHeaderSize + (colourStride + maskStride) * h);
    LE::Append16(out, 1);
    // The size byte cannot hold 256 or more, so those sizes are written as 0.
    out.append(char(w < 256 ? w : 0));
    out.append(char(h < 256 ? h : 0));
    out.append(char(0));
    out.append(char(0));
    LE::Append16(out, 1);
    LE::Append16(out, 32);
    LE::Append32(out, imageSize);
    // The image starts right after the 6-byte directory and its one 16-byte entry, at offset 22.
    LE::Append32(out, DirSize + EntrySize);

    LE::Append32(out, InfoHeaderSize);
    LE::Append32(out, uint32_t(w));
    // The doubled height covers the colour rows and the mask rows together.
    LE::Append32(out, uint32_t(2 * h));
    LE::Append16(out, 1);
    LE::Append16(out, 32);
    LE::Append32(out, BI_RGB);
    LE::Append32(out, uint32_t((colourStride + maskStride) * h));
    // Resolution, colours used and important colours are all left at 0.
    for (int i = 0; i < 4; ++i)
        LE::Append32(out, 0);
    // Each 0xAARRGGBB value is written little-endian, as bytes B, G, R, A, which is the order of a
    // 32-bit bitmap row.
    for (int y = h - 1; y >= 0; --y) {
        const TColor32* row = bitmap.ScanLine(y);
        for (int x = 0; x < w; ++x)
            LE::Append32(out, row[x]);
    }
    // A bit is set only for alpha 0, so a reader that ignores alpha still sees those pixels as
    // transparent.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray mask(qsizetype(maskStride), '\0');
        const TColor32* row = bitmap.ScanLine(y);
        for (int x = 0; x < w; ++x)
            if (AlphaComponent(row[x]) == 0)
                mask[x >> 3] = char(uchar(mask[x >> 3]) | (0x80 >> (x & 7)));
        out.append(mask);
    }
    return out;
}
