#pragma once
// Float and 16.16 fixed-point coordinates of the bitmap library, and the rounding between them
// and whole-pixel rectangles.

#include "platform/core/Rounding.h"

#include <QRect>
#include <cstdint>

/** Single precision, as the library's coordinates are. */
using TFloat = float;
/** 16.16 fixed point: 65536 is one pixel. */
using TFixed = int32_t;
constexpr TFixed FixedOne = 0x10000;

struct TFloatPoint {
    TFloat X = 0;
    TFloat Y = 0;
    friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};

struct TFixedPoint {
    TFixed X = 0;
    TFixed Y = 0;
    friend bool operator==(const TFixedPoint&, const TFixedPoint&) = default;
};

/** Right and bottom edges are exclusive, as for integer rectangles. */
struct TFloatRect {
    TFloat Left = 0;
    TFloat Top = 0;
    TFloat Right = 0;
    TFloat Bottom = 0;
    TFloat Width() const { return Right - Left; }
    TFloat Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(const TFloatRect&, const TFloatRect&) = default;
};

inline TFixed Fixed(double value) { return TFixed(Round(value * FixedOne)); }
inline TFloat FixedToFloat(TFixed value) { return TFloat(value) / TFloat(FixedOne); }
inline TFloatPoint FloatPoint(const TFixedPoint& p) { return {FixedToFloat(p.X), FixedToFloat(p.Y)}; }

/** A QRect as the library's rectangle (left, top, right, bottom with right/bottom exclusive). */
inline TFloatRect FloatRect(const QRect& r)
{
    return {TFloat(r.left()), TFloat(r.top()), TFloat(r.left() + r.width()), TFloat(r.top() + r.height())};
}
/** Each edge rounded to the nearest whole pixel, halves to even (the library's MakeRect). */
inline QRect MakeRect(const TFloatRect& r)
{
    const int l = int(Round(double(r.Left)));
    const int t = int(Round(double(r.Top)));
    const int rr = int(Round(double(r.Right)));
    const int b = int(Round(double(r.Bottom)));
    return QRect(l, t, rr - l, b - t);
}
/** Right/bottom exclusive edges of a QRect (QRect::right() is inclusive). */
inline int RectRight(const QRect& r) { return r.left() + r.width(); }
inline int RectBottom(const QRect& r) { return r.top() + r.height(); }
