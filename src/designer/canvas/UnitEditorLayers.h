#pragma once
// The page objects on an image view. A TPageObjectLayer shows one page object of a page or
// popup at the object's position plus a screen offset: pictures, icons, backgrounds and
// buttons with their images (masked ones through their masks), labels as text in the phone's
// fonts, the TODAY list as a sample agenda, the TODAY indicator with its deselected image. It
// writes a moved or sized layer back into its object, turns and mirrors the object's images and
// opens the object's image editor. TPageObjectRubberLayer is the selection frame around the selected
// layer, with the movement rules of the background and of the TODAY list.
//
// How the page editor, the popup editor and the tester use it:
// - one layer per object, in list order, so that a layer's index is its object's index and
//   index 0 is drawn first: TPageObjectLayer::Create (view.Layers(), object, handler, offsets);
//   the view's layer collection owns the layers;
// - offsets: (0, 25) on a normal page (SCREENTYPE 0), (0, 0) on the other page types, the
//   popup's Left and Top for popup objects;
// - the editors set Modified when the user moved, sized or otherwise changed a layer, and
//   store (StoreToObject) and clear it before a save, build, test or copy and before the view
//   is rebuilt;
// - the view frees or rebuilds its layers before any shown object goes away; a layer that
//   outlives its object anyway (the tester's, while the editors change the page) watches it:
//   its Obj() is null from the moment the object is freed, and OnObjectGone tells its view;
// - UpdateFromObject renders the layer again after its object changed (an inspector edit).

#include "document/XSkinPage.h"
#include "platform/widgets/Layers.h"
#include "platform/widgets/RubberBandLayer.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TCommonIDEForm;
class TObjectFades;
class TPageObject;

/** The layer kinds, fixed per object class (GetObjectLayerKind). */
namespace PageObjectLayerKind {
enum : uint8_t {
    Picture = 0,        // TPagePicture, TPageBackGround: Bitmap
    MaskedPicture = 1,  // TPageMaskedPicture and the lock and trash icons: Bitmap through MaskBitmap
    Button = 2,         // TUserButton: Bitmap
    MaskedButton = 3,   // TUserMaskedButton: Bitmap through MaskBitmap
    Label = 4,          // TPageLABEL: its text
    Today = 5,          // TPageTODAY: the sample agenda
    ThreeStages = 6,    // TPageTODAYINDICATOR: DeSelBitmap through DeSelMaskedBitmap
    None = 255,         // no object, or one of no listed class: shows nothing
};
}

/** The kind of an object's layer; the classes are tested masked button, button, masked
 *  picture, picture, label, TODAY list, three stages, and the first match wins. */
uint8_t GetObjectLayerKind(const TPageObject* obj);

/** A layer's mouse event (sender, button, shift state, x, y in control pixels). */
using TLayerMouseEvent = std::function<void(TCustomLayer* sender, TMouseButton button, TShiftState shift, int x, int y)>;

/** Draws a label text (also the TODAY sample's texts) with its top-left corner at (x, y):
 *  the label font's installed face at its PC size (LabelFont32), bold when asked, without
 *  antialiasing, blended in colour. Nothing for an empty text. */
void DrawLabelText(TBitmap32& bitmap, const QString& text, int x, int y, const QString& fontName, int fontSize,
                   TColor32 color, bool bold);

/** The text a label shows by its label type: its text argument (0), "12:35" (1),
 *  "[Status Line]" (2), "8123 Kb" (3), "5122 Kb" (4), "128000 Kb" (5), the example of its date
 *  format (6), "[??LabelType??]" for any other type. */
QString LabelDisplayText(int labelType, const QString& textArgument);

/** Where a text of textWidth starts in a label bitmapWidth wide: 0 left-aligned, the rest
 *  right-aligned, half the rest centred (halves to the even neighbour). */
int LabelTextX(int align, int bitmapWidth, int textWidth);

/** The image with the mask's grey as its alpha into merged, a mask of another size first
 *  rescaled linearly to the image's size (a copy: the object keeps its mask), as a store and
 *  the build rescale it. An empty image gets its default first. */
void MergeWithFittedMask(TBitmap32& image, const TBitmap32& mask, TBitmap32& merged);

/** The alpha of the TODAY list's highlight bar: round(opacity * 255 / 100) within 0..255. */
uint8_t HighlightAlpha(int opacity);

class TPageObjectLayer : public TBitmapLayer {
public:
    /** Makes the layer on top of the collection (which owns it), binds the mouse-down handler
     *  and renders it. T is this class or one derived from it. fades keeps the opacity given to
     *  the objects of a canvas across its rebuilds (ObjectFades.h), and must outlive the layer;
     *  without it the layer keeps the fade of its own object while it lives. */
    template <class T = TPageObjectLayer>
    static T* Create(TLayerCollection& layers, TPageObject* obj, TLayerMouseEvent onMouseDown, int offsetX,
                     int offsetY, TObjectFades* fades = nullptr)
    {
        T* layer = layers.Add<T>(obj, std::move(onMouseDown), offsetX, offsetY, fades);
        layer->AfterConstruction();
        return layer;
    }

    /** Use Create: the layer is rendered only by AfterConstruction. */
    TPageObjectLayer(TLayerCollection* collection, TPageObject* obj, TLayerMouseEvent onMouseDown, int offsetX,
                     int offsetY, TObjectFades* fades = nullptr);
    ~TPageObjectLayer() override;

    /** Renders the layer and gives its bitmap the stretch filter of its kind: nearest for the
     *  TODAY list, linear for the rest. Create calls it once. */
    void AfterConstruction();

    /** The object shown; not owned; null once it was freed. */
    TPageObject* Obj() const { return FObj; }
    /** Runs when the object shown was freed, Obj() null already; the layer must not be freed
     *  from inside it (hide it and free it later). */
    std::function<void(TPageObjectLayer& layer)> OnObjectGone;
    uint8_t Kind() const { return FKind; }
    /** Set by the editors when the user changed the layer, cleared after they stored it; False
     *  at construction. */
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }
    /** Added to the object's position to place the layer on the view's screen bitmap. */
    int OffsetX() const { return FOffsetX; }
    int OffsetY() const { return FOffsetY; }

    /** Places and renders the layer from the object (nothing without one). Every image the
     *  object holds gets the model's empty-image rule first (GivePictureDefaults), so an
     *  object whose image was empty shows a 20 x 20 transparent area at once. The layer
     *  bitmap takes the pixels and keeps its own stretch filter and master alpha (the view's
     *  settings of the layer); it always blends. A picture that holds a fade a store wrote
     *  is shown as it was before that fade at the fade's opacity; one that another road
     *  changed since is shown as it is, at full opacity. A label shows its text (as much of a very
     *  long one as its bitmap can show) in a bitmap of its size; the TODAY list shows the
     *  data module's TODAY pictures (when the module exists) under a fixed sample agenda in
     *  its colours. A colour text that does not convert leaves out what it colours, and its
     *  error is reported once per object and text. */
    virtual void UpdateFromObject();
    /** Shows other pixels in the layer's place (the tester's pressed button): the layer keeps
     *  its location, stretch filter and master alpha. ShowMaskedPicture shows the image with
     *  the mask's grey as alpha (an empty image or mask gets its default first). */
    void ShowPicture(const TBitmap32& image);
    void ShowMaskedPicture(TBitmap32& image, TBitmap32& mask);
    /** Writes X and Y (round(left - offset), round(top - offset)) and, by kind, the size:
     *  pictures and buttons take the layer bitmap over their Bitmap at the layer's size
     *  (each edge rounded), with the bitmap's stretch filter (so an untouched layer gives back
     *  the same image); buttons resample their pressed image, the masked kinds and the TODAY
     *  indicator resample every image linearly to the layer's size; a label takes
     *  Width := round(right - left) and Height := round(bottom - top), the TODAY list only
     *  the Height. The layer bitmap's master alpha (its opacity) fades every look of the
     *  object that the phone shows (FadedLooksOf): a plain picture's or button's alpha,
     *  pressed image included, the mask's brightness of the masked kinds (both masks of a
     *  masked button, the TODAY indicator's three), each times the opacity / 255 rounded.
     *  The fade is made from the looks before the last store's fade, so storing again never
     *  fades twice; the layer keeps showing its picture before the fade at its master alpha.
     *  Nothing without an object. */
    virtual void StoreToObject();
    /** Opens the object's image editor, modeless with Apply, through the window registry by
     *  its registered name (PageObjectEditorName), after storing the layer; the window's
     *  OnApply is bound to the object, so it reaches whichever layer shows the object when it
     *  fires. Nothing for a label or without an object; a TODAY list is only stored; a name
     *  not registered yet opens nothing. */
    virtual void EditObject();
    /** An editor applied its changes to the object: the editors store their layers, this
     *  layer is re-rendered and marked modified, the editors rebuild. A drag made while the
     *  editor was open keeps its place, while the editor's images win over the layer's. */
    void ObjectEdited(TCommonIDEForm* sender);

    /** Store, turn the object's images clockwise in place (90 and 270 swap width and height),
     *  render: pictures their Bitmap, masked pictures Bitmap and MaskBitmap, buttons Bitmap
     *  and PressedBitmap, masked buttons all four; TODAY list and TODAY indicator none.
     *  Nothing for a label or without an object. */
    void RotateRight90();
    void RotateRight180();
    void RotateRight270();
    /** Store, mirror the object's images in place (left-right or top-bottom), render: the
     *  images the rotations turn and the TODAY indicator's six, so the pressed and selected
     *  looks and every mask stay in line with the picture the canvas shows; TODAY list none.
     *  A fade kept for the object is mirrored with it. Nothing for a label or without an
     *  object. */
    void FlipHorizontally();
    void FlipVertically();

    /** The live layer that shows the object: when several views show it, the first made that
     *  is Modified, else the first made; null when none. The object is only compared, never
     *  followed. */
    static TPageObjectLayer* FindLayerOf(const TPageObject* obj);

protected:
    // It paints only its bitmap, as a bitmap layer does: a drag repaints only where the layer
    // was and is.
    std::optional<QRect> PaintArea() const override;
    bool PaintsWithinClip() const override;

private:
    /** Store, then turn (rotate or mirror) the images of the object that turn (every image
     *  of a flip, those of the rotations' kinds otherwise) with the kept fade, and render. */
    void Turn(void (*turn)(TBitmap32&), bool flip);
    void RenderLabel();
    void RenderToday();
    /** X and Y only. */
    void StorePlace();
    /** Every look of the object (FadedLooksOf) as it was before the fade the last store put
     *  into it, while that fade is kept; nothing otherwise. */
    void RestoreUnfadedLooks();
    /** The layer's opacity into every look of the object (stored unfaded a moment ago), and
     *  kept. */
    void StoreFade();

    TPageObject* FObj;
    // Lets go of FObj when the object is freed: no layer reaches a freed object, and
    // FindLayerOf never takes a new object at a freed one's address for it.
    TPageObjectWatch FWatch;
    uint8_t FKind;
    bool FModified = false;
    int FOffsetX;
    int FOffsetY;
    std::unique_ptr<TObjectFades> FOwnFades;
    TObjectFades* FFades;
    /** The object's picture holds a fade this layer knows the unfaded picture of. */
    bool FFadeStored = false;
};

/** The selection frame of the page and popup editors. Its child is the selected layer; with
 *  a TPageObjectLayer child it forbids moving the background and sizing it at its top, and
 *  keeps the TODAY list at the screen's full width, movable and sizable at its top and bottom
 *  edges only. */
class TPageObjectRubberLayer : public TRubberbandLayer {
public:
    explicit TPageObjectRubberLayer(TLayerCollection* collection);

    /** The inherited state, turned into no drag for a background child's move, top edge and
     *  top corners, and for a TODAY list child's left and right edges and every corner. */
    TRBDragState GetDragState(int x, int y) override;

protected:
    /** The frame takes the mouse at its handles, and inside it only where the topmost visible
     *  object layer under the point is its child (or there is none, as on the popup's empty
     *  area); elsewhere the click reaches the object layer under it, which selects it. */
    bool DoHitTest(int x, int y) override;
    /** A TODAY list child keeps its top and bottom and spans 0 to the screen width (208). */
    void DoSetLocation(const TFloatRect& location) override;
    /** It paints the plain frame: a drag repaints only where the frame was and is. */
    std::optional<QRect> PaintArea() const override;

private:
    const TPageObjectLayer* TopmostObjectLayerAt(int x, int y) const;
};
