#pragma once
// Small images the format tests share.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>
#include <initializer_list>

/** A w x h bitmap filled from a list of pixels, top row first. */
inline void FillBitmap(TBitmap32& bitmap, int w, int h, std::initializer_list<TColor32> pixels)
{
    bitmap.SetSize(w, h);
    TColor32* p = bitmap.Bits();
    for (TColor32 c : pixels)
        *p++ = c;
}

/** 3 x 2 with alphas 0, 7, 64, 128, 192, 255 and distinct colours. */
inline void SampleBitmap(TBitmap32& bitmap)
{
    FillBitmap(bitmap, 3, 2, {0x00FF0000u, 0x0700FF00u, 0x400000FFu, 0x80FFFF00u, 0xC000FFFFu, 0xFF123456u});
}

/** Big-endian and little-endian byte appends for hand-made fixtures. */
inline void Be16(QByteArray& b, unsigned v) { b.append(char(v >> 8)).append(char(v)); }
inline void Be32(QByteArray& b, uint32_t v) { Be16(b, v >> 16); Be16(b, v & 0xFFFF); }
inline void Le16(QByteArray& b, unsigned v) { b.append(char(v)).append(char(v >> 8)); }
inline void Le32(QByteArray& b, uint32_t v) { Le16(b, v & 0xFFFF); Le16(b, v >> 16); }
