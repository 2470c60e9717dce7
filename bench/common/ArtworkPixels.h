#pragma once
// The pixels of a picture painted like a skin's artwork: colour gradients in steps, a soft
// round alpha edge and a sprinkle of noise; about ten to one under deflate, as the pictures of
// the designer's users are. Row by row, left to right, with one noise state per picture.

#include <algorithm>
#include <cmath>
#include <cstdint>

class TArtworkPixels {
public:
    TArtworkPixels(int width, int height, int seed)
        : FWidth(width), FHeight(height), FSeed(seed), FNoise(0x9E3779B9u * uint32_t(seed + 1)),
          FCx(width * (0.3 + 0.4 * ((seed * 37) % 100) / 100.0)),
          FCy(height * (0.3 + 0.4 * ((seed * 61) % 100) / 100.0)), FRadius(std::min(width, height) * 0.3 + seed % 90)
    {
    }

    /** The next pixel, 0xAARRGGBB, of (x, y): call for every pixel in order. */
    uint32_t Next(int x, int y)
    {
        FNoise = FNoise * 1664525u + 1013904223u;
        const int jitter = (FNoise >> 24) == 0 ? int((FNoise >> 16) & 7) - 3 : 0;
        const double d = std::hypot(x - FCx, y - FCy);
        const int alpha = std::clamp(int(255 * (FRadius - d) / 24.0) + 128, 0, 255);
        const int r = std::clamp((x / 16 * 16 * 255) / FWidth + (FSeed * 7) % 64 + jitter, 0, 255);
        const int g = std::clamp((y / 8 * 8 * 255) / FHeight + jitter, 0, 255);
        const int b = std::clamp(int(128 + 100 * std::sin((y / 8 + FSeed) * 0.4)) + jitter, 0, 255);
        return (uint32_t(alpha) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
    }

private:
    int FWidth, FHeight, FSeed;
    uint32_t FNoise;
    double FCx, FCy, FRadius;
};
