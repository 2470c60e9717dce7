/*
 * Builds the phone-screen pieces the canvases share. PageTypeGeometry looks a screen type up in
 * PageTypeGeometries, and PageObjectOffset moves objects below the top bar on type 0.
 * PaintPhoneScreen draws the background gradient. TStatusBarLayers holds references to the top and
 * bottom bar layers and adds or frees each one as a type's geometry asks. Free destroys the bar
 * layers, while Forget only drops the references, for when the view's layers are freed elsewhere.
 */
#include "designer/canvas/PhoneScreenGeometry.h"

#include "designer/app/ProgramModule.h"
#include "platform/widgets/ImageView.h"

#include <algorithm>

namespace {

/** A bar layer at rect of the screen bitmap, showing the store picture (or nothing). */
TBitmapLayer* MakeBar(TCustomImage32& view, int storeIndex, int top, int height)
{
    auto* layer = view.Layers().Add<TBitmapLayer>();
    TBitmap32& bitmap = layer->Bitmap();
    // Without a skin module the bar is a transparent bitmap of the bar's size, so the layer still
    // covers its strip.
    if (const TSkinModule* module = SkinModule())
        module->LoadStoreBitmap(storeIndex, bitmap);
    else
        bitmap.SetSize(PhoneScreen::Width, height, clTransparentWhite32);
    bitmap.SetDrawMode(TDrawMode::dmBlend);
    layer->SetScaled(true);
    layer->SetLayerOptions(LOB_VISIBLE | LOB_NO_UPDATE);
    layer->SetLocation({0, TFloat(top), TFloat(PhoneScreen::Width), TFloat(top + height)});
    return layer;
}

void FreeBar(TLayerRef<TBitmapLayer>& bar)
{
    if (TBitmapLayer* layer = bar.get())
        layer->Free();
    // The reference is reset after the free so it never names a freed layer; an empty reference
    // does nothing.
    bar.reset();
}

} // namespace

const TPageTypeGeometry* PageTypeGeometry(int screenType)
{
    for (const TPageTypeGeometry& g : PageTypeGeometries)
        if (g.ScreenType == screenType)
            return &g;
    // Null for any type not in the table; callers read that as no page type.
    return nullptr;
}

QPoint PageObjectOffset(int screenType)
{
    return QPoint(0, screenType == 0 ? PhoneScreen::TopBarHeight : 0);
}

void PaintPhoneScreen(TBitmap32& bitmap)
{
    bitmap.SetSize(PhoneScreen::Width, PhoneScreen::Height);
    // From (24, 28, 36) at the top to (44, 50, 62) at the bottom, in whole steps per row.
    for (int y = 0; y < PhoneScreen::Height; ++y) {
        // step runs from 0 on the first row to 20 on the last; with Height 320, y 160 gives step
        // 10 and the colour (34, 39, 48).
        const int step = y * 20 / (PhoneScreen::Height - 1);
        const TColor32 c = Color32(uint8_t(24 + step), uint8_t(28 + step + step / 10), uint8_t(36 + step + step / 4));
        std::fill_n(bitmap.ScanLine(y), PhoneScreen::Width, c);
    }
    bitmap.Changed();
}

void TStatusBarLayers::SetPageType(TCustomImage32& view, int screenType)
{
    const TPageTypeGeometry* geometry = PageTypeGeometry(screenType);
    if (!geometry)
        return;
    if (!geometry->TopBar)
        FreeBar(FTop);
    else if (!FTop)
        FTop = MakeBar(view, ImageStoreIndex::Z208ScreenUp, 0, PhoneScreen::TopBarHeight);
    if (!geometry->BottomBar) {
        FreeBar(FBottom);
    } else if (!FBottom) {
        // The bottom bar sits at the bottom of the view's bitmap, or of PhoneScreen::Height when
        // the bitmap is empty; its top is that height minus BottomBarHeight.
        const int bottom = view.Bitmap().Empty() ? PhoneScreen::Height : view.Bitmap().Height();
        FBottom = MakeBar(view, ImageStoreIndex::Z208ScreenDown, bottom - PhoneScreen::BottomBarHeight,
                          PhoneScreen::BottomBarHeight);
    }
}

void TStatusBarLayers::BringToFront()
{
    if (TBitmapLayer* top = FTop.get())
        top->BringToFront();
    if (TBitmapLayer* bottom = FBottom.get())
        bottom->BringToFront();
}

void TStatusBarLayers::Free()
{
    FreeBar(FTop);
    FreeBar(FBottom);
}

void TStatusBarLayers::Forget()
{
    FTop.reset();
    FBottom.reset();
}
