#include "platform/gfx/Color32.h"

TColor32 Color32(TColor color)
{
    // clNone and clDefault name no colour of their own; drawing takes them as black.
    if (color == clNone || color == clDefault)
        return clBlack32;
    // System colours ($FF0000nn) resolve through the fixed table; the high byte of any
    // other value (palette-relative forms) carries no colour.
    const uint32_t bgr = uint32_t(ColorToRGB(color)) & 0x00FFFFFFu;
    return Color32(uint8_t(bgr), uint8_t(bgr >> 8), uint8_t(bgr >> 16));
}

TColor WinColor(TColor32 color)
{
    return TColor((uint32_t(BlueComponent(color)) << 16) | (uint32_t(GreenComponent(color)) << 8)
                  | uint32_t(RedComponent(color)));
}
