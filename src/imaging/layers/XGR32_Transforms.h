#pragma once
// Affine transformations of 32-bit bitmaps: a 3 x 3 single-precision matrix chained from
// rotations, scalings, skews and translations, inverted once into 4096-scaled integers so that
// every destination pixel finds its source position with integer arithmetic, and the routine
// that draws a bitmap through such a transformation.

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/FloatTypes.h"

#include <QRect>
#include <array>

/** M[i][j]: i the input term (0 x, 1 y, 2 the constant 1), j the output (0 x', 1 y'); a point
 *  (x, y) maps to (M[0][0] x + M[1][0] y + M[2][0], M[0][1] x + M[1][1] y + M[2][1]). The
 *  entries with j = 2 take no part in the mapping. */
using TFloatMatrix = std::array<std::array<TFloat, 3>, 3>;

constexpr TFloatMatrix IdentityMatrix = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

/** P after Q: C[i][j] = P[0][j] Q[i][0] + P[1][j] Q[i][1] + P[2][j] Q[i][2]. */
TFloatMatrix Mult(const TFloatMatrix& P, const TFloatMatrix& Q);

/** The source area of a transformation, in source pixels; all four edges are pixel positions
 *  (a whole bitmap is (0, 0, width - 1, height - 1)). */
struct TSrcRect {
    TFloat Left = 0;
    TFloat Top = 0;
    TFloat Right = 0;
    TFloat Bottom = 0;
    friend bool operator==(const TSrcRect&, const TSrcRect&) = default;
};

/** A transformation from source pixels to destination pixels. Every change makes it invalid;
 *  PrepareTransform makes it valid again (Transform prepares on demand). */
class TXTransformation {
public:
    TXTransformation() = default;
    virtual ~TXTransformation() = default;
    TXTransformation(const TXTransformation&) = delete;
    TXTransformation& operator=(const TXTransformation&) = delete;

    const TSrcRect& SrcRect() const { return FSrcRect; }
    void SetSrcRect(const TSrcRect& rect);
    bool TransformValid() const { return FTransformValid; }

    /** The whole source pixel under destination pixel (X, Y). */
    virtual void ReverseTransformInt(int X, int Y, int& SrcX, int& SrcY) const = 0;
    /** The source position under (X, Y) with 8 fractional bits (256 = one pixel). */
    virtual void ReverseTransformFixed(int X, int Y, int& SrcX, int& SrcY) const = 0;
    virtual void PrepareTransform() = 0;
    /** The destination pixels the source area can reach: QRect's right() and bottom() are
     *  inclusive here, as the edges are; an area left of its own left edge is empty. */
    virtual QRect GetTransformedBounds() const = 0;

protected:
    TSrcRect FSrcRect;
    bool FTransformValid = false;
};

/** The affine transformation: the forward Matrix and its inverse as A..F scaled by 4096. */
class TXAffineTransformation : public TXTransformation {
public:
    TXAffineTransformation() { Clear(); }

    const TFloatMatrix& Matrix() const { return FMatrix; }
    /** Matrix := identity (the source area stays). */
    void Clear();

    /** Each applies after what the matrix already does. */
    void Translate(TFloat Dx, TFloat Dy);
    void Scale(TFloat Sx, TFloat Sy);
    /** x' = x + Fx y, y' = Fy x + y. */
    void Skew(TFloat Fx, TFloat Fy);
    /** About (Cx, Cy); a positive Alpha (degrees) turns counter-clockwise on a screen whose
     *  y axis points down. */
    void Rotate(TFloat Cx, TFloat Cy, TFloat Alpha);

    /** Inverts Matrix into A..F (each entry times 4096, rounded halves to even). A matrix whose
     *  determinant lies below 1e-5 in absolute value inverts as the identity. */
    void PrepareTransform() override;
    /** ((X A + Y B + C + 2047) >> 12, (X D + Y E + F + 2047) >> 12), shifts arithmetic. */
    void ReverseTransformInt(int X, int Y, int& SrcX, int& SrcY) const override;
    /** The same sums with + 7, shifted by 4. */
    void ReverseTransformFixed(int X, int Y, int& SrcX, int& SrcY) const override;
    /** The corners of SrcRect through Matrix: (round (min x - 0.5), round (min y - 0.5),
     *  round (max x + 0.5), round (max y + 0.5)). */
    QRect GetTransformedBounds() const override;
    /** True when the last PrepareTransform met a singular matrix and used the identity. */
    bool Singular() const { return FSingular; }

    /** The inverse in 4096ths: source x = A x + B y + C, source y = D x + E y + F. Valid after
     *  PrepareTransform. */
    int32_t A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;

private:
    /** Matrix := op after Matrix; invalidates. */
    void Apply(const TFloatMatrix& op);

    TFloatMatrix FMatrix = IdentityMatrix;
    bool FSingular = false;
};

/** The transformation every transformable layer draws through; it behaves as its parent in
 *  every operation. */
class TExtAffineTransformation : public TXAffineTransformation {};

/** P through T's forward matrix, in single precision. */
TFloatPoint TransformFloatPoint(const TXAffineTransformation& T, const TFloatPoint& P);

/** Draws Source into Dest through T (prepared first when invalid), clipped to Dest. Source's
 *  draw mode, combine mode and master alpha decide how each pixel lands (the custom mode
 *  without a pixel-combine callback copies); its stretch filter how it is sampled: nearest
 *  takes the whole source pixel, every other filter interpolates bilinearly with 8-bit
 *  weights, reading neighbours outside the bitmap as its outer colour, so that the border of
 *  a turned or moved bitmap comes out smooth. Dest's change is raised once when any
 *  destination pixel lay within reach, not at all otherwise. */
void Transform(TBitmap32& Dest, const TBitmap32& Source, TXAffineTransformation& T);
/** The same, writing only inside DstClip (and Dest). */
void Transform(TBitmap32& Dest, const TBitmap32& Source, TXAffineTransformation& T, const QRect& DstClip);
/** The same through a T that is prepared (TransformValid) and is only read: several threads
 *  may draw through one T at once, into parts of Dest of their own. */
void TransformPrepared(TBitmap32& Dest, const TBitmap32& Source, const TXAffineTransformation& T, const QRect& DstClip);
