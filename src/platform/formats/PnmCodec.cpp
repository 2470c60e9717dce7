/*
 * Decodes the Netpbm family by hand: P1 to P3 as text, P4 to P6 as binary, and P7 (PAM) with its
 * keyword header. The header gives width, height, depth and maximum value. Each sample is then
 * scaled to 8 bits and written through TRawImage, with blanks and # comments skipped between text
 * tokens.
 */
#include "platform/formats/PnmCodec.h"

#include "platform/formats/ImageLimits.h"
#include "platform/gfx/Picture.h"

using namespace Qt::StringLiterals;

namespace {
const QString FormatName = u"Portable map"_s;

bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Skips blanks and "#" comments.
void SkipBlanks(TByteReader& in)
{
    while (in.Remaining() > 0) {
        const uint8_t c = in.Data()[in.Position()];
        if (c == '#') {
            // The newline that ends a comment is left in place, and the next pass skips it as a
            // blank.
            while (in.Remaining() > 0 && in.Data()[in.Position()] != '\n')
                in.Skip(1);
        } else if (IsSpace(c)) {
            in.Skip(1);
        } else {
            return;
        }
    }
}

int64_t Number(TByteReader& in)
{
    SkipBlanks(in);
    int64_t v = 0;
    int digits = 0;
    while (in.Remaining() > 0 && in.Data()[in.Position()] >= '0' && in.Data()[in.Position()] <= '9') {
        v = v * 10 + (in.U8() - '0');
        // Capping each number at nine digits keeps it below 10^9, so the row size times the height
        // further down stays within int64: 999,999,999 * 8 * 999,999,999 is about 8e18.
        if (++digits > 9)
            in.Fail();
    }
    if (!digits)
        in.Fail();
    return v;
}

QByteArray Token(TByteReader& in)
{
    SkipBlanks(in);
    QByteArray t;
    // Reading stops at 64 bytes, and at the end of the data the token is empty.
    while (in.Remaining() > 0 && !IsSpace(in.Data()[in.Position()]) && t.size() < 64)
        t.append(char(in.U8()));
    return t;
}

}

void DecodePnm(const QByteArray& bytes, TBitmap32& bitmap)
{
    TByteReader in(bytes, FormatName);
    if (in.U8() != 'P')
        in.Fail();
    const int kind = in.U8() - '0';
    if (kind < 1 || kind > 7)
        in.Fail();
    int64_t width = 0, height = 0, maxValue = 1, depth = 1;
    QByteArray tupleType;
    if (kind == 7) {
        for (;;) {
            const QByteArray key = Token(in);
            if (key == "ENDHDR")
                break;
            if (key == "WIDTH") width = Number(in);
            else if (key == "HEIGHT") height = Number(in);
            else if (key == "DEPTH") depth = Number(in);
            else if (key == "MAXVAL") maxValue = Number(in);
            else if (key == "TUPLTYPE") tupleType = Token(in);
            else if (key.isEmpty()) in.Fail();
        }
        if (depth < 1 || depth > 4)
            in.Fail();
    } else {
        width = Number(in);
        height = Number(in);
        if (kind != 1 && kind != 4)
            maxValue = Number(in);
        depth = (kind == 3 || kind == 6) ? 3 : 1;
    }
    if (maxValue < 1 || maxValue > 65535)
        in.Fail();
    // One blank ends the header of the binary forms.
    if (in.Remaining() > 0 && IsSpace(in.Data()[in.Position()]))
        in.Skip(1);
    const bool ascii = kind <= 3;
    const bool bits = kind == 1 || kind == 4;
    const int sampleBytes = maxValue > 255 ? 2 : 1;
    const int64_t rowBytes = bits ? (width + 7) / 8 : width * depth * sampleBytes;
    // All binary rows must be present before the image is allocated.
    if (!ascii && width > 0 && height > 0)
        in.Need(rowBytes * height);
    // The text forms take at least two characters per sample.
    TRawImage raw;
    raw.Allocate(FormatName, width, height, bytes.size(), 1);

    auto sample = [&]() -> uint8_t {
        const int64_t v = ascii ? Number(in) : (sampleBytes == 2 ? in.U16BE() : in.U8());
        // The value is clamped to maxValue and rounded: with maxValue 1023, a sample of 512 gives
        // (130560 + 511) / 1023 = 128.
        return uint8_t((std::min(v, maxValue) * 255 + maxValue / 2) / maxValue);
    };
    for (int y = 0; y < raw.Height; ++y) {
        TColor32* dst = raw.Row(y);
        if (bits && !ascii) {
            const uint8_t* p = in.Take(rowBytes);
            for (int x = 0; x < raw.Width; ++x)
                dst[x] = ((p[x / 8] >> (7 - x % 8)) & 1) ? clBlack32 : clWhite32;
            continue;
        }
        for (int x = 0; x < raw.Width; ++x) {
            if (bits) {
                // Plain bit digits may stand with or without blanks between them.
                SkipBlanks(in);
                const uint8_t c = in.U8();
                if (c != '0' && c != '1')
                    in.Fail();
                dst[x] = c == '1' ? clBlack32 : clWhite32;
                continue;
            }
            // Alpha starts at 255, so depth 3 comes out opaque and only depth 4 supplies its own
            // alpha.
            uint8_t s[4] = {0, 0, 0, 255};
            for (int k = 0; k < depth; ++k)
                s[k] = sample();
            switch (depth) {
            case 1: dst[x] = Gray32(s[0]); break;
            case 2: dst[x] = Gray32(s[0], s[1]); break;
            default: dst[x] = Color32(s[0], s[1], s[2], s[3]); break;
            }
        }
    }
    raw.DeliverTo(bitmap);
}
