#pragma once
// Colours in every model, worked out apart from the code with exact fractions (HSL, HSV) and
// the formulas in double precision (CIE): primaries, secondaries, black, white, greys and a
// dozen mixed colours.

#include <array>

struct TColourRow {
    int R, G, B;
    std::array<int, 3> HslInitial; // ranges 239, 240, 240
    std::array<int, 3> HslPicker;  // ranges 360, 255, 255
    std::array<int, 3> HsvInteger; // RGBTripleToHSV
    std::array<int, 3> HsvFloat;   // RGBToHSV
    std::array<double, 3> Xyz;
    std::array<double, 3> Lab;
    std::array<double, 2> ChH;     // C and H of LCh
};

inline const TColourRow ColourTable[] = {
#include "ColourTable.inc"
};
