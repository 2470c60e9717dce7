#pragma once
// Integer convolution of 32-bit bitmaps with 3 x 3, 5 x 5 and 7 x 7 kernels, the 28 named
// matrix effects, the matrix effect file (*.IMtx) and the Kuwahara filter.
//
// Matrix effect file, little-endian, 396 bytes: the 196-byte header record of the multi-layer
// image file filled by InitMatrixEffectHeader (signature "Norvale Matrix Effect File", kind
// 222221 at offset 72, version 1 at 76, empty text at 80, zero bytes at 181..183, -9999 at 184,
// 188 and 192), the divisor (int32) at 196, and the 49 weights (int32) at 200 + 4 x (7r + c)
// for row r and column c.

#include "imaging/files/XGR32_LayeredImageFile.h"
#include "platform/gfx/Bitmap32.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

/** The kernel record: elements 0..48 are the weights of a 7 x 7 matrix row by row (element
 *  7r + c is row r, column c), element 49 the divisor. A 3 x 3 or 5 x 5 kernel uses the first 9
 *  or 25 elements, row by row, and element 49 still holds the divisor. */
using TKernelRecord = std::array<int32_t, 50>;
constexpr int KernelDivisorIndex = 49;

/** A 7 x 7 matrix of weights row by row (element 7r + c is row r, column c). */
using TMatrixWeights = std::array<int32_t, 49>;

/** Filters the bitmap in place with the Size x Size kernel (3, 5 or 7; any other size does
 *  nothing; a bitmap smaller than Size x Size is left as it is). Every result comes from the
 *  pixels as they were before the call: for each pixel at least h = Size / 2 from every edge
 *  and each of red, green and blue, the sum of weight x channel over the kernel, divided by the
 *  divisor with the quotient truncated toward zero, clamped to 0..255. The sums are formed in
 *  64 bits, so no weights overflow them; a divisor of 0 acts as 1. Alpha, the pixels closer
 *  than h to an edge and the drawing properties stay. Signals the change when it filtered. */
void ApplyConvolution(TBitmap32& Bitmap, const TKernelRecord& Kernel, int Size);

/** A kernel record and the size it is applied at. */
struct TSizedKernel {
    TKernelRecord Kernel{};
    int Size = 3;
};

/** The matrix effects dialog's rule: size 7 when any weight of the outer ring (row 0, row 6,
 *  column 0 or column 6) is non-zero; else 5 when any of the second ring (rows 1 and 5, columns
 *  1 and 5, within rows and columns 1..5) is; else 3. The record holds the whole matrix for 7,
 *  the block of rows and columns 1..5 for 5 and 2..4 for 3, row by row, the divisor at element
 *  49 and 0 everywhere else. */
TSizedKernel KernelFromMatrix(const TMatrixWeights& Weights, int32_t Divisor);

constexpr int MatrixPresetCount = 28;
/** The names of the matrix effects; entry 0 is "No Filtering". */
extern const std::array<const char*, MatrixPresetCount> MatrixPresetNames;
/** The kernels of the matrix effects in the same order, each a 7 x 7 record (weights outside a
 *  preset's own 3 x 3 or 5 x 5 block are 0), applied without normalising. */
extern const std::array<TKernelRecord, MatrixPresetCount> MatrixPresets;
/** The size a preset is applied at (the dialog's rule on its matrix). */
TSizedKernel MatrixPreset(int Index);

/** Kuwahara filter in place: for every pixel at least 2 from every edge and each of red, green
 *  and blue, four groups of six pixels of the 5 x 5 neighbourhood (A: rows y-2..y-1, columns
 *  x-2..x; B: rows y-2..y, columns x..x+1; C: rows y..y+2, columns x-1..x; D: rows y+1..y+2,
 *  columns x..x+2), read as they were before the call. The channel becomes the mean (sum / 6
 *  rounded, halves to even) of the group with the smallest variance, computed exactly in
 *  integers as 6 x sum of squares - sum^2, testing A, B, C, D in that order and taking a later
 *  group only when strictly smaller (the earlier group wins a tie). Alpha, the two-pixel border
 *  and a bitmap smaller than 5 x 5 stay. Signals the change when it filtered. */
void KuwaharaFilter(TBitmap32& Bitmap);

// --- matrix effect file ------------------------------------------------------------------

constexpr int MatrixEffectFileSize = 396;
constexpr int32_t MatrixEffectKind = 222221;
inline const QByteArray MatrixEffectSignature = QByteArrayLiteral("Norvale Matrix Effect File");

/** What a matrix effect file holds. */
struct TMatrixEffect {
    int32_t Divisor = 1;
    TMatrixWeights Weights{};
};

/** Signature "Norvale Matrix Effect File", kind 222221, version 1, an empty text, -9999 three
 *  times; every other byte 0. */
void InitMatrixEffectHeader(TImageFileHeader& Header);

/** The 396 bytes of the file. */
QByteArray WriteMatrixEffect(const TMatrixEffect& Effect);
/** Reads the file's bytes. They are taken only when they hold all 396 bytes and the kind number
 *  222221 at offset 72 (bytes after the 396th are not read); otherwise raises an Exception whose
 *  message names FileName ("Cannot open "<file>": <reason>"). */
TMatrixEffect ReadMatrixEffect(const QByteArray& Bytes, const QString& FileName);

/** Writes the file in one piece (temporary file, then rename), so a failed save leaves an old
 *  file whole; raises the file-creation error. */
void SaveMatrixEffectFile(const QString& FileName, const TMatrixEffect& Effect);
/** Reads the file; a missing or unreadable file raises the file-open error, anything that is
 *  not a whole matrix effect file the error of ReadMatrixEffect. Nothing the caller holds
 *  changes unless the file is read whole. */
TMatrixEffect LoadMatrixEffectFile(const QString& FileName);
