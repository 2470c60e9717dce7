#include "kernel/TCommonIDEForm.h"

#include "kernel/IDEFormPlacement.h"
#include "kernel/IDEFormRegistry.h"
#include "kernel/MBaseSuperMemINI.h"
#include "platform/core/ClassRef.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

static_assert(MaxWindowSide == QWIDGETSIZE_MAX);

namespace {
const QString kVisible = QStringLiteral("Visible");
const QString kPosX = QStringLiteral("PosX");
const QString kPosY = QStringLiteral("PosY");
const QString kPosW = QStringLiteral("PosW");
const QString kPosH = QStringLiteral("PosH");
const QString kMaximized = QStringLiteral("Maximized");

std::vector<TCommonIDEForm*>& LiveForms()
{
    static std::vector<TCommonIDEForm*> forms;
    return forms;
}

QPointer<QWidget>& MainForm()
{
    static QPointer<QWidget> form;
    return form;
}

TFormRect WorkAreaOf(const QScreen* screen)
{
    if (!screen)
        return TFormRect{0, 0, 1024, 768};
    const QRect area = screen->availableGeometry();
    return TFormRect{area.x(), area.y(), area.width(), area.height()};
}

TWorkAreaSeam& WorkAreaSeam()
{
    static TWorkAreaSeam seam;
    return seam;
}

// The work area of the screen the place is mostly on, else of the primary screen.
TFormRect WorkAreaFor(const TFormRect& place)
{
    if (const TWorkAreaSeam& seam = WorkAreaSeam())
        return seam();
    // In 64 bits: a place read from the settings file may lie anywhere.
    const auto middle = [](int start, int length) {
        return int(std::clamp<int64_t>(int64_t(start) + length / 2, INT_MIN, INT_MAX));
    };
    const QScreen* screen = QGuiApplication::screenAt(QPoint(middle(place.X, place.W), middle(place.Y, place.H)));
    return WorkAreaOf(screen ? screen : QGuiApplication::primaryScreen());
}

TFormRect PrimaryWorkArea()
{
    if (const TWorkAreaSeam& seam = WorkAreaSeam())
        return seam();
    return WorkAreaOf(QGuiApplication::primaryScreen());
}

QSize ScreenSize()
{
    // A work area given in place of the screens reaches to the screen's right and bottom edges.
    if (const TWorkAreaSeam& seam = WorkAreaSeam()) {
        const TFormRect area = seam();
        return QSize(area.X + area.W, area.Y + area.H);
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}
}

TWorkAreaSeam SetWorkAreaSeam(TWorkAreaSeam seam)
{
    return std::exchange(WorkAreaSeam(), std::move(seam));
}

std::optional<QPoint> PlaceOverMainForm(QSize size)
{
    const QWidget* main = ApplicationMainForm();
    if (!main || !main->isVisible())
        return std::nullopt;
    const QRect frame = main->frameGeometry();
    QPoint topLeft(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2);
    // Kept on the screen the main window is on, its title bar reachable.
    if (const QScreen* screen = main->screen()) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    return topLeft;
}

TCommonIDEForm::TCommonIDEForm(QWidget* parent)
    : QDialog(parent)
{
    SetBorderStyle(FBorderStyle);
    LiveForms().push_back(this);
}

TCommonIDEForm::~TCommonIDEForm()
{
    auto& forms = LiveForms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

void TCommonIDEForm::SetBorderStyle(TFormBorderStyle style)
{
    FBorderStyle = style;
    // The window type decides the decoration: a tool window's small caption, a dialog's
    // frame without minimise and maximise, a plain window otherwise.
    Qt::WindowFlags flags = windowFlags() & ~Qt::WindowType_Mask;
    if (style == TFormBorderStyle::bsToolWindow || style == TFormBorderStyle::bsSizeToolWin)
        flags |= Qt::Tool;
    else if (style == TFormBorderStyle::bsDialog)
        flags |= Qt::Dialog;
    else
        flags |= Qt::Window;
    flags.setFlag(Qt::FramelessWindowHint, style == TFormBorderStyle::bsNone);
    setWindowFlags(flags);
}

bool TCommonIDEForm::IsSizeable() const
{
    return FBorderStyle == TFormBorderStyle::bsSizeable || FBorderStyle == TFormBorderStyle::bsSizeToolWin;
}

int TCommonIDEForm::ExecuteFor(TPersistent*, int, int, int)
{
    return 0;
}

void TCommonIDEForm::CloseIfEditing(TPersistent* obj)
{
    if (!FEditedObject || !obj || !FEditedIsComponent || FEditedObject == obj)
        close();
}

void TCommonIDEForm::CloseAllEditedObjects() {}

bool TCommonIDEForm::CloseQuery() { return true; }

void TCommonIDEForm::SetEditedObject(TPersistent* obj)
{
    FEditedObject = obj;
    FEditedIsComponent = IsComponentObject(obj);
}

QRect TCommonIDEForm::NormalPlace() const
{
    if (!isMaximized() && !isFullScreen())
        return QRect(pos(), size());
    if (FRestoredNormal.isValid())
        return FRestoredNormal;
    // The toolkit keeps the client area's normal place; the frame lies around it as it did.
    const QRect normal = normalGeometry();
    return QRect(normal.topLeft() - QPoint(FNormalMargins.left(), FNormalMargins.top()), normal.size());
}

void TCommonIDEForm::SaveFormPosition(TSuperMemINI* ini, const TIDEFormClassRec& rec)
{
    if (!ini)
        return;
    const QRect place = NormalPlace();
    if (!rec.SharedToolPosition) {
        ini->WriteBool(rec.Name, kVisible, isVisible());
        ini->WriteInteger(rec.Name, kPosX, place.x());
        ini->WriteInteger(rec.Name, kPosY, place.y());
    }
    ini->WriteInteger(rec.Name, kPosW, place.width());
    ini->WriteInteger(rec.Name, kPosH, place.height());
    // Only a maximised main window adds a key: the section of any other stays as it was.
    if (this == ApplicationMainForm() && isMaximized())
        ini->WriteBool(rec.Name, kMaximized, true);
    else if (ini->ValueExists(rec.Name, kMaximized))
        ini->DeleteKey(rec.Name, kMaximized);
}

void TCommonIDEForm::LoadFormPosition(TSuperMemINI* ini, TIDEFormClassRec& rec)
{
    if (!ini || (!rec.SharedToolPosition && rec.Positioned))
        return;
    const bool mainForm = static_cast<QWidget*>(rec.Instance.data()) == ApplicationMainForm();
    if (!mainForm)
        FPosition = TPosition::poDesigned;
    // Where the window is now. One that was never placed has no place of its own yet: a tool
    // window then opens over the main window, the main window where the window system puts it.
    QPoint current = pos();
    const bool placedBefore = testAttribute(Qt::WA_Moved);
    const std::optional<QPoint> overMain = placedBefore || mainForm ? std::nullopt : PlaceOverMainForm(size());
    if (overMain)
        current = *overMain;
    TFormRect stored{current.x(), current.y(), width(), height()};
    bool storedPlace = false;
    if (!rec.SharedToolPosition) {
        rec.VisibleAtStart = ini->ReadBool(rec.Name, kVisible, false);
        stored.X = ini->ReadInteger(rec.Name, kPosX, current.x());
        stored.Y = ini->ReadInteger(rec.Name, kPosY, current.y());
        storedPlace = ini->ValueExists(rec.Name, kPosX) || ini->ValueExists(rec.Name, kPosY);
    }
    stored.W = ini->ReadInteger(rec.Name, kPosW, width());
    stored.H = ini->ReadInteger(rec.Name, kPosH, height());
    if (rec.SharedToolPosition) {
        stored.X = ToolsFormsX();
        stored.Y = ToolsFormsY();
        storedPlace = true;
    }
    // The frame is not known before the window is shown: its title bar is taken to be the
    // style's, and the place is put right once the window system has told the frame.
    const int titleHeight = std::max(1, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    // The settings file is outside data: a size it stores that the work area cannot show is cut
    // to it before anything is reckoned from it. (The window's own size is the toolkit's; a
    // main window larger than the area at its first start is fitted with its real frame below.)
    if (ini->ValueExists(rec.Name, kPosW) || ini->ValueExists(rec.Name, kPosH))
        stored = CutStoredSize(stored, WorkAreaFor(stored), titleHeight);
    const QSize screen = ScreenSize();
    TFormRect placed = PlaceIDEForm(stored, width(), height(), screen.width(), screen.height());
    const bool maximized = mainForm && ini->ReadBool(rec.Name, kMaximized, false);
    if (mainForm && storedPlace) {
        // Only the client area is kept on the work area for now: a frame guessed too large
        // would move a place that is on the work area.
        placed = KeepOnWorkArea(placed, WorkAreaFor(placed), titleHeight);
        FFramePlacement = maximized ? TFramePlacement::None : TFramePlacement::KeepOnWorkArea;
    } else if (mainForm) {
        // The first start: the size the window asks for, as far as the work area allows,
        // centred with the title bar it will have.
        FWantedSize = QSize(placed.W, placed.H);
        const TFormRect frame = CentreOnWorkArea(placed.W, placed.H + titleHeight, PrimaryWorkArea());
        placed = TFormRect{frame.X, frame.Y, frame.W, frame.H - titleHeight};
        FFramePlacement = maximized ? TFramePlacement::None : TFramePlacement::Centre;
    }
    // Nothing stored, nothing to correct and no main window to open over: the window system
    // chooses the place (the toolkit's default position).
    const bool systemPlace = !mainForm && !storedPlace && !placedBefore && !overMain && placed.X == current.x()
        && placed.Y == current.y();
    // The size first: a resize after the frame was placed would take that place for the client
    // area's, and the window would creep up by its title bar at every start.
    if (IsSizeable())
        resize(placed.W, placed.H);
    if (!systemPlace)
        MoveFrameTo(QPoint(placed.X, placed.Y));
    if (maximized) {
        FRestoredNormal = QRect(systemPlace ? pos() : QPoint(placed.X, placed.Y), size());
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    if (rec.SharedToolPosition)
        SetToolsFormsPosition(placed.X, placed.Y);
    rec.Positioned = true;
}

void TCommonIDEForm::MoveFrameTo(QPoint topLeft)
{
    move(topLeft);
    // A window whose native window exists but has not been shown yet (the main window while it
    // is being shown) does not know its frame: the position would be taken for its client
    // area's, and the window would creep down by its title bar at every start. The window
    // system is asked to put the frame there instead.
    if (QWindow* window = windowHandle(); window && !window->isVisible())
        window->setFramePosition(topLeft);
}

void TCommonIDEForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (FShownOnce || event->spontaneous())
        return;
    FShownOnce = true;
    // A fixed border keeps the designed size.
    if (!IsSizeable())
        setFixedSize(size());
    if (FPosition == TPosition::poScreenCenter || FPosition == TPosition::poDesktopCenter
        || FPosition == TPosition::poMainFormCenter || FPosition == TPosition::poOwnerFormCenter) {
        const QSize screen = ScreenSize();
        move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
    }
}

void TCommonIDEForm::NoteFrameMargins()
{
    // Asked of the window system, which knows the frame before the widget does; the state is
    // reported before a maximised window's new place, so the margins are the normal frame's.
    if (isVisible() && windowHandle() && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        FNormalMargins = windowHandle()->frameMargins();
        // Put right once the event that told the frame is over: inside it the window system
        // is still placing the window.
        if (FFramePlacement != TFramePlacement::None && !FNormalMargins.isNull())
            QTimer::singleShot(0, this, [this] { PlaceFrameOnWorkArea(); });
    }
}

void TCommonIDEForm::PlaceFrameOnWorkArea()
{
    const TFramePlacement placement = std::exchange(FFramePlacement, TFramePlacement::None);
    if (placement == TFramePlacement::None || !isVisible() || isMaximized() || isFullScreen())
        return;
    const QMargins& m = FNormalMargins;
    // As the window system has it: the widget's own idea of its frame may lag behind.
    const QRect f = windowHandle()->frameGeometry();
    const TFormRect frame{f.x(), f.y(), f.width(), f.height()};
    const TFormRect area = WorkAreaFor(frame);
    TFormRect placed = frame;
    if (placement == TFramePlacement::Centre) {
        // The size the window asked for, with the frame it has, as far as the area allows.
        placed = CentreOnWorkArea(FWantedSize.width() + m.left() + m.right(),
                                  FWantedSize.height() + m.top() + m.bottom(), area);
        if (placed.W != frame.W || placed.H != frame.H)
            resize(placed.W - m.left() - m.right(), placed.H - m.top() - m.bottom());
    } else {
        placed = KeepOnWorkArea(frame, area, m.top());
    }
    if (placed.X != frame.X || placed.Y != frame.Y)
        windowHandle()->setFramePosition(QPoint(placed.X, placed.Y));
}

void TCommonIDEForm::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    NoteFrameMargins();
}

void TCommonIDEForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    NoteFrameMargins();
}

void TCommonIDEForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange)
        NoteFrameMargins();
    // Once normal, the window's own place is its normal place again.
    if (event->type() == QEvent::WindowStateChange && !isMaximized() && !isFullScreen())
        FRestoredNormal = QRect();
}

void TCommonIDEForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool IsComponentObject(const TPersistent* obj)
{
    if (!obj)
        return false;
    // Matched by name, so whichever layer declares the component class is recognised.
    for (const TClassRef* c = &obj->ClassType(); c; c = c->ClassParent())
        if (c->ClassName() == QLatin1String("TComponent"))
            return true;
    return false;
}

QList<TCommonIDEForm*> ScreenIDEForms()
{
    const auto& forms = LiveForms();
    return QList<TCommonIDEForm*>(forms.begin(), forms.end());
}

QWidget* ApplicationMainForm()
{
    return MainForm();
}

void SetApplicationMainForm(QWidget* form)
{
    MainForm() = form;
}

TIDEFormClassRef::TIDEFormClassRef(QString className, const std::type_info& type, Factory factory, bool modalOnly)
    : FClassName(std::move(className))
    , FType(type)
    , FFactory(std::move(factory))
    , FModalOnly(modalOnly)
{
}

bool TIDEFormClassRef::IsClassOf(const TCommonIDEForm* form) const
{
    return form && std::type_index(typeid(*form)) == FType;
}

std::unique_ptr<TCommonIDEForm> TIDEFormClassRef::NewInstance() const
{
    return FFactory ? FFactory() : nullptr;
}
