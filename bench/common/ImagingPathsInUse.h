#pragma once
// PathsInUse for the programs that link the imaging library: the platform's spans and the
// effects' tables (the lookup table's AVX-512 VBMI form where the processor has it).

#include "common/PathsInUse.h"
#include "imaging/effects/XGR32_ColorShifts.h"
#include "imaging/effects/XGR32_EffectKernels.h"
#include "imaging/effects/XGR32_EffectSpans.h"

inline std::string ImagingPathsInUse()
{
    return GfxPathsInUse() + ", effect kernels " + BestEffectKernels().Name + ", effect spans "
        + ActiveEffectSpans().Name + ", colour shifts " + ActiveColorShiftKernels().Name;
}
