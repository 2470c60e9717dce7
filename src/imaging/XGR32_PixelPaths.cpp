/*
 * Maps pixels through a byte table, and filters them by convolution or by the Kuwahara rule of the
 * smallest-spread group. RunLookupTable splits the picture into bands of whole rows and lets the
 * drawing threads convert each band, in place or into another buffer, keeping alpha. The
 * ScalarPath forms walk the bitmap one pixel at a time. The two filters first copy the whole
 * picture, so every result reads only original neighbours. They leave a border as wide as half the
 * window untouched and keep each pixel's own alpha.
 */
#include "imaging/XGR32_PixelPaths.h"

#include "platform/gfx/DrawThreads.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int ChannelShifts[3] = {16, 8, 0}; // red, green, blue

int Channel(TColor32 c, int channel) { return int((c >> ChannelShifts[channel]) & 0xFFu); }

// Alpha comes from alphaFrom; each value must already be within 0..255, since it is shifted in
// without masking.
TColor32 WithChannels(TColor32 alphaFrom, const int (&value)[3])
{
    return (alphaFrom & 0xFF000000u) | (uint32_t(value[0]) << 16) | (uint32_t(value[1]) << 8) | uint32_t(value[2]);
}

} // namespace

void RunLookupTable(const TColor32* src, TColor32* dst, int64_t pixels, int rows, const TLookupTable& table)
{
    // Row width is derived from the total: 12 pixels over 3 rows gives 4. The max keeps zero rows
    // from dividing by zero.
    const int64_t width = pixels / std::max(rows, 1);
    ForEachDrawBand(0, rows, DrawBandCount(pixels, rows, true), [&](int, int first, int end) {
        const uint8_t* t = table.data();
        // A band of rows first up to end - 1 is the flat index range first * width to end * width;
        // with width 4, rows 1 to 2 are indices 4 to 11.
        for (int64_t i = first * width; i < end * width; ++i) {
            const TColor32 c = src[i];
            dst[i] = (c & 0xFF000000u) | (uint32_t(t[(c >> 16) & 0xFF]) << 16) | (uint32_t(t[(c >> 8) & 0xFF]) << 8)
                   | uint32_t(t[c & 0xFF]);
        }
    });
}

namespace ScalarPath {

void ApplyLookupTable(TBitmap32& Dest, const TBitmap32& Source, const TLookupTable& Table)
{
    for (int y = 0; y < Source.Height(); ++y)
        for (int x = 0; x < Source.Width(); ++x) {
            const TColor32 c = Source.Pixel(x, y);
            int value[3];
            for (int ch = 0; ch < 3; ++ch)
                value[ch] = Table[size_t(Channel(c, ch))];
            Dest.SetPixel(x, y, WithChannels(c, value));
        }
}

void ApplyConvolution(TBitmap32& Bitmap, const TKernelRecord& Kernel, int Size)
{
    // Only windows of 3, 5 or 7 are handled; other sizes, and pictures smaller than the window,
    // leave the bitmap unchanged.
    if (Size != 3 && Size != 5 && Size != 7)
        return;
    const int width = Bitmap.Width();
    const int height = Bitmap.Height();
    if (width < Size || height < Size)
        return;
    const int h = Size / 2;
    // Dividing by zero is undefined, so a zero divisor is read as 1 and the raw weighted sum is
    // used.
    const int64_t divisor = Kernel[KernelDivisorIndex] == 0 ? 1 : Kernel[KernelDivisorIndex];
    // Reads come from this copy because the pixels above and to the left of the current one have
    // already been overwritten.
    const std::vector<TColor32> copy(Bitmap.Bits(), Bitmap.Bits() + size_t(width) * size_t(height));
    for (int y = h; y < height - h; ++y)
        for (int x = h; x < width - h; ++x) {
            int64_t sum[3] = {0, 0, 0};
            for (int i = 0; i < Size; ++i)
                for (int j = 0; j < Size; ++j) {
                    // The kernel is stored row by row: the weight at window row i, column j is
                    // entry i * Size + j.
                    const int64_t weight = Kernel[size_t(i * Size + j)];
                    const TColor32 c = copy[size_t(y - h + i) * size_t(width) + size_t(x - h + j)];
                    for (int ch = 0; ch < 3; ++ch)
                        sum[ch] += weight * Channel(c, ch);
                }
            int value[3];
            for (int ch = 0; ch < 3; ++ch)
                value[ch] = int(std::clamp<int64_t>(sum[ch] / divisor, 0, 255)); // truncates toward zero
            Bitmap.SetPixel(x, y, WithChannels(Bitmap.Pixel(x, y), value));
        }
}

namespace {

// Each group is a block of Rows by Columns placed relative to the pixel. All four hold 6 pixels (2
// by 3 or 3 by 2), which MeanOfSix and the spread formula rely on.
struct TGroupShape {
    int Top, Rows, Left, Columns; // offsets from the pixel
};
// A, B, C, D in the order they are tested.
constexpr TGroupShape KuwaharaGroups[4] = {{-2, 2, -2, 3}, {-2, 3, 0, 2}, {0, 3, -1, 2}, {1, 2, 0, 3}};

// sum / 6 rounded, halves to the even neighbour.
int MeanOfSix(int sum)
{
    // Sums are never negative here. A sum of 15 (2.5) gives 2, 21 (3.5) gives 4, and 16 gives 3
    // because a remainder of 4 is above half.
    const int q = sum / 6, r = sum % 6;
    return q + (r > 3 || (r == 3 && (q & 1)) ? 1 : 0);
}

} // namespace

void KuwaharaFilter(TBitmap32& Bitmap)
{
    const int width = Bitmap.Width();
    const int height = Bitmap.Height();
    if (width < 5 || height < 5)
        return;
    const std::vector<TColor32> copy(Bitmap.Bits(), Bitmap.Bits() + size_t(width) * size_t(height));
    for (int y = 2; y < height - 2; ++y)
        for (int x = 2; x < width - 2; ++x) {
            int value[3];
            // Each channel picks its own group, so red and blue may come from different
            // neighbourhoods.
            for (int ch = 0; ch < 3; ++ch) {
                // A best of -1 marks that no group has been tried yet. The strict < below keeps
                // the earliest of tied groups, so A wins over B, B over C, and C over D.
                int64_t best = -1;
                for (const TGroupShape& g : KuwaharaGroups) {
                    int sum = 0, squares = 0;
                    for (int r = 0; r < g.Rows; ++r)
                        for (int c = 0; c < g.Columns; ++c) {
                            const int v = Channel(copy[size_t(y + g.Top + r) * size_t(width) + size_t(x + g.Left + c)], ch);
                            sum += v;
                            // The largest value is 6 x 255 x 255 = 390150, which fits in an int.
                            squares += v * v;
                        }
                    // 6 x (6 - 1) x the sample variance, exact: equal deviations are true ties.
                    const int64_t spread = 6 * int64_t(squares) - int64_t(sum) * sum;
                    if (best < 0 || spread < best) {
                        best = spread;
                        value[ch] = MeanOfSix(sum);
                    }
                }
            }
            Bitmap.SetPixel(x, y, WithChannels(Bitmap.Pixel(x, y), value));
        }
}

} // namespace ScalarPath
