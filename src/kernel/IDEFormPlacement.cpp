#include "kernel/IDEFormPlacement.h"

#include "platform/core/Rounding.h"

namespace {
int Centred(int screenExtent, int windowExtent)
{
    return int(Round(screenExtent / 2.0 - windowExtent / 2.0));
}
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
