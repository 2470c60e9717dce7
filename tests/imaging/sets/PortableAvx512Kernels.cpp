// The effect kernels written by hand with AVX-512 intrinsics, compiled on SIMDe's portable forms
// of the same intrinsics for the processor's baseline, so that every machine runs them and the
// tests hold them to the plain forms (see ../CMakeLists.txt).

#include "imaging/sets/SetsUnderTest.h"

// Only the intrinsics the routines use: the whole of SIMDe's AVX-512 takes minutes to compile.
#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx512/add.h>
#include <simde/x86/avx512/and.h>
#include <simde/x86/avx512/blend.h>
#include <simde/x86/avx512/loadu.h>
#include <simde/x86/avx512/madd.h>
#include <simde/x86/avx512/max.h>
#include <simde/x86/avx512/min.h>
#include <simde/x86/avx512/mov_mask.h>
#include <simde/x86/avx512/mul.h>
#include <simde/x86/avx512/mullo.h>
#include <simde/x86/avx512/or.h>
#include <simde/x86/avx512/permutex2var.h>
#include <simde/x86/avx512/set1.h>
#include <simde/x86/avx512/setzero.h>
#include <simde/x86/avx512/slli.h>
#include <simde/x86/avx512/srl.h>
#include <simde/x86/avx512/srli.h>
#include <simde/x86/avx512/storeu.h>

#include <cstring>

// SIMDe names the vectors by their native names, but not the masks.
typedef simde__mmask16 __mmask16;
typedef simde__mmask64 __mmask64;

namespace {

// SIMDe 0.7 has no masked loads and stores of 32-bit lanes. These touch only the lanes the mask
// selects, as the processor does (it neither reads nor faults on the others), so that
// AddressSanitizer sees exactly the memory the routines reach.
simde__m512i MaskedLoad32(simde__mmask16 lanes, const void* from)
{
    simde__m512i_private v{};
    for (int i = 0; i < 16; ++i)
        if (lanes >> i & 1)
            std::memcpy(&v.i32[i], static_cast<const char*>(from) + 4 * i, 4);
    return simde__m512i_from_private(v);
}

void MaskedStore32(void* to, simde__mmask16 lanes, simde__m512i value)
{
    const simde__m512i_private v = simde__m512i_to_private(value);
    for (int i = 0; i < 16; ++i)
        if (lanes >> i & 1)
            std::memcpy(static_cast<char*>(to) + 4 * i, &v.i32[i], 4);
}

} // namespace

#define _mm512_maskz_loadu_epi32(lanes, from) MaskedLoad32(lanes, from)
#define _mm512_mask_storeu_epi32(to, lanes, value) MaskedStore32(to, lanes, value)
// SIMDe 0.7's native name of this one takes the arguments of its masked form.
#undef _mm512_madd_epi16
#define _mm512_madd_epi16(a, b) simde_mm512_madd_epi16(a, b)

#define VELMORAN_AVX512_ROUTINE
#define VELMORAN_AVX512VBMI_ROUTINE
#include "imaging/effects/XGR32_EffectKernelsAvx512.h"

const TEffectKernels& PortableAvx512EffectKernels()
{
    static const TEffectKernels set = [] {
        TEffectKernels k = SupportedEffectKernels()[0];
        k.Name = "portable avx512";
        k.LookupSpan = &LookupSpanAvx512Vbmi;
        k.Pairs = &PairsAvx512;
        k.ConvolvePairs = ConvolvePairsAvx512Kernels();
        return k;
    }();
    return set;
}
