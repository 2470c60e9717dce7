#include "platform/gfx/BmpCodec.h"

#include "platform/core/Exceptions.h"
#include "platform/core/LoadBudget.h"
#include "platform/core/Streams.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

// Reading.
//
// A file image is BITMAPFILEHEADER (14 bytes: "BM", bfSize, two reserved words, bfOffBits),
// an information header whose first dword is its own size (12 OS/2 core, 40 info, 52/56 with
// masks, 64 OS/2 2.x, 108 V4, 124 V5), optional masks, the palette, and at bfOffBits the rows.
//
// Where the image ends, so that a following image starts at the next byte: at bfSize when
// bfSize covers the headers and the pixel data and lies within the stream; otherwise (bfSize 0,
// too small, or beyond the stream while the pixel data is whole - writers that get bfSize wrong)
// just after the pixel data: bfOffBits + rows for uncompressed images, bfOffBits + biSizeImage
// for RLE images, or the byte after the end-of-bitmap code when an RLE image gives no size.
//
// Data that stops before the pixels are whole raises "Stream read error"; headers that make no
// sense (not "BM", unknown header size, compression or bit count, zero or oversized dimensions)
// raise "Bitmap image is not valid". Everything is checked against the bytes present before a
// pixel is allocated, and the canvas is capped at MaxBmpDimension per side and MaxBmpPixels.
//
// The canvas is charged to the load's budget (LoadBudget.h) before it is allocated.
//
// Pixels that an RLE image skips (delta and end-of-line codes) are opaque black, as on a fresh
// device bitmap. Palette indices beyond the palette are black too.

namespace {

constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;
constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;

[[noreturn]] void RaiseInvalidBitmap() { throw EInvalidOperation(QStringLiteral("Bitmap image is not valid")); }

// A bounded view of the bytes from the image's first byte to the end of the stream.
class TByteView {
public:
    TByteView(const uint8_t* data, int64_t size) : FData(data), FSize(size) {}
    int64_t Size() const { return FSize; }
    /** The bytes [offset, offset + count), or "Stream read error" when they are not all there. */
    const uint8_t* At(int64_t offset, int64_t count) const
    {
        if (offset < 0 || count < 0 || offset > FSize || count > FSize - offset)
            RaiseStreamReadError();
        return FData + offset;
    }
    uint16_t U16(int64_t offset) const { return LE::U16(At(offset, 2)); }
    uint32_t U32(int64_t offset) const { return LE::U32(At(offset, 4)); }

private:
    const uint8_t* FData;
    int64_t FSize;
};

// One channel of a bit-field mask, scaled to 0..255.
struct TChannelMask {
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0;

    explicit TChannelMask(uint32_t mask = 0) : Mask(mask)
    {
        if (mask) {
            Shift = std::countr_zero(mask);
            Max = mask >> Shift;
        }
    }
    uint32_t Get(uint32_t pixel, uint32_t absent) const
    {
        if (!Mask)
            return absent;
        return uint32_t((uint64_t((pixel & Mask) >> Shift) * 255 + Max / 2) / Max);
    }
};

struct TBmpInfo {
    int64_t OffBits = 0;
    uint32_t FileSize = 0;
    int HeaderSize = 0;
    int Width = 0;
    int Height = 0;
    bool TopDown = false;
    int BitCount = 0;
    uint32_t Compression = BI_RGB;
    uint32_t SizeImage = 0;
    uint32_t ClrUsed = 0;
    bool HasMasks = false;
    uint32_t Masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    int64_t PaletteOffset = 0;
    int PaletteEntrySize = 4;
};

TBmpInfo ReadHeaders(const TByteView& v)
{
    TBmpInfo info;
    const uint8_t* fh = v.At(0, FileHeaderSize);
    if (fh[0] != 'B' || fh[1] != 'M')
        RaiseInvalidBitmap();
    info.FileSize = LE::U32(fh + 2);
    info.OffBits = LE::U32(fh + 10);
    info.HeaderSize = int(std::min<uint32_t>(v.U32(FileHeaderSize), 0x7FFFFFFF));
    const int64_t h = FileHeaderSize;
    int64_t width = 0, height = 0;
    switch (info.HeaderSize) {
    case 12: { // OS/2 core header: 16-bit unsigned sizes, always bottom-up, RGB triples
        const uint8_t* p = v.At(h, 12);
        width = LE::U16(p + 4);
        height = LE::U16(p + 6);
        info.BitCount = LE::U16(p + 10);
        info.PaletteEntrySize = 3;
        if (info.BitCount != 1 && info.BitCount != 4 && info.BitCount != 8 && info.BitCount != 24)
            RaiseInvalidBitmap();
        break;
    }
    case 40: case 52: case 56: case 64: case 108: case 124: {
        const uint8_t* p = v.At(h, info.HeaderSize);
        width = int32_t(LE::U32(p + 4));
        height = int32_t(LE::U32(p + 8));
        info.BitCount = LE::U16(p + 14);
        info.Compression = LE::U32(p + 16);
        info.SizeImage = LE::U32(p + 20);
        info.ClrUsed = LE::U32(p + 32);
        if (info.Compression == BI_BITFIELDS || info.Compression == BI_ALPHABITFIELDS) {
            info.HasMasks = true;
            const int maskCount = info.Compression == BI_ALPHABITFIELDS ? 4 : 3;
            // A 40-byte header is followed by the masks; larger ones hold them (and 56+ the
            // alpha mask) inside. OS/2's 64-byte header has no masks.
            const uint8_t* m = info.HeaderSize == 40 ? v.At(h + 40, 4 * maskCount)
                                                     : (info.HeaderSize == 64 ? nullptr : p + 40);
            if (!m)
                RaiseInvalidBitmap();
            const int inHeader = info.HeaderSize == 40 ? maskCount : (info.HeaderSize >= 56 ? 4 : 3);
            for (int i = 0; i < inHeader; ++i)
                info.Masks[i] = LE::U32(m + 4 * i);
        }
        break;
    }
    default:
        RaiseInvalidBitmap();
    }
    if (height < 0) {
        info.TopDown = true;
        height = -height;
    }
    if (width <= 0 || height <= 0 || width > MaxBmpDimension || height > MaxBmpDimension
        || width * height > MaxBmpPixels)
        RaiseInvalidBitmap();
    info.Width = int(width);
    info.Height = int(height);

    const bool rle = info.Compression == BI_RLE8 || info.Compression == BI_RLE4;
    switch (info.Compression) {
    case BI_RGB:
        if (info.BitCount != 1 && info.BitCount != 4 && info.BitCount != 8 && info.BitCount != 16
            && info.BitCount != 24 && info.BitCount != 32)
            RaiseInvalidBitmap();
        break;
    case BI_RLE8:
        if (info.BitCount != 8)
            RaiseInvalidBitmap();
        break;
    case BI_RLE4:
        if (info.BitCount != 4)
            RaiseInvalidBitmap();
        break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        if (info.BitCount != 16 && info.BitCount != 32)
            RaiseInvalidBitmap();
        break;
    default:
        RaiseInvalidBitmap();
    }
    if (rle && info.TopDown)
        RaiseInvalidBitmap();

    info.PaletteOffset = h + info.HeaderSize;
    if (info.HeaderSize == 40 && info.HasMasks)
        info.PaletteOffset += info.Compression == BI_ALPHABITFIELDS ? 16 : 12;
    if (info.OffBits < info.PaletteOffset)
        RaiseInvalidBitmap();
    return info;
}

std::vector<TColor32> ReadPalette(const TByteView& v, const TBmpInfo& info)
{
    if (info.BitCount > 8)
        return {};
    const int full = 1 << info.BitCount;
    int count = info.ClrUsed == 0 ? full : int(std::min<uint32_t>(info.ClrUsed, uint32_t(full)));
    // Writers that leave biClrUsed 0 with a short palette say so by bfOffBits: never take
    // pixel bytes for palette entries.
    count = int(std::min<int64_t>(count, (info.OffBits - info.PaletteOffset) / info.PaletteEntrySize));
    const uint8_t* p = v.At(info.PaletteOffset, int64_t(count) * info.PaletteEntrySize);
    std::vector<TColor32> palette(size_t(full), clBlack32);
    for (int i = 0; i < count; ++i, p += info.PaletteEntrySize)
        palette[size_t(i)] = Color32(p[2], p[1], p[0]);
    return palette;
}

// Uncompressed rows: every row is present, padded to a multiple of four bytes.
void ReadRows(const TByteView& v, const TBmpInfo& info, const std::vector<TColor32>& palette, TBitmap32& bmp)
{
    const int64_t stride = ((int64_t(info.Width) * info.BitCount + 31) / 32) * 4;
    const uint8_t* data = v.At(info.OffBits, stride * info.Height);
    ChargeLoadPixels(info.Width, info.Height);
    bmp.SetSizeForOverwrite(info.Width, info.Height); // every row below writes every pixel

    uint32_t masks[4] = {info.Masks[0], info.Masks[1], info.Masks[2], info.Masks[3]};
    if (!info.HasMasks && info.BitCount == 16) { // BI_RGB 16-bit is X1R5G5B5
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    const TChannelMask r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);

    for (int row = 0; row < info.Height; ++row) {
        const uint8_t* src = data + stride * row;
        TColor32* dst = bmp.ScanLine(info.TopDown ? row : info.Height - 1 - row);
        const int w = info.Width;
        switch (info.BitCount) {
        case 1: case 4: case 8: {
            const int bpp = info.BitCount;
            const int perByte = 8 / bpp;
            const int mask = (1 << bpp) - 1;
            for (int x = 0; x < w; ++x) {
                const int shift = 8 - bpp * (x % perByte + 1);
                dst[x] = palette[size_t((src[x / perByte] >> shift) & mask)];
            }
            break;
        }
        case 16:
            for (int x = 0; x < w; ++x) {
                const uint32_t px = LE::U16(src + 2 * x);
                dst[x] = Color32(uint8_t(r.Get(px, 0)), uint8_t(g.Get(px, 0)), uint8_t(b.Get(px, 0)),
                                 uint8_t(a.Get(px, 255)));
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x)
                dst[x] = Color32(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        case 32:
            if (!info.HasMasks) {
                // B, G, R and the fourth byte, kept as alpha.
                for (int x = 0; x < w; ++x)
                    dst[x] = LE::U32(src + 4 * x);
            } else {
                for (int x = 0; x < w; ++x) {
                    const uint32_t px = LE::U32(src + 4 * x);
                    dst[x] = Color32(uint8_t(r.Get(px, 0)), uint8_t(g.Get(px, 0)), uint8_t(b.Get(px, 0)),
                                     uint8_t(a.Get(px, 255)));
                }
            }
            break;
        }
    }
}

// RLE8 / RLE4 codes: (n > 0, value) a run; (0, 0) end of row; (0, 1) end of bitmap;
// (0, 2, dx, dy) a jump; (0, n >= 3) n literal indices padded to a 16-bit boundary.
// Answers the offset just after the end-of-bitmap code (or the limit when the data ends
// at a row end without one, as some writers leave it).
int64_t ReadRle(const TByteView& v, const TBmpInfo& info, int64_t limit, const std::vector<TColor32>& palette,
                TBitmap32& bmp)
{
    const bool four = info.Compression == BI_RLE4;
    // A few bytes of codes can name the whole canvas: it counts before it is allocated.
    ChargeLoadPixels(info.Width, info.Height);
    bmp.SetSize(info.Width, info.Height, clBlack32);
    int x = 0, y = 0; // y counts rows from the bottom
    int64_t pos = info.OffBits;
    auto next = [&]() -> uint8_t {
        if (pos >= limit)
            RaiseStreamReadError();
        return *v.At(pos++, 1);
    };
    auto put = [&](int index) {
        if (x < info.Width && y < info.Height)
            bmp.SetPixel(x, info.Height - 1 - y, palette[size_t(index)]);
        ++x;
    };
    while (true) {
        if (y >= info.Height) {
            // Every row is written: the image is whole. An end-of-bitmap code right after the
            // last end-of-row code still belongs to it.
            if (pos + 2 <= limit && v.At(pos, 2)[0] == 0 && v.At(pos, 2)[1] == 1)
                pos += 2;
            return pos;
        }
        const uint8_t count = next();
        const uint8_t value = next();
        if (count > 0) {
            for (int i = 0; i < count && x < info.Width; ++i)
                put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        switch (value) {
        case 0:
            x = 0;
            ++y;
            break;
        case 1:
            return pos;
        case 2: {
            const uint8_t dx = next();
            const uint8_t dy = next();
            x += dx;
            y += dy;
            break;
        }
        default: {
            const int n = value;
            const int bytes = four ? (n + 1) / 2 : n;
            const uint8_t* lit = v.At(pos, bytes);
            if (pos + bytes > limit)
                RaiseStreamReadError();
            for (int i = 0; i < n; ++i)
                put(four ? ((i & 1) ? lit[i / 2] & 0x0F : lit[i / 2] >> 4) : lit[i]);
            pos += bytes + (bytes & 1);
            break;
        }
        }
    }
}

// Decodes the image at the start of the view into bmp; answers how many bytes it spans.
int64_t DecodeImage(const TByteView& v, TBitmap32& bmp)
{
    const TBmpInfo info = ReadHeaders(v);
    const std::vector<TColor32> palette = ReadPalette(v, info);
    const bool fileSizeInStream = info.FileSize <= uint64_t(v.Size());
    int64_t dataEnd;
    if (info.Compression == BI_RLE8 || info.Compression == BI_RLE4) {
        int64_t limit = fileSizeInStream && info.FileSize > info.OffBits ? int64_t(info.FileSize) : v.Size();
        if (info.SizeImage != 0) {
            limit = info.OffBits + int64_t(info.SizeImage);
            v.At(info.OffBits, info.SizeImage); // the whole compressed block must be there
        }
        dataEnd = ReadRle(v, info, limit, palette, bmp);
        if (info.SizeImage != 0)
            dataEnd = limit;
    } else {
        ReadRows(v, info, palette, bmp);
        dataEnd = info.OffBits + ((int64_t(info.Width) * info.BitCount + 31) / 32) * 4 * info.Height;
    }
    if (fileSizeInStream && int64_t(info.FileSize) >= dataEnd)
        return info.FileSize;
    return dataEnd;
}

} // namespace

namespace {

/** The plain 32-bit form (BI_RGB, a 40-byte header, no palette: the form a bitmap's stream form
 *  writes) read straight out of the stream into the bitmap's pixels, with the checks, the
 *  budget's charge and the end of DecodeImage. False, having read nothing, for any other form
 *  and for headers DecodeImage refuses (it says why), and for a stream whose length is unknown. */
bool DecodePlain32(TMemoryStream& stream, TBitmap32& bitmap)
{
    static_assert(std::endian::native == std::endian::little, "pixels are read as they lie in the stream");
    if (stream.HasSource() && !stream.Bounded())
        return false;
    const uint8_t* p = stream.Peek(FileHeaderSize + InfoHeaderSize);
    if (!p || p[0] != 'B' || p[1] != 'M' || LE::U32(p + 14) != InfoHeaderSize || LE::U16(p + 28) != 32
        || LE::U32(p + 30) != BI_RGB)
        return false;
    const int64_t width = int32_t(LE::U32(p + 18));
    const int64_t signedHeight = int32_t(LE::U32(p + 22));
    const int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
    const int64_t offBits = LE::U32(p + 10);
    const int64_t fileSize = LE::U32(p + 2);
    if (width <= 0 || height <= 0 || width > MaxBmpDimension || height > MaxBmpDimension
        || width * height > MaxBmpPixels || offBits < FileHeaderSize + InfoHeaderSize)
        return false;
    const int64_t avail = std::max<int64_t>(stream.Remaining(), 0);
    const int64_t pixelBytes = width * 4 * height;
    const int64_t dataEnd = offBits + pixelBytes;
    if (dataEnd > avail)
        RaiseStreamReadError();
    ChargeLoadPixels(width, height);
    TBitmap32 fresh;
    fresh.SetSizeForOverwrite(int(width), int(height)); // the rows below write every pixel
    stream.Skip(offBits);
    // One read of all the rows: an inflating stream writes them in place in one go.
    stream.ReadBuffer(fresh.Bits(), pixelBytes);
    if (signedHeight > 0) // bottom-up: the rows came last first
        for (int top = 0, bottom = int(height) - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(fresh.ScanLine(top), fresh.ScanLine(top) + width, fresh.ScanLine(bottom));
    if (fileSize <= avail && fileSize >= dataEnd)
        stream.Skip(fileSize - dataEnd);
    bitmap.TakePixels(fresh);
    return true;
}

} // namespace

void DecodeBmp(TMemoryStream& stream, TBitmap32& bitmap)
{
    if (DecodePlain32(stream, bitmap))
        return;
    const int64_t start = stream.Position();
    const int64_t avail = stream.Gather(std::max<int64_t>(stream.Remaining(), 0));
    const TByteView view(avail > 0 ? stream.Peek(avail) : nullptr, avail);
    // Decoded into a fresh bitmap: a damaged image leaves the target and the stream position
    // as they were.
    TBitmap32 fresh;
    const int64_t used = DecodeImage(view, fresh);
    stream.SetPosition(start + used);
    bitmap.TakePixels(fresh);
}

void DecodeBmp(const QByteArray& bytes, TBitmap32& bitmap)
{
    TMemoryStream stream(bytes);
    DecodeBmp(stream, bitmap);
}

// Writing.
//
// Every written image: BITMAPFILEHEADER ("BM", bfSize = the whole image, reserved 0, 0,
// bfOffBits = 14 + 40 [+ 12 masks] + palette), BITMAPINFOHEADER (biSize 40, biWidth,
// biHeight positive: rows bottom-up, biPlanes 1, biBitCount, biCompression, biSizeImage =
// row stride * height, both resolutions 0, biClrUsed 0 (a full palette) and biClrImportant 0),
// then the rows padded to four bytes. An empty bitmap has no file image: nothing is written.
//
//   pf32bit  BI_RGB, bytes blue, green, red, alpha (the stream form: alpha kept).
//   pf24bit  BI_RGB, blue, green, red.
//   pf16bit  BI_BITFIELDS 5-6-5 with the masks $F800, $07E0, $001F after the header.
//   pf15bit  BI_RGB 16-bit, 5-5-5 with the top bit 0.
//   pf8bit   a fixed 6 x 7 x 6 colour cube (index = r * 42 + g * 6 + b; red and blue levels
//            i * 51, green levels round(i * 255 / 6)), entries 252-255 black; each pixel takes the
//            nearest level per channel, which for a cube is the nearest palette colour.
//   pf4bit   the 16 standard VGA colours in their usual order (black, maroon, green, olive, navy,
//            purple, teal, silver, grey, red, lime, yellow, blue, fuchsia, aqua, white), nearest
//            colour by squared RGB distance, the lower index on a tie.
//   pf1bit   black and white, nearest colour (ties to black).
// Below 32 bits the alpha is dropped, as the toolkit's pixel-format conversion drops it, and
// 5- and 6-bit channels keep the top bits of each 8-bit channel (the display conversion's way).

namespace {

struct TFormatLayout {
    int BitCount;
    uint32_t Compression;
    int PaletteSize;
};

TFormatLayout LayoutOf(TPixelFormat format)
{
    switch (format) {
    case TPixelFormat::pf1bit: return {1, BI_RGB, 2};
    case TPixelFormat::pf4bit: return {4, BI_RGB, 16};
    case TPixelFormat::pf8bit: return {8, BI_RGB, 256};
    case TPixelFormat::pf15bit: return {16, BI_RGB, 0};
    case TPixelFormat::pf16bit: return {16, BI_BITFIELDS, 0};
    case TPixelFormat::pf24bit: return {24, BI_RGB, 0};
    case TPixelFormat::pf32bit: break;
    }
    return {32, BI_RGB, 0};
}

constexpr std::array<TColor32, 16> VgaPalette = {
    0xFF000000u, 0xFF800000u, 0xFF008000u, 0xFF808000u, 0xFF000080u, 0xFF800080u, 0xFF008080u, 0xFFC0C0C0u,
    0xFF808080u, 0xFFFF0000u, 0xFF00FF00u, 0xFFFFFF00u, 0xFF0000FFu, 0xFFFF00FFu, 0xFF00FFFFu, 0xFFFFFFFFu,
};
constexpr std::array<TColor32, 2> MonoPalette = {0xFF000000u, 0xFFFFFFFFu};

constexpr uint8_t CubeRedBlue(int i) { return uint8_t(i * 51); }
constexpr uint8_t CubeGreen(int i) { return uint8_t((i * 255 + 3) / 6); }

std::vector<TColor32> CubePalette()
{
    std::vector<TColor32> palette(256, clBlack32);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b)
                palette[size_t(r * 42 + g * 6 + b)] = Color32(CubeRedBlue(r), CubeGreen(g), CubeRedBlue(b));
    return palette;
}

int CubeIndex(TColor32 c)
{
    const int r = (RedComponent(c) * 5 + 127) / 255;
    const int g = (GreenComponent(c) * 6 + 127) / 255;
    const int b = (BlueComponent(c) * 5 + 127) / 255;
    return r * 42 + g * 6 + b;
}

template <size_t N>
int NearestIndex(const std::array<TColor32, N>& palette, TColor32 c)
{
    int best = 0;
    int bestDistance = INT32_MAX;
    for (size_t i = 0; i < N; ++i) {
        const int dr = int(RedComponent(c)) - RedComponent(palette[i]);
        const int dg = int(GreenComponent(c)) - GreenComponent(palette[i]);
        const int db = int(BlueComponent(c)) - BlueComponent(palette[i]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

void PutIndexedRow(uint8_t* out, const TColor32* row, int width, int bitCount, int (*index)(TColor32))
{
    const int perByte = 8 / bitCount;
    for (int x = 0; x < width; ++x) {
        const int shift = 8 - bitCount * (x % perByte + 1);
        out[x / perByte] = uint8_t(out[x / perByte] | (index(row[x]) << shift));
    }
}

int MonoIndex(TColor32 c) { return NearestIndex(MonoPalette, c); }
int VgaIndex(TColor32 c) { return NearestIndex(VgaPalette, c); }

void PutRow(uint8_t* out, const TColor32* row, int width, TPixelFormat format)
{
    switch (format) {
    case TPixelFormat::pf1bit: PutIndexedRow(out, row, width, 1, &MonoIndex); break;
    case TPixelFormat::pf4bit: PutIndexedRow(out, row, width, 4, &VgaIndex); break;
    case TPixelFormat::pf8bit: PutIndexedRow(out, row, width, 8, &CubeIndex); break;
    case TPixelFormat::pf15bit:
        for (int x = 0; x < width; ++x) {
            const TColor32 c = row[x];
            LE::Put16(out + 2 * x, uint16_t(((RedComponent(c) >> 3) << 10) | ((GreenComponent(c) >> 3) << 5)
                                            | (BlueComponent(c) >> 3)));
        }
        break;
    case TPixelFormat::pf16bit:
        for (int x = 0; x < width; ++x) {
            const TColor32 c = row[x];
            LE::Put16(out + 2 * x, uint16_t(((RedComponent(c) >> 3) << 11) | ((GreenComponent(c) >> 2) << 5)
                                            | (BlueComponent(c) >> 3)));
        }
        break;
    case TPixelFormat::pf24bit:
        for (int x = 0; x < width; ++x) {
            out[3 * x] = BlueComponent(row[x]);
            out[3 * x + 1] = GreenComponent(row[x]);
            out[3 * x + 2] = RedComponent(row[x]);
        }
        break;
    case TPixelFormat::pf32bit:
        for (int x = 0; x < width; ++x)
            LE::Put32(out + 4 * x, row[x]);
        break;
    }
}

std::vector<TColor32> PaletteOf(TPixelFormat format)
{
    switch (format) {
    case TPixelFormat::pf1bit: return {MonoPalette.begin(), MonoPalette.end()};
    case TPixelFormat::pf4bit: return {VgaPalette.begin(), VgaPalette.end()};
    case TPixelFormat::pf8bit: return CubePalette();
    default: return {};
    }
}

/** The size of a bitmap's file image, raising "Stream write error" beyond the 32-bit sizes
 *  of its headers. */
int64_t BmpFileSize(const TBitmap32& bitmap, const TFormatLayout& layout)
{
    const int64_t stride = ((int64_t(bitmap.Width()) * layout.BitCount + 31) / 32) * 4;
    const int maskBytes = layout.Compression == BI_BITFIELDS ? 12 : 0;
    const int64_t fileSize =
        FileHeaderSize + InfoHeaderSize + maskBytes + int64_t(layout.PaletteSize) * 4 + stride * bitmap.Height();
    if (fileSize > int64_t(UINT32_MAX))
        throw EStreamError(SysTexts::StreamWrite);
    return fileSize;
}

/** Writes the whole file image (BmpFileSize bytes, every one of them) at p. */
void EncodeBmpTo(const TBitmap32& bitmap, TPixelFormat format, const TFormatLayout& layout, int64_t fileSize, uint8_t* p)
{
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    const int64_t stride = ((int64_t(w) * layout.BitCount + 31) / 32) * 4;
    const int64_t imageSize = stride * h;
    const int maskBytes = layout.Compression == BI_BITFIELDS ? 12 : 0;
    const int64_t offBits = FileHeaderSize + InfoHeaderSize + maskBytes + int64_t(layout.PaletteSize) * 4;
    // Indexed rows are or-ed together and rows may end in padding: all of those start at zero.
    // 32-bit rows have no padding and every byte is written, so only the headers are cleared.
    std::memset(p, 0, size_t(format == TPixelFormat::pf32bit ? offBits : fileSize));
    p[0] = 'B';
    p[1] = 'M';
    LE::Put32(p + 2, uint32_t(fileSize));
    LE::Put32(p + 10, uint32_t(offBits)); // reserved words at 6 and 8 stay 0
    uint8_t* ih = p + FileHeaderSize;
    LE::Put32(ih, InfoHeaderSize);
    LE::Put32(ih + 4, uint32_t(w));
    LE::Put32(ih + 8, uint32_t(h));
    LE::Put16(ih + 12, 1);
    LE::Put16(ih + 14, uint16_t(layout.BitCount));
    LE::Put32(ih + 16, layout.Compression);
    LE::Put32(ih + 20, uint32_t(imageSize)); // resolutions, colours used and important stay 0
    uint8_t* tail = ih + InfoHeaderSize;
    if (maskBytes) {
        LE::Put32(tail, 0xF800);
        LE::Put32(tail + 4, 0x07E0);
        LE::Put32(tail + 8, 0x001F);
        tail += maskBytes;
    }
    for (TColor32 c : PaletteOf(format)) {
        LE::Put32(tail, c & 0x00FFFFFFu); // blue, green, red, reserved 0
        tail += 4;
    }
    uint8_t* rows = p + offBits;
    for (int y = 0; y < h; ++y)
        PutRow(rows + stride * (h - 1 - y), bitmap.ScanLine(y), w, format);
}

} // namespace

QByteArray EncodeBmp(const TBitmap32& bitmap, TPixelFormat format)
{
    if (bitmap.Empty())
        return {};
    const TFormatLayout layout = LayoutOf(format);
    const int64_t fileSize = BmpFileSize(bitmap, layout);
    QByteArray out(qsizetype(fileSize), Qt::Uninitialized);
    EncodeBmpTo(bitmap, format, layout, fileSize, reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

void WriteBmp(const TBitmap32& bitmap, TPixelFormat format, TMemoryStream& stream)
{
    if (bitmap.Empty())
        return;
    const TFormatLayout layout = LayoutOf(format);
    const int64_t fileSize = BmpFileSize(bitmap, layout);
    EncodeBmpTo(bitmap, format, layout, fileSize, stream.WriteSpace(fileSize));
}

QByteArray EncodeBmp32(const TBitmap32& bitmap) { return EncodeBmp(bitmap, TPixelFormat::pf32bit); }
