// A program that ends while drawings run on other threads: three threads draw without end
// (blending, stretching, a convolution, a colour shift and a blur, each large enough for the
// drawing threads), and once each has finished a round the main thread returns from main. The
// drawings under way go on through the program's exit, reading the kernel tables of every
// instruction set as they do; a table freed by the exit is read after it was freed.
#include "imaging/effects/XGR32_ColorShifts.h"
#include "imaging/effects/XGR32_Convolution.h"
#include "imaging/effects/XGR32_Effects.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Resamplers.h"

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

constexpr int kThreads = 3;
constexpr int kSide = 600; // above the pixels a drawing needs to go to the drawing threads
std::atomic<int> RoundsDone{0};

void Picture(TBitmap32& b, TColor32 colour)
{
    b.SetSize(kSide, kSide, colour);
    b.FillRect(kSide / 4, kSide / 4, kSide / 2, kSide / 2, 0x80FF8040);
}

[[noreturn]] void DrawForever(int seed)
{
    TBitmap32 source, target;
    Picture(source, 0x7F204060u + uint32_t(seed));
    Picture(target, 0xFF808080u);
    source.SetDrawMode(TDrawMode::dmBlend);
    TKernelRecord blur{};
    blur.fill(1);
    for (bool counted = false;; counted = true) {
        source.DrawTo(target, 3, 5);
        StretchDraw(source, target, QRect(0, 0, kSide - 7, kSide + 11));
        ApplyConvolution(target, blur, 3);
        AdjustRGBChannels(target, 3, -2, 1);
        ApplyStandardEffect(target, 4, 2, 0, 0); // "Split Blur"
        if (!counted)
            RoundsDone.fetch_add(1);
    }
}

} // namespace

int main()
{
    for (int i = 0; i < kThreads; ++i)
        std::thread(DrawForever, i).detach();
    while (RoundsDone.load() < kThreads)
        std::this_thread::yield();
    std::puts("drawing");
    std::fflush(stdout);
    return 0;
}
