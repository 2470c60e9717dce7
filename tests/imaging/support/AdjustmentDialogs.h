#pragma once
// What the tests of the adjustment dialogs share: running the next modal dialog through a few
// steps, test pictures, comparing bitmaps whole, and saving grabs when asked to.

#include "common/Grabs.h"
#include "common/ModalSteps.h"
#include "common/PixelChecks.h"
#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"
#include "platform/core/Dialogs.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/widgets/ModalRunner.h"

#include <QDialog>
#include <QGuiApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

using VelmoranTests::OnModal;

/** The shared position memory back to unset when a test that closed a dialog ends. */
struct TDialogPositionScope {
    ~TDialogPositionScope()
    {
        LastFormsPosX = 0;
        LastFormsPosY = 0;
    }
};

/** Random colours in patches of alpha 0, alpha 255 and any alpha, with drawing properties that
 *  differ from a new bitmap's (so that a restore that drops them shows). */
inline void FillTestPicture(TBitmap32& b, int w, int h, uint32_t seed)
{
    b.SetSize(w, h);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t n = random();
            const int patch = ((x / 4) + (y / 3)) % 3;
            const uint32_t alpha = patch == 0 ? 0 : patch == 1 ? 255 : n >> 24;
            b.SetPixel(x, y, (n & 0x00FFFFFFu) | alpha << 24);
        }
    b.SetDrawMode(TDrawMode::dmOpaque);
    b.SetCombineMode(TCombineMode::cmMerge);
    b.SetMasterAlpha(200);
    b.SetOuterColor(0x12345678u);
}

/** A copy by full assignment (pixels and drawing properties). */
inline std::unique_ptr<TBitmap32> CopyOf(const TBitmap32& b)
{
    auto copy = std::make_unique<TBitmap32>();
    copy->Assign(b);
    return copy;
}

/** A dialog whose operation notes the cursor each preview runs under. */
template <class TForm>
class TCursorWatchedForm : public TForm {
public:
    std::vector<Qt::CursorShape> Cursors;

protected:
    void ApplyOperation(TBitmap32& target) override
    {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        Cursors.push_back(cursor ? cursor->shape() : Qt::ArrowCursor);
        TForm::ApplyOperation(target);
    }
};
