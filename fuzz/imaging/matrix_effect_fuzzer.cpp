// Fuzz harness of the matrix effect file (*.IMtx): read, then the weights and divisor it holds
// turned into a kernel by the dialog's rule and applied to a small picture, so that whatever
// numbers a file hands the convolution are run as well as parsed.
#include "fuzz/FuzzHarness.h"
#include "imaging/effects/XGR32_Convolution.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunFuzzInput(data, size, [](const QByteArray& bytes) {
        const TMatrixEffect effect = ReadMatrixEffect(bytes, QStringLiteral("fuzz.IMtx"));
        const TSizedKernel kernel = KernelFromMatrix(effect.Weights, effect.Divisor);
        TBitmap32 picture(11, 9);
        for (int i = 0; i < 11 * 9; ++i)
            picture.Bits()[i] = TColor32(0x9E3779B9u * uint32_t(i + 1));
        ApplyConvolution(picture, kernel.Kernel, kernel.Size);
    });
}
