#include "platform/formats/PcdCodec.h"

#include "platform/formats/ImageLimits.h"
#include "platform/gfx/Picture.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
const QString FormatName = u"PCD"_s;

// "PCD_IPI" at $800, orientation in the low two bits of the byte at $E02, and the images
// at fixed offsets: Base/16 at $2000, Base/4 at $B800, Base at $30000. Each image is stored
// as pairs of rows: Y of the even row, Y of the odd row, then C1 and C2 at half width.
constexpr int64_t SignatureOffset = 0x800;
constexpr int64_t OrientationOffset = 0xE02;
struct TResolution {
    int64_t Offset;
    int Width;
    int Height;
};
constexpr TResolution Resolutions[] = {{0x30000, 768, 512}, {0xB800, 384, 256}, {0x2000, 192, 128}};

uint8_t Clamp(double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 255.0))); }

// PhotoYCC to RGB with the scale and offsets of the Photo CD's 8-bit encoding.
TColor32 YccToRgb(uint8_t y, uint8_t c1, uint8_t c2)
{
    const double Y = 1.3584 * y, C1 = 2.2179 * (c1 - 156.0), C2 = 1.8215 * (c2 - 137.0);
    return Color32(Clamp(Y + C2), Clamp(Y - 0.194 * C1 - 0.509 * C2), Clamp(Y + C1));
}

void Rotate(TRawImage& raw, bool clockwise)
{
    TRawImage turned;
    turned.Width = raw.Height;
    turned.Height = raw.Width;
    turned.Pixels.resize(raw.Pixels.size());
    for (int y = 0; y < raw.Height; ++y)
        for (int x = 0; x < raw.Width; ++x)
            turned.At(clockwise ? raw.Height - 1 - y : y, clockwise ? x : raw.Width - 1 - x) = raw.At(x, y);
    raw = std::move(turned);
}

}

void DecodePcd(const QByteArray& bytes, TBitmap32& bitmap)
{
    TByteReader in(bytes, FormatName);
    in.Seek(SignatureOffset);
    if (QByteArray(reinterpret_cast<const char*>(in.Take(7)), 7) != "PCD_IPI")
        in.Fail();
    in.Seek(OrientationOffset);
    const int orientation = in.U8() & 3;
    const TResolution* res = nullptr;
    for (const TResolution& r : Resolutions)
        if (bytes.size() >= r.Offset + int64_t(r.Width) * r.Height * 3 / 2) {
            res = &r;
            break;
        }
    if (!res)
        in.Fail();
    TRawImage raw;
    raw.Allocate(FormatName, res->Width, res->Height, bytes.size(), 1);
    in.Seek(res->Offset);
    const int w = res->Width;
    for (int y = 0; y < res->Height; y += 2) {
        const uint8_t* y0 = in.Take(w);
        const uint8_t* y1 = in.Take(w);
        const uint8_t* c1 = in.Take(w / 2);
        const uint8_t* c2 = in.Take(w / 2);
        for (int x = 0; x < w; ++x) {
            raw.At(x, y) = YccToRgb(y0[x], c1[x / 2], c2[x / 2]);
            raw.At(x, y + 1) = YccToRgb(y1[x], c1[x / 2], c2[x / 2]);
        }
    }
    if (orientation == 1)
        Rotate(raw, false);
    else if (orientation == 3)
        Rotate(raw, true);
    else if (orientation == 2)
        std::reverse(raw.Pixels.begin(), raw.Pixels.end());
    raw.DeliverTo(bitmap);
}

QByteArray EncodePcdBase16(const uint8_t* luma, const uint8_t* chroma1, const uint8_t* chroma2, int orientation)
{
    const TResolution& r = Resolutions[2];
    QByteArray out(qsizetype(r.Offset), '\0');
    out.replace(SignatureOffset, 7, "PCD_IPI");
    out[qsizetype(OrientationOffset)] = char(orientation & 3);
    const int w = r.Width;
    for (int y = 0; y < r.Height; y += 2) {
        out.append(reinterpret_cast<const char*>(luma + size_t(y) * w), w);
        out.append(reinterpret_cast<const char*>(luma + size_t(y + 1) * w), w);
        out.append(reinterpret_cast<const char*>(chroma1 + size_t(y / 2) * (w / 2)), w / 2);
        out.append(reinterpret_cast<const char*>(chroma2 + size_t(y / 2) * (w / 2)), w / 2);
    }
    return out;
}
