#pragma once
// The skin properties frame: the property page the skin explorer shows for the skin's root
// node. It edits TITLE, AUTHOR and COMMENT, the six menu colours (with live previews of the
// shell's menu and of a dialog drawn in them) and the pixel format of the built bitmaps, and
// loads, saves and resets the menu colours through the menu-colours file (*.VL6).
//
// How the explorer uses it:
//  - It makes the frame once and places it on its "Skin" page; the frame lives as long as the
//    explorer.
//  - It sets OnNameChanged to its UpdateSelectedNodeText, so the root node shows the title as
//    it is typed.
//  - Each time the root node is selected it calls ShowSkin(skin). The frame keeps the pointer
//    but does not own the skin: the explorer calls ShowSkin(nullptr) before the skin it showed
//    is freed. ShowSkin never marks the skin changed.
//  - After it changed the skin's properties itself (an import, Clear on the skin node) while
//    the frame shows that skin, it calls RefreshControls.
//  - A double click on the root node turns the frame to its colours tab: ShowColorsEditor.
// Every edit made in the frame sets the skin's HasChange.

#include "platform/core/Colors.h"
#include "platform/core/Dialogs.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/widgets/Layers.h"

#include <QFrame>
#include <array>
#include <functional>

class QAction;
class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;
class QTabWidget;
class QToolBar;
class QToolButton;
class TImage32Widget;
class TShapeControl;
class TSkinComponent;
class TSourceTextMemo;

class TFrameSkinProperties : public QFrame {
    Q_OBJECT
public:
    explicit TFrameSkinProperties(QWidget* parent = nullptr);
    ~TFrameSkinProperties() override;

    /** The number of menu colours; swatches, reset buttons and colour fields carry the tags
     *  1 .. MenuColorCount in the order Base Background, Base Foreground Text, Highlight
     *  Background, Highlight Text, Dialog Background, Button Face. */
    static constexpr int MenuColorCount = 6;

    // ---- The explorer's calls -----------------------------------------------------------

    /** Remembers the skin, SetupPreviewLayers, RefreshControls. Null shows nothing and
     *  disables the controls. */
    void ShowSkin(TSkinComponent* skin);
    TSkinComponent* Skin() const { return FSkin; }
    /** Fills every control from the skin (Refreshing meanwhile) and draws the previews. */
    void RefreshControls();
    /** Turns to the "Menu/Dialogs Colors Editor" tab. */
    void ShowColorsEditor();
    /** Called after each edit, before the skin is marked changed (explorer's
     *  UpdateSelectedNodeText). */
    std::function<void()> OnNameChanged;

    // ---- The frame's own steps, as the controls call them -------------------------------

    /** True while the controls are being filled; the change handlers then do nothing. */
    bool Refreshing() const { return FRefreshing; }
    /** One bitmap layer over each preview, exactly over its picture, blended; scale 1. */
    void SetupPreviewLayers();
    /** The menu preview for the checked shell version and the dialog preview, in the skin's
     *  colours; nothing without a skin. */
    void DrawPreview();
    /** Nothing while Refreshing or without a skin; else OnNameChanged, HasChange, and
     *  RefreshControls. */
    void SkinChanged();
    /** The colour dialog opened on color: the chosen colour, or color when it is cancelled. */
    TColor PickColor(TColor color);

    /** TITLE := Edit1's text (its blanks go at once); SkinChanged. */
    void Edit1Change();
    /** AUTHOR := Memo1's text; SkinChanged. */
    void Memo1Change();
    /** COMMENT := Memo2's text; SkinChanged. */
    void Memo2Change();
    /** Colour tag := PickColor of it; SkinChanged, also when the dialog was cancelled. */
    void Panel1MouseDown(int tag);
    /** Colour tag := none; SkinChanged. */
    void SpeedButton2Click(int tag);
    /** A colour field holding six hexadecimal digits sets colour tag; a shorter text waits,
     *  and leaving the field puts the colour's text back. */
    void ColorEditChange(int tag);
    /** PixelFormat := pf8bit + the item's index; SkinChanged. */
    void ComboBox1Change();
    /** Either shell version's button: DrawPreview (the skin is not changed). */
    void cZentrel3Click();
    /** OpenDialog1 in the libraries folder; a chosen file's colours are read, then
     *  RefreshControls. A malformed colour raises the conversion error and changes nothing. */
    void ActionLoadExecute();
    /** SaveDialog1 in the libraries folder; the colours are written into the chosen file, its
     *  other sections kept. */
    void ActionSaveExecute();
    /** All six colours none; RefreshControls. */
    void ActionResetColorsExecute();

    /** The skin's colour of a tag (1 .. MenuColorCount). */
    TColor MenuColor(int tag) const;
    void SetMenuColor(int tag, TColor color);

    // ---- Controls, named as the form names them -----------------------------------------

    QLabel* CaptionStrip = nullptr;
    QTabWidget* FlatPageControl1 = nullptr;
    // "Properties"
    QLineEdit* Edit1 = nullptr;
    TSourceTextMemo* Memo1 = nullptr;
    TSourceTextMemo* Memo2 = nullptr;
    /** Why the last typed or pasted text was refused; hidden until then. */
    QLabel* EntryWarning = nullptr;
    // "Menu/Dialogs Colors Editor"
    /** The colours page's body scrolls in what room the page has. */
    QScrollArea* ColorsScroller = nullptr;
    QToolBar* ColorsToolBar = nullptr;
    QAction* ActionLoad = nullptr;
    QAction* ActionSave = nullptr;
    QAction* ActionResetColors = nullptr;
    QRadioButton* cZentrel3 = nullptr;
    QRadioButton* cZentrel4 = nullptr;
    /** Panel1 .. Panel6, SpeedButton2 .. SpeedButton7 and Edit4 .. Edit9, by tag - 1. */
    std::array<TShapeControl*, MenuColorCount> Panels{};
    std::array<QToolButton*, MenuColorCount> ResetButtons{};
    std::array<QLineEdit*, MenuColorCount> ColorEdits{};
    TImage32Widget* ImgView = nullptr;
    TImage32Widget* ImgView2 = nullptr;
    // "Other"
    QComboBox* ComboBox1 = nullptr;

    TFileDialogOptions OpenDialog1;
    TFileDialogOptions SaveDialog1;

    /** The preview layers over ImgView (208 x 320) and ImgView2 (208 x 160). */
    TBitmapLayer* MenuLayer() const { return FMenuLayer.get(); }
    TBitmapLayer* DialogLayer() const { return FDialogLayer.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakePropertiesPage();
    QWidget* MakeColorsPage();
    QWidget* MakeOtherPage();
    /** The menu preview beside the colours when width holds both, else below them. */
    void ArrangeColorsPage(int width);
    /** The colour field of tag: six hexadecimal digits, or empty (showing "none") for a
     *  colour that is none. */
    void RefreshColorEdit(int tag);
    void ShowEntryRefused(const QString& message);
    QString LibrariesFolder() const;

    TSkinComponent* FSkin = nullptr;
    bool FRefreshing = false;
    QBoxLayout* FColorsBody = nullptr;
    QVBoxLayout* FColorsLeft = nullptr;
    TLayerRef<TBitmapLayer> FMenuLayer;
    TLayerRef<TBitmapLayer> FDialogLayer;
    /** The 4.xx menu artwork and its mask, from the data module's store. */
    TBitmap32 FMenu4Artwork;
    TBitmap32 FMenu4ArtworkMask;
};
