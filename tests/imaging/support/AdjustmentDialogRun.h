#pragma once
// What the tests of the list-driven adjustment dialogs share: a picture with drawing
// properties of its own, the exact comparison Cancel must pass, driving the modal showing,
// and saving grabs for looking at.

#include "imaging/XGR32_DialogsVariables.h"
#include "platform/core/Dialogs.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Color32.h"
#include "platform/widgets/ModalRunner.h"

#include <QDialog>
#include <QGuiApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

/** Saves a grab into $VELMORAN_GRAB_DIR when it is set. */
inline void SaveDialogGrab(const QImage& image, const char* name)
{
    const QString dir = qEnvironmentVariable("VELMORAN_GRAB_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(QString::fromLatin1(name)));
}

/** A picture every effect changes: colours varying in both directions, translucent, and
 *  drawing properties that are not a new bitmap's. */
inline void MakeEffectPicture(TBitmap32& b, int w, int h)
{
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, Color32(uint8_t(x * 37 + y * 11), uint8_t(x * 5 + y * 29), uint8_t((x ^ y) * 17),
                                     uint8_t(120 + (x + y) % 100)));
    b.SetDrawMode(TDrawMode::dmOpaque);
    b.SetCombineMode(TCombineMode::cmMerge);
    b.SetMasterAlpha(200);
    b.SetOuterColor(0x11223344u);
}

/** A copy by full assignment. */
inline std::unique_ptr<TBitmap32> CopyOf(const TBitmap32& b)
{
    auto copy = std::make_unique<TBitmap32>();
    copy->Assign(b);
    return copy;
}

/** Size, pixels and every drawing property alike. */
inline bool SameBitmap(const TBitmap32& a, const TBitmap32& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.DrawMode() != b.DrawMode() ||
        a.CombineMode() != b.CombineMode() || a.MasterAlpha() != b.MasterAlpha() ||
        a.OuterColor() != b.OuterColor() || a.WrapMode() != b.WrapMode() || a.StretchFilter() != b.StretchFilter())
        return false;
    return std::equal(a.Bits(), a.Bits() + size_t(a.Width()) * size_t(a.Height()), b.Bits());
}

/** Runs the next modal showing of a TForm through steps, which must close it. */
template <class TForm>
void OnNextModal(std::function<void(TForm&)> steps)
{
    SetModalHook([steps](QDialog& dialog) {
        SetModalHook({});
        auto* form = dynamic_cast<TForm*>(&dialog);
        ASSERT_NE(form, nullptr);
        steps(*form);
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the steps left the dialog open";
            dialog.done(mrCancel);
        }
    });
}

/** A dialog whose operation notes the cursor it runs under. */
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

/** Puts the shared dialog state and the modal hook back after a test. */
struct TAdjustmentDialogScope {
    ~TAdjustmentDialogScope()
    {
        SetModalHook({});
        LastFormsPosX = LastFormsPosY = 0;
        LastMatrixFolder.clear();
    }
};
