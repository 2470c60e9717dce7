#include "imaging/effects/XGR32_PixelPaths.h"

#include "imaging/effects/XGR32_RowWindow.h"
#include "platform/gfx/DrawThreads.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr int ChannelShifts[3] = {16, 8, 0}; // red, green, blue

int Channel(TColor32 c, int channel) { return int((c >> ChannelShifts[channel]) & 0xFFu); }

TColor32 WithChannels(TColor32 alphaFrom, const int (&value)[3])
{
    return (alphaFrom & 0xFF000000u) | (uint32_t(value[0]) << 16) | (uint32_t(value[1]) << 8) | uint32_t(value[2]);
}

} // namespace

void RunLookupTable(const TColor32* src, TColor32* dst, int64_t pixels, int rows, const TLookupTable& table,
                    const TEffectKernels& kernels)
{
    const int64_t width = pixels / std::max(rows, 1);
    ForEachDrawBand(0, rows, DrawBandCount(pixels, rows, true), [&](int, int first, int end) {
        kernels.LookupSpan(src + first * width, dst + first * width, (end - first) * width, table.data());
    });
}

// --- convolution ---------------------------------------------------------------------------

TConvolutionPlan PlanConvolution(const TKernelRecord& Kernel, int Size)
{
    TConvolutionPlan plan;
    int64_t divisor = Kernel[KernelDivisorIndex] == 0 ? 1 : Kernel[KernelDivisorIndex];
    // trunc (s / -d) = trunc (-s / d): the sign goes onto the weights, the divisor is positive.
    const int64_t sign = divisor < 0 ? -1 : 1;
    divisor *= sign;
    int64_t positive = 0, negative = 0;
    for (int i = 0; i < Size * Size; ++i) {
        const int64_t w = sign * Kernel[size_t(i)];
        plan.Weights[size_t(i)] = w;
        (w > 0 ? positive : negative) += 255 * (w > 0 ? w : -w);
    }
    plan.Divisor = divisor;
    plan.WeightsFit16 = std::all_of(plan.Weights.begin(), plan.Weights.end(),
                                    [](int64_t w) { return w >= INT16_MIN && w <= INT16_MAX; });
    // Every partial sum lies within -negative .. positive, whatever the order of the terms.
    plan.LaneBits = positive <= INT16_MAX && negative <= -int64_t(INT16_MIN) ? 16
                  : positive <= INT32_MAX && negative <= -int64_t(INT32_MIN) ? 32
                                                                              : 64;
    // A sum below 0 gives 0 and one of 256 x divisor or more gives 255 after clamping, so only
    // 0 .. Limit is divided.
    plan.Limit = std::min(positive, 256 * divisor - 1);
    // The least shift s with m = ceil (2^s / d) exact on 0..Limit: for n = q d + r (r < d) and
    // e = m d - 2^s (0 <= e < d), n m / 2^s = q + (r + n e / 2^s) / d, whose floor is q when
    // n e < 2^s; Limit x e < 2^s makes that so for every n. 32-bit sums have Limit < 2^31, so
    // s = 31 + ceil (log2 d) <= 62 always serves, with m < 2^32. The 64-bit sums divide plainly.
    if (plan.LaneBits <= 32) {
        const auto limit = uint64_t(plan.Limit);
        const auto d = uint64_t(divisor);
        for (int s = 0; s <= 62; ++s) {
            const uint64_t power = uint64_t(1) << s;
            const uint64_t m = (power + d - 1) / d;
            if (limit * (m * d - power) < power) {
                plan.Multiplier = m;
                plan.Shift = s;
                break;
            }
        }
        plan.Wide = plan.Shift >= 32 || limit * plan.Multiplier > UINT32_MAX;
    }
    return plan;
}

namespace {

// The rare kernel whose sums need 64 bits, row by row on 32-bit planes.
void ConvolveRowIn64Bits(const TConvolutionPlan& plan, int size, const int32_t* const* window, int stride,
                         TColor32* out, int count)
{
    for (int x = 0; x < count; ++x) {
        int value[3];
        for (int c = 0; c < 3; ++c) {
            int64_t sum = 0;
            for (int i = 0; i < size; ++i)
                for (int j = 0; j < size; ++j)
                    sum += plan.Weights[size_t(i * size + j)] * window[i][c * stride + x + j];
            value[c] = int(std::clamp<int64_t>(sum / plan.Divisor, 0, 255));
        }
        out[x + size / 2] = WithChannels(out[x + size / 2], value);
    }
}

constexpr int PlaneAlignment = 32; // lanes

int PlaneStride(int width) { return (width + PlaneAlignment - 1) / PlaneAlignment * PlaneAlignment; }

} // namespace

void ConvolveWith(const TEffectKernels& kernels, TBitmap32& Bitmap, const TKernelRecord& Kernel, int Size)
{
    if ((Size != 3 && Size != 5 && Size != 7) || Bitmap.Width() < Size || Bitmap.Height() < Size)
        return;
    const TConvolutionPlan plan = PlanConvolution(Kernel, Size);
    const int width = Bitmap.Width();
    const int stride = PlaneStride(width);
    const int count = width - 2 * (Size / 2);
    std::array<int32_t, 49> weights{};
    for (int i = 0; i < Size * Size; ++i)
        weights[size_t(i)] = int32_t(plan.Weights[size_t(i)]); // 16 or 32-bit lanes: they fit

    // The lanes' planes and the row loop the plan asks for; none for 64-bit sums.
    std::function<void(const TColor32*, uint8_t*)> prepare;
    size_t laneBytes = 4;
    TConvolutionRowKernel row = nullptr;
    const int sizeIndex = Size / 2 - 1, division = plan.Wide ? 1 : 0;
    if (plan.LaneBits == 16) {
        prepare = [&](const TColor32* src, uint8_t* data) { kernels.Planes16(src, reinterpret_cast<uint16_t*>(data), width, stride); };
        laneBytes = 2;
        row = kernels.Convolve16.Row[sizeIndex][division];
    } else if (plan.LaneBits == 32 && kernels.Pairs && plan.WeightsFit16) {
        prepare = [&](const TColor32* src, uint8_t* data) { kernels.Pairs(src, reinterpret_cast<uint32_t*>(data), width, stride); };
        row = kernels.ConvolvePairs.Row[sizeIndex][division];
    } else {
        prepare = [&](const TColor32* src, uint8_t* data) { kernels.Planes32(src, reinterpret_cast<int32_t*>(data), width, stride); };
        if (plan.LaneBits == 32)
            row = kernels.Convolve32.Row[sizeIndex][division];
    }
    RunRowWindow(Bitmap, Size / 2, size_t(3 * stride) * laneBytes, 0, prepare,
                 [&](const uint8_t* const* window, TColor32* out, uint8_t*) {
                     if (row)
                         row({reinterpret_cast<const void* const*>(window), out, count, stride, weights.data(),
                              int32_t(plan.Limit), plan.Multiplier, plan.Shift});
                     else
                         ConvolveRowIn64Bits(plan, Size, reinterpret_cast<const int32_t* const*>(window), stride, out, count);
                 });
}

void KuwaharaWith(const TEffectKernels& kernels, TBitmap32& Bitmap)
{
    if (Bitmap.Width() < 5 || Bitmap.Height() < 5)
        return;
    const int width = Bitmap.Width();
    const int stride = PlaneStride(width);
    RunRowWindow(
        Bitmap, 2, size_t(6 * stride) * 4, size_t(9 * stride) * 4,
        [&](const TColor32* src, uint8_t* data) { kernels.KuwaharaPlanes(src, reinterpret_cast<int32_t*>(data), width, stride); },
        [&](const uint8_t* const* window, TColor32* out, uint8_t* scratch) {
            kernels.KuwaharaRow({reinterpret_cast<const int32_t* const*>(window), out, reinterpret_cast<int32_t*>(scratch),
                                 width - 4, stride});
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
    if (Size != 3 && Size != 5 && Size != 7)
        return;
    const int width = Bitmap.Width();
    const int height = Bitmap.Height();
    if (width < Size || height < Size)
        return;
    const int h = Size / 2;
    const int64_t divisor = Kernel[KernelDivisorIndex] == 0 ? 1 : Kernel[KernelDivisorIndex];
    const std::vector<TColor32> copy(Bitmap.Bits(), Bitmap.Bits() + size_t(width) * size_t(height));
    for (int y = h; y < height - h; ++y)
        for (int x = h; x < width - h; ++x) {
            int64_t sum[3] = {0, 0, 0};
            for (int i = 0; i < Size; ++i)
                for (int j = 0; j < Size; ++j) {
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

struct TGroupShape {
    int Top, Rows, Left, Columns; // offsets from the pixel
};
// A, B, C, D in the order they are tested.
constexpr TGroupShape KuwaharaGroups[4] = {{-2, 2, -2, 3}, {-2, 3, 0, 2}, {0, 3, -1, 2}, {1, 2, 0, 3}};

// sum / 6 rounded, halves to the even neighbour.
int MeanOfSix(int sum)
{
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
            for (int ch = 0; ch < 3; ++ch) {
                int64_t best = -1;
                for (const TGroupShape& g : KuwaharaGroups) {
                    int sum = 0, squares = 0;
                    for (int r = 0; r < g.Rows; ++r)
                        for (int c = 0; c < g.Columns; ++c) {
                            const int v = Channel(copy[size_t(y + g.Top + r) * size_t(width) + size_t(x + g.Left + c)], ch);
                            sum += v;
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
