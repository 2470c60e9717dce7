#include "platform/formats/SgiCodec.h"

#include "platform/formats/ImageLimits.h"
#include "platform/gfx/Picture.h"

using namespace Qt::StringLiterals;

namespace {
const QString FormatName = u"SGI"_s;
// An RLE run of 127 samples in two bytes.
constexpr int64_t SgiPixelsPerByte = 64;
}

// Header (512 bytes, big-endian): 0 magic 474, 2 storage (0 verbatim, 1 RLE), 3 bytes per
// channel, 4 dimension, 6 x size, 8 y size, 10 z size (channels). Rows run bottom to top,
// each channel as a whole plane; RLE files follow the header with a table of row offsets and
// one of row lengths (y size * z size each, 32 bits).
void DecodeSgi(const QByteArray& bytes, TBitmap32& bitmap)
{
    TByteReader in(bytes, FormatName);
    if (in.U16BE() != 474)
        in.Fail();
    const int storage = in.U8();
    const int bpc = in.U8();
    const int dimension = in.U16BE();
    const int xs = in.U16BE();
    int ys = in.U16BE();
    int zs = in.U16BE();
    if (dimension == 1)
        ys = 1;
    if (dimension < 3)
        zs = 1;
    if (storage > 1 || (bpc != 1 && bpc != 2) || dimension < 1 || dimension > 3 || zs < 1)
        in.Fail();
    const int channels = std::min(zs, 4);
    in.Seek(512);

    TRawImage raw;
    raw.Allocate(FormatName, xs, ys, bytes.size(), storage ? SgiPixelsPerByte : 1);
    std::vector<uint8_t> row(static_cast<size_t>(xs));
    std::vector<uint32_t> starts;
    if (storage == 1) {
        const int64_t tableEntries = int64_t(ys) * zs;
        in.Need(tableEntries * 8);
        starts.resize(size_t(tableEntries));
        for (auto& s : starts)
            s = in.U32BE(); // the row lengths that follow are not needed
    } else {
        in.Need(int64_t(xs) * ys * zs * bpc);
    }
    // Plane-by-plane values gathered per pixel; missing channels default below.
    std::vector<uint8_t> planes(size_t(channels) * raw.Pixels.size());
    for (int z = 0; z < channels; ++z) {
        for (int y = 0; y < ys; ++y) {
            if (storage == 0) {
                in.Seek(512 + ((int64_t(z) * ys + y) * xs) * bpc);
                for (int x = 0; x < xs; ++x) {
                    const uint8_t* p = in.Take(bpc);
                    row[size_t(x)] = p[0]; // the high byte of 16-bit samples
                }
            } else {
                const size_t t = size_t(z) * size_t(ys) + size_t(y);
                TByteReader rle(bytes, FormatName);
                rle.Seek(starts[t]);
                int x = 0;
                auto put = [&](uint8_t v) {
                    if (x < xs)
                        row[size_t(x)] = v;
                    ++x;
                };
                for (;;) {
                    const int c = bpc == 1 ? rle.U8() : rle.U16BE() & 0xFF;
                    const int count = c & 0x7F;
                    if (count == 0)
                        break;
                    if (c & 0x80) {
                        for (int k = 0; k < count; ++k)
                            put(rle.Take(bpc)[0]);
                    } else {
                        const uint8_t v = rle.Take(bpc)[0];
                        for (int k = 0; k < count; ++k)
                            put(v);
                    }
                }
            }
            // Bottom row first.
            std::copy(row.begin(), row.end(), planes.begin() + ptrdiff_t((size_t(z) * ys + size_t(ys - 1 - y)) * xs));
        }
    }
    const size_t n = raw.Pixels.size();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c0 = planes[i];
        switch (channels) {
        case 1: raw.Pixels[i] = Gray32(c0); break;
        case 2: raw.Pixels[i] = Gray32(c0, planes[n + i]); break;
        case 3: raw.Pixels[i] = Color32(c0, planes[n + i], planes[2 * n + i]); break;
        default: raw.Pixels[i] = Color32(c0, planes[n + i], planes[2 * n + i], planes[3 * n + i]); break;
        }
    }
    raw.DeliverTo(bitmap);
}
