#pragma once
// The HSL ranges are program-wide state that a square picker switches: tests that depend on
// them set them and put the previous ones back.

#include "imaging/colour/xHSL_RGBHSLUtils.h"

class THslRangesScope {
public:
    THslRangesScope(int hue, int sat, int lum) : FHue(MaxHue), FSat(MaxSat), FLum(MaxLum)
    {
        MaxHue = hue;
        MaxSat = sat;
        MaxLum = lum;
    }
    ~THslRangesScope()
    {
        MaxHue = FHue;
        MaxSat = FSat;
        MaxLum = FLum;
    }
    THslRangesScope(const THslRangesScope&) = delete;
    THslRangesScope& operator=(const THslRangesScope&) = delete;

private:
    int FHue, FSat, FLum;
};
