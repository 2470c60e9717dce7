#pragma once
// A bitmap of a size filled with one colour, for short fixtures.

#include "platform/gfx/Bitmap32.h"

class TTestBitmap : public TBitmap32 {
public:
    TTestBitmap(int width, int height, TColor32 fill) { SetSize(width, height, fill); }
};
