/*
 * Two windows, one for a page and one for a popup, each holding one property frame, created
 * through the IDE form registry and found again through it. ExecuteFor shows the page or popup
 * passed in, selects the editor tab and shows the window. A hide that does not come from the
 * window system makes the window let go of what it shows. The free functions reach whichever of
 * the two windows the registry has made, to detach them or to load and store their layouts.
 */
#include "designer/SkinItemEditorWindows.h"

#include "designer/FFrameSkinPageEditor.h"
#include "designer/FFrameSkinPageProperties.h"
#include "designer/FFrameSkinPopUpEditor.h"
#include "designer/FFrameSkinPopUpProperties.h"
#include "document/XSkinPage.h"
#include "kernel/IDEFormRegistry.h"

#include <QHideEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

template <class T>
T* MadeWindow(const QString& name)
{
    const TIDEFormClassRec* rec = FindIDEFormClassRecByName(name);
    // Null when the registry has no record under that name, or when its instance is not yet made
    // or is not of type T.
    return rec ? dynamic_cast<T*>(rec->Instance.data()) : nullptr;
}

/** The window's client: the property frame filling it. */
void FillWith(TCommonIDEForm& window, QWidget* frame)
{
    // The frame fills the window with a two-pixel margin; the window is sizeable and starts at 900
    // by 620.
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(frame);
    window.SetBorderStyle(TFormBorderStyle::bsSizeable);
    window.resize(900, 620);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TSkinPageEditorWindow

const QString TSkinPageEditorWindow::FormName = QStringLiteral("SkinPageEditor");

TSkinPageEditorWindow::TSkinPageEditorWindow(QWidget* parent)
    : TCommonIDEForm(parent)
    , PageProperties(new TFrameSkinPageProperties(this))
{
    setObjectName(FormName);
    FillWith(*this, PageProperties);
    // The caption follows renames made in the frame.
    PageProperties->OnNameChanged = [this] { UpdateCaption(); };
    // The layout is loaded before the first caption, while no page is shown yet.
    PageProperties->LoadLayout();
    UpdateCaption();
}

TSkinPageEditorWindow::~TSkinPageEditorWindow() = default;

TSkinPageEditorWindow* TSkinPageEditorWindow::Instance() { return MadeWindow<TSkinPageEditorWindow>(FormName); }

int TSkinPageEditorWindow::ExecuteFor(TPersistent* obj, int, int, int)
{
    auto* page = dynamic_cast<TSkinPage*>(obj);
    // Anything but a page, null included, leaves the window as it is. The answer is 0 either way.
    if (!page)
        return 0;
    PageProperties->ShowPage(page);
    // Each call selects the editor tab again, whichever tab was left open.
    PageProperties->PageControl1->setCurrentIndex(TFrameSkinPageProperties::EditorTab);
    UpdateCaption();
    show();
    return 0;
}

void TSkinPageEditorWindow::UpdateCaption()
{
    const TSkinPage* page = PageProperties->Page();
    setWindowTitle(QStringLiteral("Skin Page Editor : ") + (page ? page->NAME() : QString()));
}

void TSkinPageEditorWindow::hideEvent(QHideEvent* event)
{
    // The base class handles the event first. Spontaneous hides come from the window system, such
    // as minimising, and keep the page.
    TCommonIDEForm::hideEvent(event);
    // Closed, not minimised: a window nobody sees holds no page.
    if (!event->spontaneous())
        ShowNothing();
}

void TSkinPageEditorWindow::ShowNothing()
{
    // Handing the frame null makes it let go of the page, and the caption then names none.
    PageProperties->ShowPage(nullptr);
    UpdateCaption();
}

// ---------------------------------------------------------------------------------------------
// TSkinPopUpEditorWindow

const QString TSkinPopUpEditorWindow::FormName = QStringLiteral("SkinPopUpEditor");

TSkinPopUpEditorWindow::TSkinPopUpEditorWindow(QWidget* parent)
    : TCommonIDEForm(parent)
    , PopUpProperties(new TFrameSkinPopUpProperties(this))
{
    setObjectName(FormName);
    FillWith(*this, PopUpProperties);
    // The popup caption shows FILENAME, which plays the part the page's NAME plays in the page
    // caption.
    PopUpProperties->OnNameChanged = [this] { UpdateCaption(); };
    PopUpProperties->LoadLayout();
    UpdateCaption();
}

TSkinPopUpEditorWindow::~TSkinPopUpEditorWindow() = default;

TSkinPopUpEditorWindow* TSkinPopUpEditorWindow::Instance() { return MadeWindow<TSkinPopUpEditorWindow>(FormName); }

int TSkinPopUpEditorWindow::ExecuteFor(TPersistent* obj, int, int, int)
{
    auto* popup = dynamic_cast<TSkinPopUp*>(obj);
    // As for pages: only a popup is shown, and the answer is always 0.
    if (!popup)
        return 0;
    PopUpProperties->ShowPopUp(popup);
    PopUpProperties->PageControl1->setCurrentIndex(TFrameSkinPopUpProperties::EditorTab);
    UpdateCaption();
    show();
    return 0;
}

void TSkinPopUpEditorWindow::UpdateCaption()
{
    const TSkinPopUp* popup = PopUpProperties->PopUp();
    setWindowTitle(QStringLiteral("Skin PopUp Editor : ") + (popup ? popup->FILENAME() : QString()));
}

void TSkinPopUpEditorWindow::hideEvent(QHideEvent* event)
{
    TCommonIDEForm::hideEvent(event);
    // Only a hide that does not come from the window system lets go of the popup, as in the page
    // window.
    if (!event->spontaneous())
        ShowNothing();
}

void TSkinPopUpEditorWindow::ShowNothing()
{
    PopUpProperties->ShowPopUp(nullptr);
    UpdateCaption();
}

// ---------------------------------------------------------------------------------------------

void DetachEditorWindows()
{
    // A window the registry has not made yet holds nothing, so it is skipped.
    if (TSkinPageEditorWindow* window = TSkinPageEditorWindow::Instance())
        window->ShowNothing();
    if (TSkinPopUpEditorWindow* window = TSkinPopUpEditorWindow::Instance())
        window->ShowNothing();
}

void LoadEditorWindowsLayout()
{
    // Each frame reads its own layout. A window that is not made yet loads its layout in its
    // constructor instead.
    if (TSkinPageEditorWindow* window = TSkinPageEditorWindow::Instance())
        window->PageProperties->LoadLayout();
    if (TSkinPopUpEditorWindow* window = TSkinPopUpEditorWindow::Instance())
        window->PopUpProperties->LoadLayout();
}

void StoreEditorWindowsLayout()
{
    // Only windows that exist write their positions; a window never made leaves the settings as
    // they are.
    if (TSkinPageEditorWindow* window = TSkinPageEditorWindow::Instance())
        window->PageProperties->StoreLayout();
    if (TSkinPopUpEditorWindow* window = TSkinPopUpEditorWindow::Instance())
        window->PopUpProperties->StoreLayout();
}
