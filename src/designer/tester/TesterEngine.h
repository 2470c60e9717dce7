#pragma once
// What the skin tester does, without its window: the scene of one page with its status bars,
// the popups opened over it and a shell menu, on an image view; the mouse handlers of those
// layers; the button commands with the popups' closing rules; and the log of skin and engine
// actions. The tester window (GenDlgSkinTester.h) shows the view and the log and binds its
// actions and check boxes to this class; tests drive it through the view alone.
//
// The scene refers to the skin's pages, popups and objects without owning them: the page is
// looked up by index on every rebuild, popups kept open are dropped when they are no longer
// popups of the skin, and an object freed while it is shown (deleted in an editor, a page or
// popup file loaded over it) takes its layer out of the scene at once. The tester never changes the skin, except that showing an object whose
// image is empty gives that image its default (as every view of page objects does).
//
// Layers are never freed while one of their mouse handlers runs: a page change, a rebuild or
// a menu closed from inside a handler hides and disarms the old layers at once and frees them
// when the view has finished delivering the mouse event.

#include "designer/canvas/PhoneScreenGeometry.h"
#include "document/XSkinPage.h"
#include "platform/widgets/Layers.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TImgView32;
class TPageObject;
class TPageObjectLayer;
class TSkinComponent;
class TSkinPage;
class TSkinPopUp;

/** The shell menus the tester draws, by the number ShowShellMenu takes. */
namespace ShellMenu {
enum : int { Main = 0, Tasks = 1, Uni = 2, New = 3, Favourites = 4, Count = 5 };
}

/** The size of a shell menu's picture; an empty size for a number that names none. */
QSize ShellMenuSize(int menu);

/** The default menu colours (fully opaque) taken for a skin colour that is none. */
namespace DefaultMenuColor {
constexpr TColor32 Background = 0xFF8ECAEAu;     // the toolkit colour $EACA8E
constexpr TColor32 Text = 0xFF000000u;
constexpr TColor32 Highlight = 0xFF0472B3u;      // the toolkit colour $B37204
constexpr TColor32 HighlightText = 0xFFFFFFFFu;
} // namespace DefaultMenuColor

class TTesterEngine {
public:
    /** Works on view, which must outlive the engine: the engine sets its screen picture and
     *  binds its mouse events; the view's other events stay free. */
    explicit TTesterEngine(TImgView32& view);
    /** Frees the layers it made. */
    ~TTesterEngine();
    TTesterEngine(const TTesterEngine&) = delete;
    TTesterEngine& operator=(const TTesterEngine&) = delete;

    TImgView32& View() const { return FView; }

    /** The skin under test (not owned). Setting it changes nothing on screen. */
    TSkinComponent* Skin() const { return FSkin; }
    void SetSkin(TSkinComponent* skin) { FSkin = skin; }

    // -- the scene --------------------------------------------------------------------------

    /** Forgets the bars, the menu, the current page and the pressed layer and object; empties
     *  the popup stack; frees every layer of the view; zoom 1. */
    void ClearTester();
    /** ClearTester; then, with a skin, page n: one layer per object in list order at the
     *  page's object offset (labels visible but letting clicks through), the status bars of
     *  its SCREENTYPE, the page actions and the caption. Raises the list-index error for a
     *  number that names no page (the view is then empty). An empty page shows its bars and
     *  caption too. */
    void ShowTesterPage(int n);
    /** Nothing for null, a popup without objects or one already open; otherwise one layer per
     *  object at the popup's Left and Top (labels take the mouse too) on top of the scene,
     *  and the popup goes on the stack. */
    void OpenTesterPopUp(TSkinPopUp* popup);
    /** Shows the current page again and reopens, in their order, the open popups that are
     *  still popups of the skin. A page index the skin no longer has leaves the view empty. */
    void RebuildTester();
    /** Nothing for null. CLOSE_OTHERPOPUPS 1 closes every popup; otherwise a popup that is
     *  open closes with every popup opened after it (one that is not open changes nothing at
     *  all). Then RebuildTester. */
    void CloseTesterPopUp(TSkinPopUp* popup);
    /** The last opened popup closes when it has CLOSE_ANYCOMMAND 1 (logged). */
    void CloseAnyCommandPopUp();
    /** The last opened popup closes when it is not the one that holds the pressed object and
     *  has CLOSE_FOCUSLOST 1 (logged). */
    void CloseFocusLostPopUp();
    /** The skin is about to free or overwrite pages, popups or objects: every layer goes at
     *  once (none keeps an object), the pressed object and the page are forgotten; the page
     *  index and the open popups are kept (never read) for RebuildTester, which then shows
     *  what the skin holds. */
    void LetGoOfScene();
    /** "Clear Page": every popup closes, the page is shown again. */
    void ClearPage();
    /** The page actions: the previous or next page with a fresh log; nothing at either end. */
    void GoToPreviousPage();
    void GoToNextPage();

    TSkinPage* CurrentPage() const { return FCurrentPage; }
    int CurrentPageIndex() const { return FCurrentPageIndex; }
    /** The open popups, first opened first. */
    const std::vector<TSkinPopUp*>& PopUpStack() const { return FPopUpStack; }
    /** The popup that holds the object last pressed; null for a page object. */
    TSkinPopUp* ClickedPopUp() const { return FClickedPopUp; }
    /** The page point of the last press (ClickX, ClickY). */
    QPoint ClickPoint() const { return FClickPoint; }
    TPageObjectLayer* PressedLayer() const;
    const TStatusBarLayers& StatusBars() const { return FBars; }
    TBitmapLayer* MenuLayer() const { return FMenuLayer.get(); }
    /** The live layer of this view that shows obj; null when none. */
    TPageObjectLayer* LayerOf(const TPageObject* obj) const;

    /** What the window shows of the last page shown: its caption and the two page actions. */
    const QString& Caption() const { return FCaption; }
    bool PreviousPageEnabled() const { return FPreviousPageEnabled; }
    bool NextPageEnabled() const { return FNextPageEnabled; }
    /** Called after a page was shown (caption and page actions may have changed). */
    std::function<void()> OnPageShown;

    // -- the mouse --------------------------------------------------------------------------

    /** The handlers of every object and menu layer (x, y in control pixels of the view). A
     *  press shows a button's pressed image (one without a pressed image, or with only the
     *  wholly transparent default an empty image gets, keeps its image); the release shows its
     *  image again, logs the skin action and carries out the command. A release on any other
     *  object lets the last popup close by its CLOSE_FOCUSLOST. */
    void TesterMouseDown(TCustomLayer* sender, TMouseButton button, TShiftState shift, int x, int y);
    void TesterMouseUp(TCustomLayer* sender, TMouseButton button, TShiftState shift, int x, int y);
    /** A control point as a page point: the view's bitmap pixel, or (0, 0) when that lies left
     *  of or above the screen, right of x 210 or below y 320. */
    QPoint PagePoint(int x, int y) const;
    /** The status bar's text for the mouse at a control point. */
    QString MouseStatusText(int x, int y) const;
    /** Called with MouseStatusText when the mouse moves over the view. */
    std::function<void(const QString& text)> OnMouseStatus;
    /** True while a layer's mouse handler of this engine runs. */
    bool InMouseHandler() const { return FHandlerDepth > 0; }

    // -- commands and menus -----------------------------------------------------------------

    /** Carries out a button's command: 101 goes to page UID, 103 and 410, 411, 413, 414 show a
     *  shell menu, 110 opens popup UID, 111 closes the last popup, any other lets the last
     *  popup close by its CLOSE_ANYCOMMAND. A UID of 101 or 110 that is no whole number or
     *  names no page or popup is logged as an error line and changes no page or popup. */
    void ExecuteSkinCommand(int command, const QString& uid);
    /** With "Show Zentrel Menus" on and a skin: draws the menu in the skin's menu colours over
     *  the screen at page pixel (0, 20), one screen pixel per pixel. */
    void ShowShellMenu(int menu);
    /** With a menu shown: frees it and logs why it closed. */
    void CloseShellMenu(bool executed);
    /** The menu on screen, -1 for none. */
    int ShownMenu() const { return FMenuLayer ? FShownMenu : -1; }

    bool ShowZentrelMenus = true;
    bool ShowSkinActions = true;
    bool ShowEngineActions = true;

    // -- the log ----------------------------------------------------------------------------

    void LogLine(const QString& text);
    /** "  Engine Action -> " + text, when "Show Engine Actions" is on. */
    void LogEngineAction(const QString& text);
    /** Empties the log and writes "Simulator is Ready...". */
    void ClearMemo();
    const QStringList& Log() const { return FLog; }
    std::function<void(const QString& line)> OnLogLine;
    std::function<void()> OnLogCleared;

    // -- the snapshot -----------------------------------------------------------------------

    /** The screen as shown: the screen picture and every visible layer, at the screen's size. */
    void PaintSnapshot(TBitmap32& snapshot);

private:
    class THandlerScope;

    TPageObjectLayer* AddObjectLayer(TPageObject* obj, QPoint offset);
    /** Frees a layer now, or (while a handler runs) hides it and frees it afterwards. */
    void FreeLayer(TCustomLayer* layer);
    /** Hides and disarms a layer now and frees it with the next retired ones. */
    void RetireLayer(TCustomLayer* layer);
    void FreeRetiredLayers();
    bool IsRetired(const TCustomLayer* layer) const;
    void SetPageState(int n);
    int PopUpNumber(const TSkinPopUp* popup) const;
    bool IsPopUpOfSkin(const TSkinPopUp* popup) const;
    /** Runs a command whose UID names a page or popup; its error is logged. */
    void RunNumberedCommand(const std::function<void()>& command);
    /** No layer or object counts as pressed any longer. */
    void ForgetPressed();
    void ShowPressedImage(TPageObjectLayer& layer);
    void ShowNormalImage(TPageObjectLayer& layer);
    void LogSkinAction(int command, const QString& uid);
    TBitmapLayer& MenuLayerMadeWhenMissing();
    void PaintShellMenu(TBitmap32& bitmap, int menu);

    TImgView32& FView;
    TSkinComponent* FSkin = nullptr;
    TSkinPage* FCurrentPage = nullptr;
    int FCurrentPageIndex = 0;
    std::vector<TSkinPopUp*> FPopUpStack;
    TSkinPopUp* FClickedPopUp = nullptr;
    QPoint FClickPoint;
    TLayerRef<TCustomLayer> FPressedLayer;
    /** Null once the object is freed, whoever frees it. */
    TPageObjectWatch FPressedObject;
    TStatusBarLayers FBars;
    TLayerRef<TBitmapLayer> FMenuLayer;
    int FShownMenu = -1;
    QString FCaption;
    bool FPreviousPageEnabled = false;
    bool FNextPageEnabled = false;
    QStringList FLog;
    int FHandlerDepth = 0;
    std::vector<TLayerRef<TCustomLayer>> FRetired;
};
