#include "kernel/IDEFormPlacement.h"

#include "platform/core/Rounding.h"

#include <algorithm>
#include <cstdint>

namespace {
int Centred(int screenExtent, int windowExtent)
{
    return int(Round(screenExtent / 2.0 - windowExtent / 2.0));
}

// The length of [start, start + length) that lies within [areaStart, areaStart + areaLength).
int64_t Overlap(int64_t start, int64_t length, int64_t areaStart, int64_t areaLength)
{
    return std::max<int64_t>(0, std::min(start + length, areaStart + areaLength) - std::max(start, areaStart));
}

// The least move along one axis that puts [start, start + length) inside the area, its start
// kept inside when it is longer than the area.
int Clamped(int start, int length, int areaStart, int areaLength)
{
    const int64_t last = int64_t(areaStart) + areaLength - length;
    return int(std::max<int64_t>(areaStart, std::min<int64_t>(start, last)));
}
}

TFormRect CutStoredSize(TFormRect r, TFormRect area, int titleHeight)
{
    const int mostW = std::clamp(area.W, 1, MaxWindowSide);
    const int mostH = std::clamp(area.H - std::max(titleHeight, 0), 1, MaxWindowSide);
    r.W = std::min(r.W, mostW);
    r.H = std::min(r.H, mostH);
    return r;
}

TFormRect PlaceIDEForm(TFormRect r, int currentWidth, int currentHeight, int screenWidth, int screenHeight)
{
    if (r.W < 1 || r.H < 1) {
        r.W = currentWidth;
        r.H = currentHeight;
        r.X = Centred(screenWidth, r.W);
        r.Y = Centred(screenHeight, r.H);
    }
    // Off-screen to the right or below: centred with the size just settled.
    if (r.X > screenWidth - 50)
        r.X = Centred(screenWidth, r.W);
    if (r.Y > screenHeight - 60)
        r.Y = Centred(screenHeight, r.H);
    // Off-screen to the left or above: centred with the window's current size, as kept.
    if (r.X < 0)
        r.X = Centred(screenWidth, currentWidth);
    if (r.Y < 0)
        r.Y = Centred(screenHeight, currentHeight);
    return r;
}

TFormRect KeepOnWorkArea(TFormRect r, TFormRect area, int titleHeight)
{
    if (r.W < 1 || r.H < 1 || area.W < 1 || area.H < 1)
        return r;
    const bool fits = r.W <= area.W && r.H <= area.H;
    if (!fits) {
        const int64_t title = std::clamp(titleHeight, 1, r.H);
        // Across, the quarter rule keeps at least three quarters of the title bar on the area.
        const bool titleOnArea = Overlap(r.Y, title, area.Y, area.H) == title && Overlap(r.X, r.W, area.X, area.W) > 0;
        // At most a quarter off, as whole - shown <= whole / 4 in whole numbers: no product
        // beyond the two sides' own, so no size can overflow it.
        const int64_t whole = int64_t(r.W) * r.H;
        const int64_t shown = Overlap(r.X, r.W, area.X, area.W) * Overlap(r.Y, r.H, area.Y, area.H);
        if (titleOnArea && whole - shown <= whole / 4)
            return r;
    }
    r.X = Clamped(r.X, r.W, area.X, area.W);
    r.Y = Clamped(r.Y, r.H, area.Y, area.H);
    return r;
}

TFormRect CentreOnWorkArea(int width, int height, TFormRect area)
{
    TFormRect r{0, 0, std::min(width, area.W), std::min(height, area.H)};
    r.X = area.X + Centred(area.W, r.W);
    r.Y = area.Y + Centred(area.H, r.H);
    return r;
}
