/*
 * Decodes the first surface of a DDS file into a bitmap, and writes bitmaps back as uncompressed
 * 32-bit DDS files. DecodeDds reads only the header fields it needs and then takes one of two
 * paths. For the DXT fourCCs it hands the block data to DecodeBlocks, which uses BlockColours and
 * From565. For every other file it reads bit-mask pixels itself, scaling each channel with
 * Channel. Both paths fill a TRawImage and deliver it to the bitmap. EncodeDds writes a fixed
 * 128-byte header with A8R8G8B8 masks, followed by the pixels row by row.
 */
#include "platform/formats/DdsCodec.h"

#include "platform/core/Streams.h"
#include "platform/formats/ImageLimits.h"
#include "platform/gfx/Picture.h"

#include <bit>

using namespace Qt::StringLiterals;

namespace {
const QString FormatName = u"DDS"_s;

// Header (after "DDS "): 124 bytes of 32-bit little-endian fields; offsets from the magic:
//  4 size (124), 8 flags, 12 height, 16 width, 20 pitch, 24 depth, 28 mip count, 32..75 reserved,
//  76 pixel format (32 bytes: size, flags, fourCC, bit count, R, G, B, A masks),
//  108 caps, 112 caps2, 116 caps3, 120 caps4, 124 reserved.
constexpr uint32_t DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PITCH = 0x8, DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1, DDPF_ALPHA = 0x2, DDPF_FOURCC = 0x4, DDPF_RGB = 0x40,
                   DDPF_LUMINANCE = 0x20000;
constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;

// Packs the characters little-endian, so the value equals what U32LE reads from those four bytes
// in the file.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) | (uint32_t(uint8_t(d)) << 24);
}

// A channel under a bit mask, scaled to 8 bits.
uint8_t Channel(uint32_t value, uint32_t mask)
{
    // A zero mask means the channel is absent; returning here also keeps the division below from
    // dividing by zero.
    if (!mask)
        return 0;
    // Shifts the field down and rounds it to 0..255: for mask 0xF800 the shift is 11 and m is 31,
    // so v = 16 gives (4080 + 15) / 31 = 132. The 64-bit product lets a full 32-bit mask pass
    // without overflow.
    const int shift = std::countr_zero(mask);
    const uint32_t m = mask >> shift;
    const uint32_t v = (value & mask) >> shift;
    return uint8_t((uint64_t(v) * 255 + m / 2) / m);
}

TColor32 From565(uint16_t v)
{
    // Widens each field by repeating its high bits in the new low bits, so 31 and 63 both become
    // 255 and 0 stays 0.
    const auto c5 = [](unsigned c) { return uint8_t((c << 3) | (c >> 2)); };
    const unsigned g = (v >> 5) & 63;
    return Color32(c5((v >> 11) & 31), uint8_t((g << 2) | (g >> 4)), c5(v & 31));
}

// The four colours of a DXT colour block; DXT1 with c0 <= c1 has three and transparent black.
void BlockColours(const uint8_t* p, bool dxt1, TColor32 out[4])
{
    const uint16_t c0 = uint16_t(p[0] | (p[1] << 8)), c1 = uint16_t(p[2] | (p[3] << 8));
    out[0] = From565(c0);
    out[1] = From565(c1);
    // Mixes the two endpoint colours per channel with weights w0 and w1, truncating the division
    // by d.
    auto mix = [&](int w0, int w1, int d) {
        return Color32(uint8_t((RedComponent(out[0]) * w0 + RedComponent(out[1]) * w1) / d),
                       uint8_t((GreenComponent(out[0]) * w0 + GreenComponent(out[1]) * w1) / d),
                       uint8_t((BlueComponent(out[0]) * w0 + BlueComponent(out[1]) * w1) / d));
    };
    // DXT2 to DXT5 colour blocks always use four colours, whatever the order of the endpoints.
    // Only DXT1 switches on c0 <= c1 to one midpoint plus the 0 entry.
    if (c0 > c1 || !dxt1) {
        out[2] = mix(2, 1, 3);
        out[3] = mix(1, 2, 3);
    } else {
        out[2] = mix(1, 1, 2);
        out[3] = 0;
    }
}

void DecodeBlocks(TByteReader& in, TRawImage& raw, uint32_t fourCC)
{
    // DXT2 is decoded as DXT3, and DXT4 as DXT5, the interpolated-alpha branch below.
    const bool dxt1 = fourCC == FourCC('D', 'X', 'T', '1');
    const bool dxt3 = fourCC == FourCC('D', 'X', 'T', '3') || fourCC == FourCC('D', 'X', 'T', '2');
    // A DXT1 block is 8 colour bytes; the other formats put 8 alpha bytes before their 8 colour
    // bytes.
    const int blockBytes = dxt1 ? 8 : 16;
    // Rounded up: a width of 5 needs 2 block columns. Pixels beyond the image edge are skipped at
    // the write below.
    const int bw = (raw.Width + 3) / 4, bh = (raw.Height + 3) / 4;
    // Demands the data for every block up front, so no block is half-decoded when the input is
    // short.
    in.Need(CheckedProduct(FormatName, int64_t(bw) * bh, blockBytes));
    for (int by = 0; by < bh; ++by) {
        for (int bx = 0; bx < bw; ++bx) {
            const uint8_t* block = in.Take(blockBytes);
            uint8_t alpha[16];
            std::fill(alpha, alpha + 16, uint8_t(255));
            if (dxt3) {
                for (int i = 0; i < 16; ++i) {
                    // Two 4-bit alphas per byte, low nibble first. Multiplying by 17 maps 15 to
                    // 255.
                    const int nibble = (block[i / 2] >> ((i & 1) * 4)) & 15;
                    alpha[i] = uint8_t(nibble * 17);
                }
            } else if (!dxt1) {
                // With a0 > a1 the table has six interpolated steps; otherwise it has four, plus 0
                // and 255 at indices 6 and 7. For a0 = 255 and a1 = 0, table[2] is 6 * 255 / 7 =
                // 218.
                const int a0 = block[0], a1 = block[1];
                int table[8] = {a0, a1};
                for (int i = 2; i < 8; ++i)
                    table[i] = a0 > a1 ? ((8 - i) * a0 + (i - 1) * a1) / 7
                                       : (i < 6 ? ((6 - i) * a0 + (i - 1) * a1) / 5 : (i == 6 ? 0 : 255));
                // Forty-eight bits hold sixteen 3-bit indices; pixel i's index sits at bit 3i.
                uint64_t bits = 0;
                for (int i = 0; i < 6; ++i)
                    bits |= uint64_t(block[2 + i]) << (8 * i);
                for (int i = 0; i < 16; ++i)
                    alpha[i] = uint8_t(table[(bits >> (3 * i)) & 7]);
            }
            const uint8_t* colour = dxt1 ? block : block + 8;
            TColor32 colours[4];
            BlockColours(colour, dxt1, colours);
            // Sixteen 2-bit indices, with pixel i at bit 2i in row-major order within the block.
            const uint32_t indices = uint32_t(colour[4]) | (uint32_t(colour[5]) << 8) | (uint32_t(colour[6]) << 16)
                | (uint32_t(colour[7]) << 24);
            for (int i = 0; i < 16; ++i) {
                const int x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                if (x >= raw.Width || y >= raw.Height)
                    continue;
                TColor32 c = colours[(indices >> (2 * i)) & 3];
                // DXT1 keeps the alpha that BlockColours gave, so its 0 entry stays transparent
                // black.
                if (!dxt1)
                    c = SetAlpha(c, alpha[i]);
                raw.At(x, y) = c;
            }
        }
    }
}

}

void DecodeDds(const QByteArray& bytes, TBitmap32& bitmap)
{
    TByteReader in(bytes, FormatName);
    // Needs the "DDS " magic and the header size of 124. The header flags after it are skipped
    // unchecked.
    if (in.U32LE() != FourCC('D', 'D', 'S', ' ') || in.U32LE() != 124)
        in.Fail();
    in.Skip(4);
    const uint32_t height = in.U32LE();
    const uint32_t width = in.U32LE();
    // Moves to the pixel format at offset 76 and skips its size field.
    in.Seek(76);
    in.Skip(4);
    const uint32_t pfFlags = in.U32LE();
    const uint32_t fourCC = in.U32LE();
    const uint32_t bitCount = in.U32LE();
    const uint32_t rMask = in.U32LE(), gMask = in.U32LE(), bMask = in.U32LE(), aMask = in.U32LE();
    // The pixel data starts at offset 128, after the magic and the 124-byte header.
    in.Seek(128);

    TRawImage raw;
    // With the fourCC flag set, only DXT1 to DXT5 are accepted, and the bit masks are ignored.
    if (pfFlags & DDPF_FOURCC) {
        if (fourCC != FourCC('D', 'X', 'T', '1') && fourCC != FourCC('D', 'X', 'T', '2')
            && fourCC != FourCC('D', 'X', 'T', '3') && fourCC != FourCC('D', 'X', 'T', '4')
            && fourCC != FourCC('D', 'X', 'T', '5'))
            in.Fail();
        // Half a byte per pixel at best.
        raw.Allocate(FormatName, width, height, bytes.size(), 2);
        DecodeBlocks(in, raw, fourCC);
        raw.DeliverTo(bitmap);
        return;
    }
    if (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        in.Fail();
    const int pixelBytes = int(bitCount / 8);
    // The size is refused before it is multiplied: a 32-bit width times a 32-bit height times
    // four does not fit in 64 bits.
    CheckImageSize(FormatName, width, height, bytes.size(), 1);
    in.Need(CheckedProduct(FormatName, CheckedProduct(FormatName, width, height), pixelBytes));
    raw.Allocate(FormatName, width, height, bytes.size(), 1);
    // Alpha comes from the data only when a flag asks for it and the mask is nonzero; otherwise it
    // is 255.
    const bool hasAlpha = (pfFlags & (DDPF_ALPHAPIXELS | DDPF_ALPHA)) && aMask;
    const bool luminance = pfFlags & DDPF_LUMINANCE;
    // An alpha flag without RGB or luminance gives black pixels carrying only alpha.
    const bool alphaOnly = (pfFlags & DDPF_ALPHA) && !(pfFlags & (DDPF_RGB | DDPF_LUMINANCE));
    for (TColor32& px : raw.Pixels) {
        const uint8_t* p = in.Take(pixelBytes);
        uint32_t v = 0;
        // Assembles the pixel little-endian: the 16-bit bytes 0x34, 0x12 give 0x1234.
        for (int k = pixelBytes - 1; k >= 0; --k)
            v = (v << 8) | p[k];
        const uint8_t a = hasAlpha ? Channel(v, aMask) : 255;
        if (alphaOnly)
            px = Color32(0, 0, 0, a);
        else if (luminance)
            px = Gray32(Channel(v, rMask), a);
        else
            px = Color32(Channel(v, rMask), Channel(v, gMask), Channel(v, bMask), a);
    }
    raw.DeliverTo(bitmap);
}

QByteArray EncodeDds(const TBitmap32& bitmap)
{
    // An empty bitmap has no surface to write.
    if (bitmap.Empty())
        throw EInvalidGraphic(u"DDS image could not be written"_s);
    QByteArray out;
    LE::Append32(out, FourCC('D', 'D', 'S', ' '));
    LE::Append32(out, 124);
    LE::Append32(out, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT);
    LE::Append32(out, uint32_t(bitmap.Height()));
    LE::Append32(out, uint32_t(bitmap.Width()));
    // Pitch is the row length in bytes, at four bytes per pixel.
    LE::Append32(out, uint32_t(bitmap.Width()) * 4);
    LE::Append32(out, 0); // depth
    LE::Append32(out, 0); // mip count
    // The reserved fields at offsets 32 to 75.
    out.append(44, '\0');
    // Pixel format: size 32, RGB with alpha, no fourCC, 32 bits per pixel, then the R, G, B and A
    // masks.
    LE::Append32(out, 32);
    LE::Append32(out, DDPF_RGB | DDPF_ALPHAPIXELS);
    LE::Append32(out, 0);
    LE::Append32(out, 32);
    LE::Append32(out, 0x00FF0000u);
    LE::Append32(out, 0x0000FF00u);
    LE::Append32(out, 0x000000FFu);
    LE::Append32(out, 0xFF000000u);
    LE::Append32(out, DDSCAPS_TEXTURE);
    // caps2, caps3, caps4 and the reserved field, bringing the header to 128 bytes.
    out.append(16, '\0');
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            LE::Append32(out, bitmap.ScanLine(y)[x]);
    return out;
}
