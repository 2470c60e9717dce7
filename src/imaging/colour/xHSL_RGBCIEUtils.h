#pragma once
// CIE XYZ (sRGB curve and matrix), L*a*b* (reference white 96.422, 100, 82.521) and LCh of a
// colour value. The matrix's own white (95.05, 100, 108.9) differs from the reference white,
// so white has a* about -2.38 and b* about -19.37: the hint shows what these formulas give.

#include "platform/core/Colors.h"

void RGBToXYZ(TColor c, double& X, double& Y, double& Z);
/** L* clamped into 0..100, a* and b* into -128..127. */
void XYZToLab(double X, double Y, double Z, double& L, double& A, double& B);
void RGBToLab(TColor c, double& L, double& A, double& B);
/** H in degrees in (0, 360]: b* = 0 with a* >= 0 gives 360. */
void RGBToLCh(TColor c, double& L, double& C, double& H);

double GetCIEXValue(TColor c);
double GetCIEYValue(TColor c);
double GetCIEZValue(TColor c);
double GetCIELValue(TColor c);
double GetCIEAValue(TColor c);
double GetCIEBValue(TColor c);
double GetCIECValue(TColor c);
double GetCIEHValue(TColor c);
