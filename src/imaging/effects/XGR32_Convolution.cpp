/*
 * Keeps the 28 matrix effects as 7 x 7 kernel records, sizes any matrix by its outermost non-zero
 * ring, and runs convolution and the Kuwahara filter through BestEffectKernels() on bitmaps large
 * enough for the kernel. The matrix effect file is the image header record filled by
 * InitMatrixEffectHeader, then the divisor and the 49 weights as int32. WriteMatrixEffect and
 * ReadMatrixEffect use the same field order, and the save and load wrappers add the atomic write
 * and a size cap on reading.
 */
#include "imaging/effects/XGR32_Convolution.h"

#include "imaging/effects/XGR32_PixelPaths.h"
#include "platform/core/Exceptions.h"
#include "platform/core/InputText.h"
#include "platform/core/Paths.h"
#include "platform/core/Streams.h"

#include <initializer_list>

namespace {

// A preset as its table gives it: the smallest centred block holding its non-zero weights, row
// by row, and its divisor. It becomes a 7 x 7 record with zeros around the block.
constexpr TKernelRecord Preset(int block, std::initializer_list<int32_t> weights, int32_t divisor)
{
    // Zero-initialised, so every cell outside the block and every unused element stays 0.
    TKernelRecord record{};
    // The block's top-left row and column: a 3 block starts at 2, a 5 block at 1, a 7 block at 0.
    const int offset = (7 - block) / 2;
    int i = 0;
    for (int32_t weight : weights) {
        // i / block is the row inside the block and i % block the column. For a 3 block, weight 4
        // lands at row 3, column 3, element 24, the centre.
        record[size_t((offset + i / block) * 7 + offset + i % block)] = weight;
        ++i;
    }
    // The divisor sits at element 49 whatever the block size.
    record[KernelDivisorIndex] = divisor;
    return record;
}

// The ring a matrix cell lies on: 3 for the outer ring, 2 the second, 1 the inner, 0 the centre.
constexpr int Ring(int row, int column)
{
    // Distance from the centre cell (3, 3) along rows and columns; the larger one is the ring. Row
    // 1, column 4 gives 2 and 1, so ring 2.
    const int dr = row < 3 ? 3 - row : row - 3;
    const int dc = column < 3 ? 3 - column : column - 3;
    return dr > dc ? dr : dc;
}

} // namespace

const std::array<const char*, MatrixPresetCount> MatrixPresetNames{
    "No Filtering",          "Emboss Color",       "Emboss Light",  "Emboss Medium",   "Emboss Dark",
    "Edge Enhance",          "Blur Bartlett",      "Blur Gaussian", "Average",         "Blur",
    "Blur Softly",           "Blur More",          "Prewitt",       "Trace contour",   "Sharpen",
    "Sharpen more",          "Sharpen less",       "Unsharp mask",  "Edges Strong",    "Edges Weak",
    "Etch",                  "Laplacian horz./vert.", "Laplacian omnidir.", "Sharpen directional", "Sobel pass",
    "Glow",                  "Waggle",             "Pattern"};

// clang-format off
const std::array<TKernelRecord, MatrixPresetCount> MatrixPresets{
    Preset(3, {0, 0, 0, 0, 1, 0, 0, 0, 0}, 1),                  // No Filtering
    Preset(3, {-1, -1, -1, 0, 1, 0, 1, 1, 1}, 1),               // Emboss Color
    Preset(3, {0, -1, 0, 0, 0, 0, 0, 1, 0}, 1),                 // Emboss Light
    Preset(3, {-1, -2, -1, 0, 0, 0, 1, 2, 1}, 1),               // Emboss Medium
    Preset(3, {-1, -2, -1, 0, 0, 0, 1, 2, 1}, 1),               // Emboss Dark
    Preset(3, {-1, -2, -1, -2, 16, -2, -1, -2, -1}, 4),         // Edge Enhance
    Preset(7, {1, 2, 3, 4, 3, 2, 1,
               2, 4, 6, 8, 6, 4, 2,
               3, 6, 9, 12, 9, 6, 3,
               4, 8, 12, 16, 12, 8, 4,
               3, 6, 9, 12, 9, 6, 3,
               2, 4, 6, 8, 6, 4, 2,
               1, 2, 3, 4, 3, 2, 1}, 256),                      // Blur Bartlett
    Preset(7, {1, 4, 8, 10, 8, 4, 1,
               4, 12, 25, 29, 25, 12, 4,
               8, 25, 49, 58, 49, 25, 8,
               10, 29, 58, 67, 58, 29, 10,
               8, 25, 49, 58, 49, 25, 8,
               4, 12, 25, 29, 25, 12, 4,
               1, 4, 8, 10, 8, 4, 1}, 999),                     // Blur Gaussian
    Preset(3, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9),                  // Average
    Preset(3, {1, 2, 1, 2, 4, 2, 1, 2, 1}, 16),                 // Blur
    Preset(3, {1, 3, 1, 3, 16, 3, 1, 3, 1}, 1),                 // Blur Softly
    Preset(5, {0, 1, 2, 1, 0,
               1, 4, 6, 4, 1,
               2, 6, 8, 6, 2,
               1, 4, 6, 4, 1,
               0, 1, 2, 1, 0}, 64),                             // Blur More
    Preset(3, {1, 1, 1, 1, -2, 1, -1, -1, -1}, 1),              // Prewitt
    Preset(3, {-6, -2, -6, -1, 32, -1, -6, -2, -6}, 1),         // Trace contour
    Preset(3, {-1, -1, -1, -1, 16, -1, -1, -1, -1}, 8),         // Sharpen
    Preset(3, {-1, -1, -1, -1, 12, -1, -1, -1, -1}, 4),         // Sharpen more
    Preset(3, {-1, -1, -1, -1, 24, -1, -1, -1, -1}, 16),        // Sharpen less
    Preset(3, {-1, -2, -1, -2, 16, -2, -1, -2, -1}, 4),         // Unsharp mask
    Preset(3, {1, 3, 1, 3, -16, 3, 1, 3, 1}, 1),                // Edges Strong
    Preset(3, {0, 1, 0, 1, -4, 1, 0, 1, 0}, 1),                 // Edges Weak
    Preset(3, {-6, 2, -6, -1, 32, -1, -6, -2, -6}, 1),          // Etch
    Preset(3, {0, -1, 0, -1, 4, -1, 0, -1, 0}, 1),              // Laplacian horz./vert.
    Preset(3, {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1),          // Laplacian omnidir.
    Preset(3, {-3, -3, -3, 0, 16, 0, 1, 1, 1}, 10),             // Sharpen directional
    Preset(3, {1, 2, 1, 0, 0, 0, -1, -2, -1}, 1),               // Sobel pass
    Preset(5, {1, 2, 2, 2, 1,
               2, 0, 0, 0, 2,
               2, 0, -20, 0, 2,
               2, 0, 0, 0, 2,
               1, 2, 2, 2, 1}, 8),                              // Glow
    Preset(7, {0, 1, 0, 0, 0, 0, 0,
               0, 0, 0, 0, 0, 0, 1,
               0, 0, 0, 0, 0, 0, 0,
               0, 0, 0, 0, 0, 0, 0,
               0, 0, 0, 0, 0, 0, 0,
               0, 0, 0, 0, 0, 0, 0,
               0, 0, 1, 0, 0, 0, 0}, 3),                        // Waggle
    Preset(5, {0, -4, -9, -4, 0,
               -4, -24, -1, -24, -4,
               -9, -1, 168, -1, -9,
               -4, -24, -1, -24, -4,
               0, -4, -9, -4, 0}, 1),                           // Pattern
};
// clang-format on

TSizedKernel KernelFromMatrix(const TMatrixWeights& Weights, int32_t Divisor)
{
    // Starts at 1, so an all-zero matrix or one with only a centre weight still gives size 3.
    int outermost = 1;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            if (Weights[size_t(7 * r + c)] != 0)
                outermost = std::max(outermost, Ring(r, c));
    TSizedKernel sized;
    // Ring 1 gives 3, ring 2 gives 5, ring 3 gives 7.
    sized.Size = 2 * outermost + 1;
    // The first row and column of the 7 x 7 matrix that the block takes: ring 1 starts at 2, ring
    // 3 at 0.
    const int first = 3 - outermost;
    for (int r = 0; r < sized.Size; ++r)
        for (int c = 0; c < sized.Size; ++c)
            sized.Kernel[size_t(r * sized.Size + c)] = Weights[size_t(7 * (first + r) + first + c)];
    sized.Kernel[KernelDivisorIndex] = Divisor;
    return sized;
}

TSizedKernel MatrixPreset(int Index)
{
    // at() throws std::out_of_range for an index outside 0..27 instead of reading past the table.
    const TKernelRecord& record = MatrixPresets.at(size_t(Index));
    TMatrixWeights weights{};
    // Copies only the 49 weights; the divisor is handed over separately.
    std::copy_n(record.begin(), weights.size(), weights.begin());
    // Presets are stored as 7 x 7 records but are applied at their real size. Blur More's non-zero
    // second ring gives 5, and Waggle's weight in row 0 gives 7.
    return KernelFromMatrix(weights, record[KernelDivisorIndex]);
}

void ApplyConvolution(TBitmap32& Bitmap, const TKernelRecord& Kernel, int Size)
{
    // Returns before any change, so a wrong size or a small bitmap neither filters nor signals a
    // change.
    if ((Size != 3 && Size != 5 && Size != 7) || Bitmap.Width() < Size || Bitmap.Height() < Size)
        return;
    ConvolveWith(BestEffectKernels(), Bitmap, Kernel, Size);
    // Signalled only after a filter actually ran.
    Bitmap.Changed();
}

void KuwaharaFilter(TBitmap32& Bitmap)
{
    // The four six-pixel groups reach two pixels from the centre, so a bitmap needs at least 5 x
    // 5.
    if (Bitmap.Width() < 5 || Bitmap.Height() < 5)
        return;
    KuwaharaWith(BestEffectKernels(), Bitmap);
    Bitmap.Changed();
}

// --- matrix effect file --------------------------------------------------------------------

void InitMatrixEffectHeader(TImageFileHeader& Header)
{
    // Fills the header with the matrix effect signature and kind; ReadMatrixEffect checks the
    // kind.
    InitImageFileHeader(Header, MatrixEffectSignature, MatrixEffectKind);
}

QByteArray WriteMatrixEffect(const TMatrixEffect& Effect)
{
    TImageFileHeader header;
    InitMatrixEffectHeader(header);
    TMemoryStream stream;
    WriteImageFileHeader(header, stream);
    // Divisor first, then the 49 weights in row order; ReadMatrixEffect reads them in this same
    // order.
    stream.WriteI32(Effect.Divisor);
    for (int32_t weight : Effect.Weights)
        stream.WriteI32(weight);
    return stream.Data();
}

TMatrixEffect ReadMatrixEffect(const QByteArray& Bytes, const QString& FileName)
{
    // The whole record or nothing: a short file would otherwise leave a half-read matrix.
    if (Bytes.size() < MatrixEffectFileSize)
        throw Exception(CannotOpenText(FileName, QStringLiteral("The file holds %1 bytes; a matrix effect file holds %2.")
                                                     .arg(Bytes.size())
                                                     .arg(MatrixEffectFileSize)));
    // Only the first 396 bytes go into the stream, so trailing bytes are ignored.
    TMemoryStream stream(Bytes.left(MatrixEffectFileSize));
    TImageFileHeader header;
    InitMatrixEffectHeader(header);
    ReadImageFileHeader(stream, header);
    // Only the kind number is compared; the signature text is not checked.
    if (header.Kind != MatrixEffectKind)
        throw Exception(CannotOpenText(FileName, QStringLiteral("The file is not a matrix effect file.")));
    TMatrixEffect effect;
    effect.Divisor = stream.ReadI32();
    for (int32_t& weight : effect.Weights)
        weight = stream.ReadI32();
    return effect;
}

void SaveMatrixEffectFile(const QString& FileName, const TMatrixEffect& Effect)
{
    // Builds all the bytes first and then writes them in one piece, so an exception from
    // WriteMatrixEffect leaves the file untouched.
    WriteFileAtomically(FileName, WriteMatrixEffect(Effect));
}

TMatrixEffect LoadMatrixEffectFile(const QString& FileName)
{
    // A matrix effect file is 396 bytes; a much larger file is refused before it is read.
    constexpr qint64 MostBytesRead = 1 << 20;
    // The cap is 1 << 20 = 1,048,576 bytes, well above the 396 a file needs.
    return ReadMatrixEffect(ReadWholeFile(FileName, MostBytesRead), FileName);
}
