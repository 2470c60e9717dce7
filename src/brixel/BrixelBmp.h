#pragma once
// The compiler's own reader of Windows bitmap files, on the core library only (the tool
// carries no graphics library). It reads what the designer's build writes: 1, 4 and 8 bits
// with a palette, 16 bits as 5-5-5 (BI_RGB) or with bit fields, 24 bits, 32 bits with the
// fourth byte as alpha (BI_RGB) or with bit fields; bottom-up or top-down rows; the 40-byte
// information header and its longer successors (52, 56, 108, 124 bytes).

#include <QByteArray>
#include <QString>
#include <cstdint>

struct TBrixelBmpImage {
    int32_t Width = 0;
    int32_t Height = 0;
    uint16_t SourceBits = 0;
    /** Width * Height pixels as B, G, R, A bytes, rows top first; formats without alpha are opaque. */
    QByteArray Pixels;
};

/** Decodes a whole bitmap file; raises Exception with the reason ("not a Windows bitmap file",
 *  "truncated", an unsupported form or size) when it cannot. */
TBrixelBmpImage DecodeBrixelBmp(const QByteArray& file);
