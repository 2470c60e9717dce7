/*
 * Drives the Skin Tester's scene. A page's objects become layers on the view, buttons show their
 * pressed image while held and run their command on release, and commands switch pages, open or
 * close popups, or draw a shell menu layer. A layer cannot be freed while one of its own mouse
 * handlers runs: THandlerScope counts running handlers, FreeLayer and RetireLayer hide such layers
 * in FRetired, and the view's own mouse events, which arrive after the layer's handler has
 * returned, free them. The current page index and the stack of open popups are the state a rebuild
 * restores; ClearTester empties the scene, and RebuildTester shows the page again and reopens each
 * popup the skin still lists. Output goes only through the OnLogLine, OnLogCleared, OnPageShown
 * and OnMouseStatus callbacks.
 */
#include "designer/tester/TesterEngine.h"

#include "designer/app/ProgramModule.h"
#include "designer/canvas/UnitEditorLayers.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "document/XSkinXButtonCommands.h"
#include "imaging/files/XGR32_Procedures.h"
#include "platform/core/Convert.h"
#include "platform/core/Exceptions.h"
#include "platform/widgets/ImageView.h"

#include <QRect>
#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// One menu line: its text and the y at which DrawLabelText draws it, always at x = MenuTextX.
struct TMenuItemRow {
    const char* Text;
    int Y;
};

/** One shell menu as the tester draws it; rectangles exclude their right and bottom edges. */
struct TShellMenuLayout {
    // The command number whose case in ExecuteSkinCommand opens this menu. Width and Height give
    // the size of the menu bitmap, and Background and Highlight lie inside it.
    int Command;
    int Width;
    int Height;
    QRect Background;   // (left, top, right, bottom) as x1, y1, x2, y2
    QRect Highlight;
    std::vector<TMenuItemRow> Items;
    int Frame;          // the store items of the frame picture and its mask
    int FrameMask;
};

/** Rectangles are kept as the fill takes them: QRect(QPoint(x1, y1), QPoint(x2, y2)) would
 *  shift the right edge, so they are built from the four edges. */
QRect Edges(int x1, int y1, int x2, int y2) { return QRect(x1, y1, x2 - x1, y2 - y1); }

const std::array<TShellMenuLayout, ShellMenu::Count>& ShellMenus()
{
    using namespace ImageStoreIndex;
    // Built once, on the first call. The table is indexed by the ShellMenu number, so the order of
    // its entries must follow that numbering. For example, the first entry's Edges(1, 2, 148, 249)
    // is QRect(1, 2, 147, 247), and PaintShellMenu turns it back into 1, 2, 148, 249 for FillRect.
    static const std::array<TShellMenuLayout, ShellMenu::Count> menus = {{
        {103, 150, 249, Edges(1, 2, 148, 249), Edges(1, 53, 148, 72),
         {{"Desktop", 6}, {"Select page", 31}, {"New", 56}, {"Run", 75}, {"Favourites", 95}, {"Tasks", 114},
          {"Connection", 132}, {"Skin", 157}, {"Customaze keys", 182}, {"Settings", 201}, {"More", 226}},
         MenuMainForTester, MenuMainForTesterMasked},
        {411, 180, 249, Edges(1, 2, 178, 249), Edges(1, 40, 178, 59),
         {{"Applications", 4}, {"Screen Capture", 23}, {"Phone", 42}, {"FileMan", 61}, {"Opera", 80},
          {"Messages", 99}, {"Zentrel", 118}, {"Close current", 143}, {"Close all", 162},
          {"Close all but current", 181}, {"Compact memory", 200}, {"Cancel", 224}},
         MenuForTasks, MenuForTasksMasked},
        {414, 144, 153, Edges(1, 2, 143, 152), Edges(1, 40, 143, 59),
         {{"Tasks", 4}, {"Favourites", 23}, {"New", 42}, {"Run", 61}, {"Connection", 80}, {"Popup zentrel", 105},
          {"Cancel", 130}},
         MenuForUni, MenuForUniMasked},
        {413, 151, 185, Edges(1, 2, 150, 184), Edges(1, 40, 150, 59),
         {{"New Call", 4}, {"New SMS", 23}, {"New Contact", 42}, {"New Cal entry", 61}, {"New ToDo", 80},
          {"New MMS", 99}, {"New Email", 118}, {"New Voice note", 137}, {"Cancel", 162}},
         MenuForNew, MenuForNewMasked},
        {410, 172, 134, Edges(1, 2, 171, 133), Edges(1, 40, 171, 59),
         {{"TaskMan", 4}, {"FileMan", 23}, {"PowerCal", 42}, {"PowerConverter", 61}, {"Manage Favourites", 86},
          {"Cancel", 111}},
         MenuForFavourites, MenuForFavouritesMasked},
    }};
    return menus;
}

/** The item drawn in the highlight-text colour, over the highlight bar. */
constexpr int HighlightedMenuItem = 2;
// The x of every item's text within the menu bitmap.
constexpr int MenuTextX = 28;
/** The page pixel at which a menu's top-left corner lies. */
constexpr QPoint MenuOrigin(0, 20);
// The font name and size that DrawLabelText gets for every menu item.
const QString MenuFont = QStringLiteral("SwissA");
constexpr int MenuFontSize = 13;

/** The page point is kept within this box; the screen is 208 wide, the box two pixels wider. */
constexpr int PagePointMaxX = 210;
// A view point beyond either maximum, or negative, reads as (0, 0) in PagePoint.
constexpr int PagePointMaxY = 320;

TColor32 MenuColor(TColor color, TColor32 fallback)
{
    // clNone means the skin sets no colour, so the menu's default colour is used. Any other colour
    // is made fully opaque.
    return color == clNone ? fallback : SetAlpha(Color32(color), 0xFF);
}

bool HasVisiblePixel(const TBitmap32& bitmap)
{
    // True at the first pixel with non-zero alpha. A 0 x 0 bitmap scans nothing and gives false.
    const TColor32* bits = bitmap.Bits();
    const size_t n = size_t(bitmap.Width()) * size_t(bitmap.Height());
    return std::any_of(bits, bits + n, [](TColor32 c) { return AlphaComponent(c) != 0; });
}

bool IsButton(const TPageObject* obj) { return obj && obj->InheritsFrom(TPageCustomButton::StaticClass()); }
bool IsMaskedButton(const TPageObject* obj)
{
    return obj && obj->InheritsFrom(TPageMaskedCustomButton::StaticClass());
}

} // namespace

QSize ShellMenuSize(int menu)
{
    // A menu number outside the table answers an empty size instead of indexing the table.
    if (menu < 0 || menu >= ShellMenu::Count)
        return {};
    const TShellMenuLayout& m = ShellMenus()[size_t(menu)];
    return QSize(m.Width, m.Height);
}

/** Marks a layer's mouse handler as running, so that no layer is freed under it. */
class TTesterEngine::THandlerScope {
public:
    // Nested handlers each add one, so the depth stays above zero until the outermost handler
    // returns. Copying is deleted so that each scope subtracts exactly once.
    explicit THandlerScope(TTesterEngine& engine) : FEngine(engine) { ++FEngine.FHandlerDepth; }
    ~THandlerScope() { --FEngine.FHandlerDepth; }
    THandlerScope(const THandlerScope&) = delete;
    THandlerScope& operator=(const THandlerScope&) = delete;

private:
    TTesterEngine& FEngine;
};

TTesterEngine::TTesterEngine(TImgView32& view) : FView(view)
{
    // The phone screen goes into the view's own bitmap; the page objects are layers above it.
    PaintPhoneScreen(FView.Bitmap());
    // The view delivers its own events after the layer's handler has returned: only then are
    // the layers retired by that handler freed.
    FView.OnMouseDown = [this](TCustomImage32&, TMouseButton, TShiftState, int, int, TCustomLayer* layer) {
        // a press on no object presses nothing
        if (!layer)
            ForgetPressed();
        // By now the layer's handler for this press has returned and FHandlerDepth is 0, so the
        // layers retired during it are freed here.
        FreeRetiredLayers();
    };
    FView.OnMouseUp = [this](TCustomImage32&, TMouseButton, TShiftState, int, int, TCustomLayer*) {
        // every release ends the press, also one that no layer received
        ForgetPressed();
        FreeRetiredLayers();
    };
    FView.OnMouseMove = [this](TCustomImage32&, TShiftState, int x, int y, TCustomLayer*) {
        // Each move, over a layer or not, reports the page point as PagePoint limits it.
        if (OnMouseStatus)
            OnMouseStatus(MouseStatusText(x, y));
    };
}

TTesterEngine::~TTesterEngine()
{
    // The handlers capture this, so they are removed before the engine goes. The collection then
    // frees every layer that is still in it, including the menu layer and the retired layers.
    FView.OnMouseDown = nullptr;
    FView.OnMouseUp = nullptr;
    FView.OnMouseMove = nullptr;
    FView.Layers().Clear();
}

// ---------------------------------------------------------------------------------------------
// Layers

TPageObjectLayer* TTesterEngine::PressedLayer() const
{
    // The cast gives null for the menu layer, which is no page-object layer. It also gives null
    // when the ref holds no layer.
    return dynamic_cast<TPageObjectLayer*>(FPressedLayer.get());
}

TPageObjectLayer* TTesterEngine::LayerOf(const TPageObject* obj) const
{
    // A linear search over the collection. Retired layers stay in the collection until they are
    // freed, so they are skipped; otherwise a hidden copy of the object could be answered.
    TLayerCollection& layers = FView.Layers();
    for (int i = 0; i < layers.Count(); ++i)
        if (auto* layer = dynamic_cast<TPageObjectLayer*>(layers.Items(i)))
            if (layer->Obj() == obj && !IsRetired(layer))
                return layer;
    return nullptr;
}

TPageObjectLayer* TTesterEngine::AddObjectLayer(TPageObject* obj, QPoint offset)
{
    // The down handler goes to Create and the up handler is set afterwards. Both run inside a
    // THandlerScope, so a layer that goes away during a handler is only retired, not freed.
    auto* layer = TPageObjectLayer::Create(
        FView.Layers(), obj,
        [this](TCustomLayer* sender, TMouseButton button, TShiftState shift, int x, int y) {
            THandlerScope running(*this);
            TesterMouseDown(sender, button, shift, x, y);
        },
        offset.x(), offset.y());
    layer->OnMouseUp = [this](TCustomLayer* sender, TMouseButton button, TShiftState shift, int x, int y) {
        THandlerScope running(*this);
        TesterMouseUp(sender, button, shift, x, y);
    };
    // The editors free objects (a delete, a page or popup file loaded) without telling the
    // tester: the layer lets go of its object at once and leaves the scene.
    layer->OnObjectGone = [this](TPageObjectLayer& gone) {
        // A press on the gone layer ends first, so that the coming release cannot run a command of
        // the freed object.
        if (PressedLayer() == &gone)
            ForgetPressed();
        RetireLayer(&gone);
    };
    return layer;
}

void TTesterEngine::FreeLayer(TCustomLayer* layer)
{
    // Null and already retired layers are ignored, so no layer is freed twice through this path.
    if (!layer || IsRetired(layer))
        return;
    // With no handler running, the layer is freed at once. Otherwise it is retired and freed
    // later, by FreeRetiredLayers at depth zero.
    if (FHandlerDepth == 0) {
        layer->Free();
        return;
    }
    RetireLayer(layer);
}

void TTesterEngine::RetireLayer(TCustomLayer* layer)
{
    if (IsRetired(layer))
        return;
    // A retired layer neither draws nor takes clicks while it waits in FRetired.
    layer->SetVisible(false);
    layer->SetMouseEvents(false);
    FRetired.emplace_back(layer);
}

void TTesterEngine::FreeRetiredLayers()
{
    // Inside a handler nothing is freed; the list waits for the view's own mouse event.
    if (FHandlerDepth > 0)
        return;
    std::vector<TLayerRef<TCustomLayer>> retired;
    // FRetired is swapped out before any layer is freed, so anything that runs during a free sees
    // an empty list. Refs that give null are skipped.
    retired.swap(FRetired);
    for (const TLayerRef<TCustomLayer>& ref : retired)
        if (TCustomLayer* layer = ref.get())
            layer->Free();
}

bool TTesterEngine::IsRetired(const TCustomLayer* layer) const
{
    return std::any_of(FRetired.begin(), FRetired.end(), [layer](const auto& ref) { return ref.get() == layer; });
}

// ---------------------------------------------------------------------------------------------
// The scene

void TTesterEngine::ClearTester()
{
    // Every reference into the scene is dropped before the layers go. The popup stack is emptied
    // as well; RebuildTester and LetGoOfScene copy it beforehand.
    FBars.Forget();
    FMenuLayer.reset();
    FCurrentPage = nullptr;
    FPressedLayer.reset();
    FPressedObject.SetObject(nullptr);
    FPopUpStack.clear();
    FreeRetiredLayers();
    TLayerCollection& layers = FView.Layers();
    // Outside a handler the whole collection is freed at once. Inside one, each layer goes through
    // FreeLayer, back to front, so layers are only retired and the running handler's layer stays
    // alive.
    if (FHandlerDepth == 0) {
        layers.Clear();
    } else {
        for (int i = layers.Count() - 1; i >= 0; --i)
            FreeLayer(layers.Items(i));
    }
    FView.SetScale(1);
}

void TTesterEngine::ShowTesterPage(int n)
{
    // Each page starts from an empty scene and an empty popup stack.
    ClearTester();
    if (!FSkin)
        return;
    // Items raises the list-index error for an n outside the page list. By then the scene is
    // already cleared, so the tester is left empty.
    TSkinPage* page = FSkin->SkinPagesList().Items(n);
    FCurrentPage = page;
    FCurrentPageIndex = n;
    // All of the page's objects share one offset, chosen by the page's screen type.
    const QPoint offset = PageObjectOffset(page->SCREENTYPE());
    TPageObjectsList& objects = page->Objects();
    for (int i = 0; i < objects.Count(); ++i) {
        TPageObjectLayer* layer = AddObjectLayer(objects.Items(i), offset);
        // a page's labels show but let clicks through to what lies under them
        if (layer->Kind() == PageObjectLayerKind::Label)
            layer->SetMouseEvents(false);
    }
    FBars.SetPageType(FView, page->SCREENTYPE());
    SetPageState(n);
}

void TTesterEngine::SetPageState(int n)
{
    // With 3 pages, n = 2 disables Next and n = 0 disables Previous. The caption counts from 1, so
    // index 2 shows as Visible Page 3.
    FNextPageEnabled = n < FSkin->SkinPagesList().Count() - 1;
    FPreviousPageEnabled = n > 0;
    FCaption = QStringLiteral("Skin Tester   (Visible Page ") + QString::number(n + 1) + QStringLiteral(" \"")
        + FCurrentPage->NAME() + QStringLiteral("\")");
    if (OnPageShown)
        OnPageShown();
}

void TTesterEngine::OpenTesterPopUp(TSkinPopUp* popup)
{
    // Nothing opens for a null popup, an empty popup or one already on the stack, so a popup is
    // never layered twice.
    if (!popup || popup->Objects().Count() == 0
        || std::find(FPopUpStack.begin(), FPopUpStack.end(), popup) != FPopUpStack.end())
        return;
    FreeRetiredLayers();
    // Popup objects are placed at the popup's own Left and Top rather than the page offset. They
    // are added after everything already shown, in stack order.
    const QPoint offset(popup->Left(), popup->Top());
    TPageObjectsList& objects = popup->Objects();
    for (int i = 0; i < objects.Count(); ++i)
        AddObjectLayer(objects.Items(i), offset);
    FPopUpStack.push_back(popup);
}

bool TTesterEngine::IsPopUpOfSkin(const TSkinPopUp* popup) const
{
    return FSkin && FSkin->SkinPopUpsList().IndexOf(popup) >= 0;
}

int TTesterEngine::PopUpNumber(const TSkinPopUp* popup) const
{
    // The number the log shows counts from 1. A popup that is not in the list gives IndexOf + 1,
    // and without a skin the answer is 0.
    return FSkin ? FSkin->SkinPopUpsList().IndexOf(popup) + 1 : 0;
}

void TTesterEngine::RebuildTester()
{
    // The stack is copied first, because ShowTesterPage empties it through ClearTester. Each saved
    // popup is reopened in its order, but only while the skin still lists it.
    const std::vector<TSkinPopUp*> open = FPopUpStack;
    if (!FSkin || FCurrentPageIndex < 0 || FCurrentPageIndex >= FSkin->SkinPagesList().Count()) {
        // the page went away while the tester was in the background
        ClearTester();
        return;
    }
    ShowTesterPage(FCurrentPageIndex);
    for (TSkinPopUp* popup : open)
        if (IsPopUpOfSkin(popup))
            OpenTesterPopUp(popup);
}

void TTesterEngine::CloseTesterPopUp(TSkinPopUp* popup)
{
    if (!popup)
        return;
    // When CLOSE_OTHERPOPUPS is 1, the whole stack closes. Otherwise the popup closes with every
    // popup opened after it: with A, B and C open, closing B leaves A. A popup that is not on the
    // stack closes nothing.
    if (popup->CLOSE_OTHERPOPUPS() == 1) {
        FPopUpStack.clear();
    } else {
        const auto at = std::find(FPopUpStack.begin(), FPopUpStack.end(), popup);
        if (at == FPopUpStack.end())
            return;
        FPopUpStack.erase(at, FPopUpStack.end());
    }
    // The scene is rebuilt rather than having single layers removed, so the page and the remaining
    // popups are laid out anew.
    RebuildTester();
}

void TTesterEngine::CloseAnyCommandPopUp()
{
    // Only the topmost popup is considered, and only when its CLOSE_ANYCOMMAND is 1.
    if (FPopUpStack.empty() || FPopUpStack.back()->CLOSE_ANYCOMMAND() != 1)
        return;
    TSkinPopUp* popup = FPopUpStack.back();
    const int number = PopUpNumber(popup);
    CloseTesterPopUp(popup);
    // The line is logged after the close, and only while ShowEngineActions is on.
    LogEngineAction(QStringLiteral("Close Popup ") + QString::number(number)
                    + QStringLiteral(" because has CLOSE_ANYCOMMAND property"));
}

void TTesterEngine::CloseFocusLostPopUp()
{
    // The topmost popup stays open when the object just pressed lies in it (FClickedPopUp), so
    // clicks inside that popup never close it.
    if (FPopUpStack.empty() || FPopUpStack.back() == FClickedPopUp || FPopUpStack.back()->CLOSE_FOCUSLOST() != 1)
        return;
    TSkinPopUp* popup = FPopUpStack.back();
    const int number = PopUpNumber(popup);
    CloseTesterPopUp(popup);
    LogEngineAction(QStringLiteral("Close Popup ") + QString::number(number)
                    + QStringLiteral(" because has Check_CLOSE_FOCUSLOST; property"));
}

void TTesterEngine::LetGoOfScene()
{
    // The popup stack survives the clear, so that a later RebuildTester can reopen the same
    // popups.
    const std::vector<TSkinPopUp*> open = FPopUpStack;
    ClearTester();
    FPopUpStack = open;
}

void TTesterEngine::ClearPage()
{
    // Only the popups go; the current page is shown again.
    FPopUpStack.clear();
    RebuildTester();
}

void TTesterEngine::GoToPreviousPage()
{
    // Nothing happens at the first page or without a skin. A move to another page starts a fresh
    // log.
    if (!FSkin || FCurrentPageIndex <= 0)
        return;
    ShowTesterPage(FCurrentPageIndex - 1);
    ClearMemo();
}

void TTesterEngine::GoToNextPage()
{
    if (!FSkin || FCurrentPageIndex >= FSkin->SkinPagesList().Count() - 1)
        return;
    ShowTesterPage(FCurrentPageIndex + 1);
    ClearMemo();
}

// ---------------------------------------------------------------------------------------------
// The mouse

QPoint TTesterEngine::PagePoint(int x, int y) const
{
    // The view maps control pixels to screen-bitmap pixels. A result such as (215, 40) lies
    // outside the 0..210 by 0..320 box and reads as (0, 0).
    const QPoint p = FView.ControlToBitmap(QPoint(x, y));
    if (p.x() < 0 || p.y() < 0 || p.x() > PagePointMaxX || p.y() > PagePointMaxY)
        return QPoint(0, 0);
    return p;
}

QString TTesterEngine::MouseStatusText(int x, int y) const
{
    const QPoint p = PagePoint(x, y);
    return QStringLiteral("Mouse at x=") + QString::number(p.x()) + QStringLiteral("  y=") + QString::number(p.y());
}

void TTesterEngine::TesterMouseDown(TCustomLayer* sender, TMouseButton, TShiftState, int x, int y)
{
    // A press on the shell menu does nothing yet; its release runs CloseShellMenu(true).
    if (sender && sender == FMenuLayer.get())
        return;
    // The sender is stored before the null check, so a press that arrives without a layer still
    // clears the pressed layer.
    FPressedLayer = sender;
    if (!sender)
        return;
    // A press on a page or popup object closes an open shell menu first, and the log gives lost
    // focus as the reason.
    CloseShellMenu(false);
    auto* layer = dynamic_cast<TPageObjectLayer*>(sender);
    FPressedObject.SetObject(layer ? layer->Obj() : nullptr);
    FClickPoint = PagePoint(x, y);
    FClickedPopUp = nullptr;
    // FClickedPopUp becomes the first popup in the skin's list that holds the pressed object. For
    // a page object it stays null.
    if (FSkin && FPressedObject.Object())
        for (int i = 0; i < FSkin->SkinPopUpsList().Count() && !FClickedPopUp; ++i) {
            TSkinPopUp* popup = FSkin->SkinPopUpsList().Items(i);
            if (popup->Objects().IndexOf(FPressedObject.Object()) >= 0)
                FClickedPopUp = popup;
        }
    if (layer)
        ShowPressedImage(*layer);
}

void TTesterEngine::TesterMouseUp(TCustomLayer* sender, TMouseButton, TShiftState, int, int)
{
    // A release on the menu closes it, and the log says a command was executed.
    if (sender && sender == FMenuLayer.get()) {
        CloseShellMenu(true);
        return;
    }
    TPageObjectLayer* layer = PressedLayer();
    TPageObject* pressed = FPressedObject.Object();
    // This release ends the press: a later release (after a press on no object) runs nothing.
    ForgetPressed();
    // the object is taken from the live layer: a rebuild since the press may have freed both
    if (!layer || !pressed || layer->Obj() != pressed)
        return;
    // Only buttons run a command. Releasing any other object may close a focus-lost popup on top.
    if (IsButton(pressed)) {
        auto* button = static_cast<TPageCustomButton*>(pressed);
        // The normal image comes back before the command runs, because the command may rebuild the
        // scene and retire this layer.
        ShowNormalImage(*layer);
        const int command = button->Command();
        const QString uid = button->CommandUID();
        LogSkinAction(command, uid);
        ExecuteSkinCommand(command, uid);
    } else {
        CloseFocusLostPopUp();
    }
}

void TTesterEngine::ForgetPressed()
{
    FPressedLayer.reset();
    FPressedObject.SetObject(nullptr);
}

void TTesterEngine::ShowPressedImage(TPageObjectLayer& layer)
{
    // A button without a pressed image holds the wholly transparent default that every shown
    // empty image gets; showing that would make the button vanish while it is pressed.
    if (IsMaskedButton(layer.Obj())) {
        auto* button = static_cast<TPageMaskedCustomButton*>(layer.Obj());
        // Without a pressed image the button keeps showing its normal image.
        if (button->PressedBitmap.Empty())
            return;
        TBitmap32 merged;
        // The pressed image is merged with its pressed mask, and the merge is shown only when at
        // least one of its pixels is visible.
        MergeWithFittedMask(button->PressedBitmap, button->MaskPressedBitmap, merged);
        if (HasVisiblePixel(merged))
            layer.ShowPicture(merged);
    } else if (IsButton(layer.Obj())) {
        auto* button = static_cast<TPageCustomButton*>(layer.Obj());
        if (HasVisiblePixel(button->PressedBitmap))
            layer.ShowPicture(button->PressedBitmap);
    }
}

void TTesterEngine::ShowNormalImage(TPageObjectLayer& layer)
{
    if (IsMaskedButton(layer.Obj())) {
        auto* button = static_cast<TPageMaskedCustomButton*>(layer.Obj());
        // Masked buttons get their normal image through their normal mask again.
        layer.ShowMaskedPicture(button->Bitmap, button->MaskBitmap);
    } else {
        layer.ShowPicture(static_cast<TPageCustomButton*>(layer.Obj())->Bitmap);
    }
}

// ---------------------------------------------------------------------------------------------
// Commands

void TTesterEngine::LogSkinAction(int command, const QString& uid)
{
    // Logged only while ShowSkinActions is on. The point is FClickPoint, where the press happened,
    // not where the release happened.
    if (!ShowSkinActions)
        return;
    QString line = QStringLiteral("Skin Action -> at x=") + QString::number(FClickPoint.x()) + QStringLiteral(" y=")
        + QString::number(FClickPoint.y()) + QStringLiteral(",  Command:") + QString::number(command);
    if (!uid.isEmpty())
        line += QStringLiteral(",  UID:") + uid;
    line += QStringLiteral("   <<") + DescribeButtonCommand(command, uid) + QStringLiteral(">>");
    LogLine(line);
}

void TTesterEngine::RunNumberedCommand(const std::function<void()>& command)
{
    try {
        command();
    } catch (const Exception& e) {
        // An error of the skin under test, not of the program: it is always written, in the
        // column of the engine's lines, and the click goes on.
        LogLine(QStringLiteral("  Engine Action -> ") + e.Message());
    }
}

namespace {

/** The list index a command's UID names (UID 1 is index 0); raises the conversion error for
 *  a UID that is no whole number and the list-index error for one outside count. */
int NumberedIndex(const QString& uid, int count)
{
    // Computed in 64 bits, so subtracting 1 from the smallest int UID cannot overflow; the clamp
    // brings the reported index back into int. With 2 items, UID "3" gives index 2 and "0" gives
    // -1, and both raise the list-index error.
    const int64_t index = int64_t(StrToInt(uid)) - 1;
    if (index < 0 || index >= count)
        RaiseListIndexError(int(std::clamp<int64_t>(index, INT32_MIN, INT32_MAX)));
    return int(index);
}

} // namespace

void TTesterEngine::ExecuteSkinCommand(int command, const QString& uid)
{
    switch (command) {
    case ButtonCommandGoToPage:
        // A bad UID or a missing page ends up as a log line through RunNumberedCommand; the click
        // ends there and the program goes on.
        RunNumberedCommand([&] {
            const int page = NumberedIndex(uid, FSkin ? FSkin->SkinPagesList().Count() : 0);
            ShowTesterPage(page);
        });
        break;
    case 103: ShowShellMenu(ShellMenu::Main); break;
    case ButtonCommandShowPopUp:
        // Opening a popup first closes a focus-lost popup on top, unless the press was inside that
        // popup.
        CloseFocusLostPopUp();
        RunNumberedCommand([&] {
            const int popup = NumberedIndex(uid, FSkin ? FSkin->SkinPopUpsList().Count() : 0);
            // FSkin is only reached after NumberedIndex succeeded. Without a skin the count is 0,
            // so NumberedIndex always raises before this line.
            OpenTesterPopUp(FSkin->SkinPopUpsList().Items(popup));
        });
        break;
    case 111:
        // Command 111 closes the topmost open popup, applying its CLOSE_OTHERPOPUPS rule.
        if (!FPopUpStack.empty())
            CloseTesterPopUp(FPopUpStack.back());
        break;
    case 410: ShowShellMenu(ShellMenu::Favourites); break;
    case 411: ShowShellMenu(ShellMenu::Tasks); break;
    case 413: ShowShellMenu(ShellMenu::New); break;
    case 414: ShowShellMenu(ShellMenu::Uni); break;
    // Any other command only closes a topmost popup that is marked CLOSE_ANYCOMMAND.
    default: CloseAnyCommandPopUp(); break;
    }
}

// ---------------------------------------------------------------------------------------------
// Shell menus

TBitmapLayer& TTesterEngine::MenuLayerMadeWhenMissing()
{
    // One menu layer is made and then reused for every shell menu until CloseShellMenu resets
    // FMenuLayer.
    if (TBitmapLayer* layer = FMenuLayer.get())
        return *layer;
    auto* layer = FView.Layers().Add<TBitmapLayer>();
    // The blend mode lets the page show through the transparent parts of the menu bitmap.
    layer->Bitmap().SetDrawMode(TDrawMode::dmBlend);
    layer->SetMouseEvents(true);
    layer->OnMouseDown = [this](TCustomLayer* sender, TMouseButton button, TShiftState shift, int x, int y) {
        THandlerScope running(*this);
        TesterMouseDown(sender, button, shift, x, y);
    };
    layer->OnMouseUp = [this](TCustomLayer* sender, TMouseButton button, TShiftState shift, int x, int y) {
        THandlerScope running(*this);
        TesterMouseUp(sender, button, shift, x, y);
    };
    FMenuLayer = layer;
    return *layer;
}

void TTesterEngine::ShowShellMenu(int menu)
{
    // Nothing is drawn when the menus are switched off, when there is no skin, or for an unknown
    // menu number.
    if (!ShowZentrelMenus || !FSkin || menu < 0 || menu >= ShellMenu::Count)
        return;
    TBitmapLayer& layer = MenuLayerMadeWhenMissing();
    TBitmap32& bitmap = layer.Bitmap();
    bitmap.BeginUpdate();
    PaintShellMenu(bitmap, menu);
    bitmap.EndUpdate();
    // Placed on the screen bitmap, so that it stays on its page point when the window is
    // resized or scrolled and lies there in the snapshot too; its size keeps it at one screen
    // pixel per pixel at the zoom it was opened at.
    const TFloat scale = std::max(TFloat(FView.Scale()), TFloat(0.001));
    layer.SetScaled(true);
    layer.SetLocation({TFloat(MenuOrigin.x()), TFloat(MenuOrigin.y()),
                       TFloat(MenuOrigin.x()) + TFloat(bitmap.Width()) / scale,
                       TFloat(MenuOrigin.y()) + TFloat(bitmap.Height()) / scale});
    bitmap.Changed();
    FShownMenu = menu;
}

void TTesterEngine::PaintShellMenu(TBitmap32& bitmap, int menu)
{
    const TShellMenuLayout& m = ShellMenus()[size_t(menu)];
    const TColor32 background = MenuColor(FSkin->ColorForBackground(), DefaultMenuColor::Background);
    const TColor32 text = MenuColor(FSkin->ColorForForeground(), DefaultMenuColor::Text);
    const TColor32 highlight = MenuColor(FSkin->ColorForHighlight(), DefaultMenuColor::Highlight);
    const TColor32 highlightText = MenuColor(FSkin->ColorForHighlightText(), DefaultMenuColor::HighlightText);

    // The bitmap starts transparent, so pixels outside Background stay see-through, for example
    // column 0 of every menu.
    bitmap.SetSize(m.Width, m.Height, clTransparentWhite32);
    const QRect& b = m.Background;
    // QRect's width is x2 - x1, so left + width gives FillRect the original x2 again, which
    // FillRect excludes.
    bitmap.FillRect(b.left(), b.top(), b.left() + b.width(), b.top() + b.height(), background);
    const QRect& h = m.Highlight;
    bitmap.FillRect(h.left(), h.top(), h.left() + h.width(), h.top() + h.height(), highlight);
    for (size_t i = 0; i < m.Items.size(); ++i)
        DrawLabelText(bitmap, QString::fromLatin1(m.Items[i].Text), MenuTextX, m.Items[i].Y, MenuFont, MenuFontSize,
                      int(i) == HighlightedMenuItem ? highlightText : text, true);
    if (const TSkinModule* module = SkinModule()) {
        TBitmap32 frame;
        TBitmap32 mask;
        // The frame is drawn last, through its mask, over the background and the text. Without the
        // skin module the menu gets no frame.
        module->LoadStoreBitmap(m.Frame, frame);
        module->LoadStoreBitmap(m.FrameMask, mask);
        DrawMaskedBitmap32(&frame, &bitmap, &mask);
    }
}

void TTesterEngine::CloseShellMenu(bool executed)
{
    TBitmapLayer* layer = FMenuLayer.get();
    if (!layer)
        return;
    // The ref is dropped before FreeLayer, so a second call finds no menu. Inside a handler the
    // layer is only retired.
    FMenuLayer.reset();
    FreeLayer(layer);
    // Logged only while ShowEngineActions is on.
    LogEngineAction(executed ? QStringLiteral("Close Last Active Zentrel Menu end Execute a command")
                             : QStringLiteral("Close Last Active Zentrel Menu because has lost focus"));
}

// ---------------------------------------------------------------------------------------------
// Log and snapshot

void TTesterEngine::LogLine(const QString& text)
{
    // FLog keeps every line, also when no callback is set.
    FLog.append(text);
    if (OnLogLine)
        OnLogLine(text);
}

void TTesterEngine::LogEngineAction(const QString& text)
{
    if (ShowEngineActions)
        LogLine(QStringLiteral("  Engine Action -> ") + text);
}

void TTesterEngine::ClearMemo()
{
    FLog.clear();
    if (OnLogCleared)
        OnLogCleared();
    // Each clear starts the log again with the ready line.
    LogLine(QStringLiteral("Simulator is Ready..."));
}

void TTesterEngine::PaintSnapshot(TBitmap32& snapshot)
{
    // Starts from an empty bitmap; FlattenImageViewTo fills it from the view.
    snapshot.SetSize(0, 0);
    FlattenImageViewTo(&FView, &snapshot);
}
