/*
 * Decodes the flattened image that follows the layer data into a 32-bit bitmap. The header is read
 * and checked through TByteReader, the palette of indexed images is kept, and the image resources
 * and layers sections are skipped by their lengths. Each channel used by the mode is then decoded
 * row by row, either copied raw or unpacked from PackBits, and reduced to 8-bit samples in a
 * separate plane. Finally the planes are combined pixel by pixel according to the colour mode and
 * handed to the bitmap.
 */
#include "platform/formats/PsdCodec.h"

#include "platform/formats/ImageLimits.h"
#include "platform/gfx/Picture.h"

using namespace Qt::StringLiterals;

namespace {
const QString FormatName = u"Photoshop"_s;
// PackBits: a run of 128 bytes in two.
constexpr int64_t PsdPixelsPerByte = 64;

enum : int { ModeBitmap = 0, ModeGrey = 1, ModeIndexed = 2, ModeRGB = 3, ModeCMYK = 4 };
}

// File layout (big-endian): "8BPS", version 1, 6 reserved bytes, channels (2), height (4),
// width (4), depth (2), mode (2); then three sections each with a 32-bit length (colour
// mode data = the palette of indexed images, image resources, layers and masks); then the
// merged image: compression (2; 0 raw, 1 PackBits with a 16-bit byte count per row and
// channel first), channels as whole planes.
void DecodePsd(const QByteArray& bytes, TBitmap32& bitmap)
{
    TByteReader in(bytes, FormatName);
    if (in.U32BE() != 0x38425053u || in.U16BE() != 1)
        in.Fail();
    in.Skip(6);
    const int channels = in.U16BE();
    const uint32_t height = in.U32BE();
    const uint32_t width = in.U32BE();
    const int depth = in.U16BE();
    const int mode = in.U16BE();
    // Channel counts outside 1 to 56 and depths other than 1, 8 or 16 are rejected.
    if (channels < 1 || channels > 56 || (depth != 1 && depth != 8 && depth != 16))
        in.Fail();
    if (mode != ModeBitmap && mode != ModeGrey && mode != ModeIndexed && mode != ModeRGB && mode != ModeCMYK)
        in.Fail();
    // Bitmap mode must have depth 1, and depth 1 is allowed only in bitmap mode; RGB needs at
    // least 3 channels and CMYK at least 4.
    if ((mode == ModeBitmap) != (depth == 1) || (mode == ModeRGB && channels < 3) || (mode == ModeCMYK && channels < 4))
        in.Fail();
    const uint32_t paletteLength = in.U32BE();
    // The colour mode data is taken for every mode so that the reader moves past it; indexed
    // images need 768 bytes, which is three tables of 256.
    const uint8_t* palette = in.Take(paletteLength);
    if (mode == ModeIndexed && paletteLength < 768)
        in.Fail();
    in.Skip(in.U32BE());
    in.Skip(in.U32BE());
    const int compression = in.U16BE();
    if (compression > 1)
        in.Fail();

    TRawImage raw;
    raw.Allocate(FormatName, width, height, bytes.size(), compression ? PsdPixelsPerByte : 1);
    // Only these leading channels are decoded: RGB keeps a fourth as alpha, CMYK a fifth, grey a
    // second; bitmap and indexed use one. Any further channels in the file are never read.
    const int used = mode == ModeRGB ? std::min(channels, 4)
        : mode == ModeCMYK          ? std::min(channels, 5)
        : mode == ModeGrey          ? std::min(channels, 2)
                                    : 1;
    // For example, width 10 gives 2 bytes per row at depth 1 and 20 at depth 16.
    const int64_t rowBytes = depth == 1 ? (int64_t(width) + 7) / 8 : int64_t(width) * (depth / 8);
    std::vector<uint16_t> counts;
    if (compression) {
        // The table holds one count for every channel, including unused ones, so the first used
        // row starts after all of them.
        in.Need(int64_t(height) * channels * 2);
        counts.resize(size_t(height) * size_t(channels));
        for (auto& c : counts)
            c = in.U16BE();
    } else {
        in.Need(rowBytes * height * used);
    }
    const size_t n = raw.Pixels.size();
    std::vector<uint8_t> planes(size_t(used) * n);
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    for (int c = 0; c < used; ++c) {
        for (uint32_t y = 0; y < height; ++y) {
            if (!compression) {
                std::copy_n(in.Take(rowBytes), rowBytes, row.begin());
            } else {
                // Counts are stored channel by channel, so row y of channel c is entry c * height
                // + y.
                const int64_t end = in.Position() + counts[size_t(c) * height + y];
                in.Need(end - in.Position());
                int64_t k = 0;
                while (in.Position() < end) {
                    const int8_t h = int8_t(in.U8());
                    // A header h from 0 to 127 copies h + 1 literal bytes; h from -127 to -1
                    // repeats one byte 1 - h times (for example, -3 gives 4 copies); -128 does
                    // nothing. Bytes past rowBytes are dropped.
                    if (h >= 0) {
                        for (int i = 0; i <= h; ++i) {
                            const uint8_t v = in.U8();
                            if (k < rowBytes) row[size_t(k)] = v;
                            ++k;
                        }
                    } else if (h != -128) {
                        const uint8_t v = in.U8();
                        for (int i = 0; i < 1 - h; ++i, ++k)
                            if (k < rowBytes) row[size_t(k)] = v;
                    }
                }
            }
            // Plane c starts at c * n and row y at y * width within it.
            uint8_t* dst = planes.data() + size_t(c) * n + size_t(y) * width;
            for (uint32_t x = 0; x < width; ++x) {
                if (depth == 1)
                    dst[x] = ((row[x / 8] >> (7 - x % 8)) & 1) ? 0 : 255; // 1 is black
                else if (depth == 16)
                    dst[x] = row[size_t(x) * 2];
                else
                    dst[x] = row[x];
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        auto p = [&](int c) { return planes[size_t(c) * n + i]; };
        switch (mode) {
        case ModeRGB: raw.Pixels[i] = Color32(p(0), p(1), p(2), used > 3 ? p(3) : 255); break;
        case ModeCMYK: {
            // Photoshop stores inverted inks (255 = no ink).
            const unsigned k = p(3);
            // Each inverted ink is scaled by the inverted black; for example, 200 with k = 128
            // gives 200 * 128 / 255 = 100.
            raw.Pixels[i] = Color32(uint8_t(p(0) * k / 255), uint8_t(p(1) * k / 255), uint8_t(p(2) * k / 255),
                                    used > 4 ? p(4) : 255);
            break;
        }
        case ModeIndexed: {
            // The palette holds 256 reds, then 256 greens, then 256 blues.
            const int v = p(0);
            // v is at most 255, so every index stays inside the 768 bytes checked above.
            raw.Pixels[i] = Color32(palette[v], palette[256 + v], palette[512 + v]);
            break;
        }
        // Grey and bitmap modes land here; only grey can have a second channel.
        default: raw.Pixels[i] = Gray32(p(0), used > 1 ? p(1) : 255); break;
        }
    }
    raw.DeliverTo(bitmap);
}
