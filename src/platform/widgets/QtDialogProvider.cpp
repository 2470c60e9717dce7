#include "platform/widgets/QtDialogProvider.h"

#include "platform/core/Paths.h"
#include "platform/widgets/FocusReturn.h"
#include "platform/widgets/ModalRunner.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

namespace {
struct ButtonMap {
    TMsgDlgBtn Button;
    QMessageBox::StandardButton Qt;
    int Result;
};

// In the toolkit's order, which is also the order the buttons appear in.
const ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
    {mbAll, QMessageBox::YesToAll, mrAll},
    {mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
    {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    {mbHelp, QMessageBox::Help, mrNone},
};

QMessageBox::Icon IconFor(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QMessageBox::Warning;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtInformation: return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
    case TMsgDlgType::mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

// Messages built with a carriage return (the toolkit's line break) show as lines here.
QString DisplayText(const QString& message)
{
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

bool StaysOnTop(const QWidget* window)
{
    return window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Windows that can own a dialog: shown, not minimised, and no pop-up, tool tip or splash.
bool CanOwnDialogs(const QWidget* window)
{
    if (!window || !window->isWindow() || !window->isVisible() || window->isMinimized())
        return false;
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

// The windows in the order they were last active, the latest first; a window that stays on
// top and was active last is the one most likely to be above the others.
QList<QPointer<QWidget>>& ActivationOrder()
{
    static QList<QPointer<QWidget>> order;
    return order;
}

void NoteActivation(QWindow* focusWindow)
{
    QWidget* widget = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() && w->windowHandle() == focusWindow)
            widget = w;
    if (!widget)
        return;
    auto& order = ActivationOrder();
    order.removeIf([widget](const QPointer<QWidget>& w) { return !w || w == widget; });
    order.prepend(widget);
}

void TrackActivation()
{
    static bool tracking = false;
    if (tracking || !qApp)
        return;
    tracking = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &NoteActivation);
    NoteActivation(QGuiApplication::focusWindow());
}

// A window that stays on top, the one active most recently first.
QWidget* StayOnTopWindow()
{
    for (const QPointer<QWidget>& w : std::as_const(ActivationOrder()))
        if (CanOwnDialogs(w) && StaysOnTop(w))
            return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (CanOwnDialogs(w) && StaysOnTop(w))
            return w;
    return nullptr;
}

/** Gives the dialog the owner the dialog service chose and keeps it above that owner even where
 *  the window manager keeps windows that stay on top in a layer of their own; when the dialog
 *  closes, the window that was active before it becomes active again (the window manager
 *  would otherwise hand the focus to the main window behind a tool window). */
class TDialogOwnership {
public:
    explicit TDialogOwnership(QWidget& dialog)
        : FDialog(dialog)
        , FOpener(QApplication::activeWindow())
    {
        QWidget* owner = DialogParent();
        if (dialog.parentWidget() != owner)
            dialog.setParent(owner, dialog.windowFlags());
        if (StaysOnTop(owner))
            dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (!FOpener)
            FOpener = owner;
    }
    ~TDialogOwnership()
    {
        FDialog.hide();
        if (CanOwnDialogs(FOpener) && FOpener != &FDialog)
            ActivateAgain(FOpener);
    }
    TDialogOwnership(const TDialogOwnership&) = delete;
    TDialogOwnership& operator=(const TDialogOwnership&) = delete;

private:
    QWidget& FDialog;
    QPointer<QWidget> FOpener;
};

int RunOwnedModal(QDialog& dialog)
{
    TDialogOwnership ownership(dialog);
    return RunModal(dialog);
}

// What a window manager's title bar takes beside the caption: the window's icon, the
// minimise, maximise and close buttons and the margins between them.
constexpr int TitleBarDecorationWidth = 160;

/** A box never narrower than its caption in the title bar: Qt sizes a message box by its text
 *  and leaves only a little room for the caption, so a short message cut the caption off. The
 *  width goes in as a spacer under the box's own rows, since the box fixes its own size. */
void KeepCaptionWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + TitleBarDecorationWidth;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

/** The files chosen and the file type left selected (counted from 1, as the toolkit counts;
 *  a dialog without filters keeps the index it was given). */
struct TFileDialogResult {
    QStringList Files;
    int FilterIndex = 1;
};

std::optional<TFileDialogResult> RunFileDialog(const TFileDialogOptions& options, QFileDialog::AcceptMode mode,
                                               QFileDialog::FileMode fileMode)
{
    QFileDialog dialog(nullptr, options.Title, options.InitialDir);
    // Qt's own dialog: its name filters match without regard to case, as the toolkit's did.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(fileMode);
    if (mode == QFileDialog::AcceptSave && !options.OverwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!options.DefaultExt.isEmpty())
        dialog.setDefaultSuffix(options.DefaultExt);
    const QString filters = ToQtNameFilters(options.Filter);
    QStringList list;
    if (!filters.isEmpty()) {
        list = filters.split(QStringLiteral(";;"));
        dialog.setNameFilters(list);
        const int index = options.FilterIndex - 1;
        if (index >= 0 && index < list.size())
            dialog.selectNameFilter(list[index]);
    }
    if (!options.FileName.isEmpty())
        dialog.selectFile(options.FileName);
    if (RunOwnedModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const qsizetype chosen = list.indexOf(dialog.selectedNameFilter());
    return TFileDialogResult{dialog.selectedFiles(), chosen >= 0 ? int(chosen) + 1 : options.FilterIndex};
}
}

TQtDialogProvider::TQtDialogProvider() { TrackActivation(); }

QWidget* DialogParent()
{
    TrackActivation();
    // A modal window blocks all others: what it raises belongs to it.
    if (QWidget* modal = QApplication::activeModalWidget(); CanOwnDialogs(modal))
        return modal;
    QWidget* active = QApplication::activeWindow();
    if (CanOwnDialogs(active) && StaysOnTop(active))
        return active;
    // A window that stays on top would cover a box owned by any other window, and the program
    // would look frozen behind it.
    if (QWidget* onTop = StayOnTopWindow())
        return onTop;
    return CanOwnDialogs(active) ? active : nullptr;
}

QString MessageDlgCaption(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QStringLiteral("Warning");
    case TMsgDlgType::mtError: return QStringLiteral("Error");
    case TMsgDlgType::mtInformation: return QStringLiteral("Information");
    case TMsgDlgType::mtConfirmation: return QStringLiteral("Confirm");
    case TMsgDlgType::mtCustom: break;
    }
    return QApplication::applicationName();
}

QString ToQtNameFilters(const QString& toolkitFilter)
{
    QStringList out;
    for (const auto& [description, patterns] : ParseDialogFilter(toolkitFilter)) {
        const QString joined = patterns.join(QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses of the text; keep the description
        // as it is and add the patterns when it does not already end with them.
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('(')))
            out << description.left(description.lastIndexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (") + joined + QLatin1Char(')');
        else
            out << description + QStringLiteral(" (") + joined + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

int TQtDialogProvider::MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int,
                                  const QString& caption)
{
    QMessageBox box(IconFor(type), caption.isEmpty() ? MessageDlgCaption(type) : caption, DisplayText(message),
                    QMessageBox::NoButton);
    std::vector<std::pair<QAbstractButton*, int>> results;
    for (const ButtonMap& b : kButtons)
        if (buttons & b.Button)
            results.emplace_back(box.addButton(b.Qt), b.Result);
    if (results.empty())
        results.emplace_back(box.addButton(QMessageBox::Ok), mrOk);
    KeepCaptionWhole(box);
    RunOwnedModal(box);
    for (const auto& [button, result] : results)
        if (box.clickedButton() == button)
            return result;
    // Closed with Escape or the window's close button: the toolkit answers Cancel.
    return mrCancel;
}

void TQtDialogProvider::ShowMessage(const QString& message)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), DisplayText(message), QMessageBox::Ok);
    KeepCaptionWhole(box);
    RunOwnedModal(box);
}

std::optional<QString> TQtDialogProvider::OpenFileName(const TFileDialogOptions& options)
{
    std::optional<TFileDialogResult> result = RunFileDialog(options, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
    if (!result)
        return std::nullopt;
    return result->Files.constFirst();
}

std::optional<QStringList> TQtDialogProvider::OpenFileNames(const TFileDialogOptions& options)
{
    std::optional<TFileDialogResult> result = RunFileDialog(options, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
    if (!result)
        return std::nullopt;
    return std::move(result->Files);
}

std::optional<TFileDialogChoice> TQtDialogProvider::SaveFileChoice(const TFileDialogOptions& options)
{
    std::optional<TFileDialogResult> result = RunFileDialog(options, QFileDialog::AcceptSave, QFileDialog::AnyFile);
    if (!result)
        return std::nullopt;
    return TFileDialogChoice{result->Files.constFirst(), result->FilterIndex};
}

std::optional<QString> TQtDialogProvider::PickFolder(const QString& title, const QString& initialDir)
{
    QFileDialog dialog(nullptr, title, initialDir);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (RunOwnedModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return IncludeTrailingPathDelimiter(dialog.selectedFiles().constFirst());
}

std::optional<TColor> TQtDialogProvider::PickColor(TColor initial)
{
    const TColor rgb = ColorToRGB(initial);
    QColorDialog dialog(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (RunOwnedModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QColor c = dialog.selectedColor();
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}
