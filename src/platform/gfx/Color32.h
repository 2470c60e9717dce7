#pragma once
// 32-bit colours: 0xAARRGGBB, not premultiplied. $00FFFFFF (transparent white) is a real value.

#include "platform/core/Colors.h"

#include <cstdint>

using TColor32 = uint32_t;

constexpr TColor32 Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0xFF)
{
    return (TColor32(a) << 24) | (TColor32(r) << 16) | (TColor32(g) << 8) | TColor32(b);
}
constexpr TColor32 Gray32(uint8_t intensity, uint8_t a = 0xFF) { return Color32(intensity, intensity, intensity, a); }
constexpr uint8_t AlphaComponent(TColor32 c) { return uint8_t(c >> 24); }
constexpr uint8_t RedComponent(TColor32 c) { return uint8_t(c >> 16); }
constexpr uint8_t GreenComponent(TColor32 c) { return uint8_t(c >> 8); }
constexpr uint8_t BlueComponent(TColor32 c) { return uint8_t(c); }
constexpr TColor32 SetAlpha(TColor32 c, uint8_t a) { return (c & 0x00FFFFFFu) | (TColor32(a) << 24); }
/** The library's intensity: (R * 61 + G * 174 + B * 21) >> 8. */
constexpr uint8_t Intensity(TColor32 c)
{
    return uint8_t((RedComponent(c) * 61 + GreenComponent(c) * 174 + BlueComponent(c) * 21) >> 8);
}

/** A toolkit colour ($00BBGGRR, system colours resolved through the fixed table) as an
 *  opaque TColor32; clNone and clDefault resolve like black. */
TColor32 Color32(TColor color);
/** A TColor32 as a toolkit colour: red and blue swapped, alpha dropped. */
TColor WinColor(TColor32 color);

constexpr TColor32 clBlack32 = 0xFF000000u;
constexpr TColor32 clWhite32 = 0xFFFFFFFFu;
constexpr TColor32 clRed32 = 0xFFFF0000u;
constexpr TColor32 clGreen32 = 0xFF00FF00u;
constexpr TColor32 clBlue32 = 0xFF0000FFu;
constexpr TColor32 clGray32 = 0xFF7F7F7Fu;
constexpr TColor32 clTransparentWhite32 = 0x00FFFFFFu;
constexpr TColor32 clTransparent32 = 0x00000000u;
