#pragma once
// The phone screen as the page editor, the popup editor and the tester show it. It lives with
// the canvas, its first user; the tester takes it from here.
//
// - The view's bitmap is the screen picture (PaintPhoneScreen), 208 x 320 pixels, the whole
//   screen of the phone.
// - A page's objects are drawn at their position plus PageObjectOffset (SCREENTYPE): 25
//   pixels down on a normal page (0), below the top status bar, and not moved on a full-screen
//   (1) or complete-screen (2) page. A popup's objects are drawn at their position plus the
//   popup's Left and Top, with no bar offset: popups are placed in screen pixels.
// - The status bars are the data module's "Z208ScreenUp.bmp" (208 x 25, at the top of the
//   screen) and "Z208ScreenDown.bmp" (208 x 19, its bottom on the bottom of the view's
//   bitmap): scaled bitmap layers that are visible, take no mouse events and do not repaint
//   the view by themselves. A normal page has both, a full-screen page the bottom bar only, a
//   complete-screen page none (PageTypeGeometry).
// - TStatusBarLayers::SetPageType makes, keeps or frees the two bar layers of a view for a page
//   type. The holder adds its object layers first and calls it afterwards, so that the bars lie
//   over the objects; a holder that frees every layer of its view calls Forget.

#include "platform/gfx/Bitmap32.h"
#include "platform/widgets/Layers.h"

#include <QPoint>
#include <QString>

class TCustomImage32;

namespace PhoneScreen {
constexpr int Width = 208;
constexpr int Height = 320;
constexpr int TopBarHeight = 25;
constexpr int BottomBarHeight = 19;
} // namespace PhoneScreen

/** One page type (SCREENTYPE) as the editors and the tester lay it out. */
struct TPageTypeGeometry {
    int ScreenType;
    /** The page-type combo's text (the blanks are the program's own). */
    const char* ComboText;
    int PageWidth;
    int PageHeight;
    bool TopBar;
    bool BottomBar;
    /** Added to each object's Y on the screen. */
    int ObjectOffsetY;
};

/** The three page types in SCREENTYPE order. */
inline constexpr TPageTypeGeometry PageTypeGeometries[3] = {
    {0, "Normal                  (208x276  Pix) ", 208, 276, true, true, PhoneScreen::TopBarHeight},
    {1, "Full Screen           (208x301  Pix) ", 208, 301, false, true, 0},
    {2, "Complete Screen  (208x320  Pix)", 208, 320, false, false, 0},
};

/** The geometry of a page type; null for a number that names none. */
const TPageTypeGeometry* PageTypeGeometry(int screenType);
/** The screen offset of a page's objects: (0, 25) for a normal page, (0, 0) for any other. */
QPoint PageObjectOffset(int screenType);

/** Sizes the bitmap to the screen and paints the bare screen picture into it: the phone's dark
 *  display, lighter towards the bottom, opaque. */
void PaintPhoneScreen(TBitmap32& bitmap);

/** The two status-bar layers of one view. The view's collection owns them; this holder keeps
 *  references that read as empty once a layer is freed by anyone. */
class TStatusBarLayers {
public:
    TBitmapLayer* TopBar() const { return FTop.get(); }
    TBitmapLayer* BottomBar() const { return FBottom.get(); }

    /** Type 0: makes the top and the bottom bar where missing; 1: makes the bottom bar where
     *  missing and frees the top bar; 2: frees both; any other number changes no bar. A new
     *  bar goes on top of the view's layers; one kept stays where it is. Without a data
     *  module a bar shows nothing (transparent) at its size. */
    void SetPageType(TCustomImage32& view, int screenType);
    /** Brings the bars to the front, the top bar first. */
    void BringToFront();
    /** Frees both bars. */
    void Free();
    /** Drops the references without freeing: the holder is freeing every layer itself. */
    void Forget();

private:
    TLayerRef<TBitmapLayer> FTop;
    TLayerRef<TBitmapLayer> FBottom;
};
