#include "platform/widgets/QtDialogProvider.h"

#include "common/Grabs.h"
#include "platform/core/Exceptions.h"
#include "platform/widgets/HourGlass.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/UiBoundary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {
// Installs a modal hook for one test and removes it afterwards.
struct ModalHookScope {
    explicit ModalHookScope(TModalHook hook) { SetModalHook(std::move(hook)); }
    ~ModalHookScope() { SetModalHook({}); }
};

QAbstractButton* ButtonWithText(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* b : box.buttons())
        if (b->text().remove(QLatin1Char('&')) == text)
            return b;
    return nullptr;
}
}

TEST(QtDialogProvider, MessageDlgAnswersTheClickedButton)
{
    struct Case {
        TMsgDlgButtons Buttons;
        QString Click;
        int Expected;
    };
    const Case cases[] = {
        {mbYesNoCancel, QStringLiteral("Yes"), mrYes},
        {mbYesNoCancel, QStringLiteral("No"), mrNo},
        {mbYesNoCancel, QStringLiteral("Cancel"), mrCancel},
        {mbOK, QStringLiteral("OK"), mrOk},
    };
    TQtDialogProvider provider;
    for (const Case& c : cases) {
        QString seenCaption;
        ModalHookScope scope([&](QDialog& dialog) {
            auto& box = static_cast<QMessageBox&>(dialog);
            seenCaption = box.windowTitle();
            QAbstractButton* button = ButtonWithText(box, c.Click);
            ASSERT_NE(button, nullptr) << c.Click.toStdString();
            button->click();
        });
        EXPECT_EQ(provider.MessageDlg(QStringLiteral("Question?"), TMsgDlgType::mtConfirmation, c.Buttons, 0), c.Expected);
        EXPECT_EQ(seenCaption, QStringLiteral("Confirm"));
    }
}

TEST(QtDialogProvider, MessageDlgClosedWithEscapeAnswersCancelAndShowsLineBreaks)
{
    TQtDialogProvider provider;
    QString shownText;
    ModalHookScope scope([&](QDialog& dialog) {
        shownText = static_cast<QMessageBox&>(dialog).text();
        dialog.reject();
    });
    EXPECT_EQ(provider.MessageDlg(QStringLiteral("Save changes\rto this project?"), TMsgDlgType::mtWarning, mbYes | mbNo, 0), mrCancel);
    EXPECT_EQ(shownText, QStringLiteral("Save changes\nto this project?"));
}

TEST(QtDialogProvider, SaveDialogAddsTheDefaultExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TQtDialogProvider provider;
    ModalHookScope scope([&](QDialog& dialog) {
        auto& fileDialog = static_cast<QFileDialog&>(dialog);
        auto* edit = fileDialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("MySkin"));
        QMetaObject::invokeMethod(&fileDialog, "accept");
    });
    TFileDialogOptions options;
    options.Title = QStringLiteral("Save Skin Project");
    options.InitialDir = dir.path();
    options.Filter = QStringLiteral("Skin project (*.Qvx)|*.Qvx");
    options.DefaultExt = QStringLiteral("Qvx");
    const auto name = provider.SaveFileName(options);
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(*name, dir.filePath(QStringLiteral("MySkin.Qvx")));
}

TEST(QtDialogProvider, MessageDlgShowsTheCaptionAskedFor)
{
    TQtDialogProvider provider;
    QString seenCaption;
    ModalHookScope scope([&](QDialog& dialog) {
        seenCaption = dialog.windowTitle();
        dialog.reject();
    });
    provider.MessageDlg(QStringLiteral("No help"), TMsgDlgType::mtWarning, mbOK, 0, QStringLiteral("Warning!"));
    EXPECT_EQ(seenCaption, QStringLiteral("Warning!"));
    provider.MessageDlg(QStringLiteral("No help"), TMsgDlgType::mtWarning, mbOK, 0);
    EXPECT_EQ(seenCaption, QStringLiteral("Warning"));
}

// A short message under a long caption: the box is as wide as the caption in a title bar
// that also holds the window's icon and three buttons, so the caption is never cut off.
TEST(QtDialogProvider, AMessageBoxIsWideEnoughForItsCaption)
{
    TQtDialogProvider provider;
    struct TCase {
        QString Caption;
        QString Message;
    };
    const TCase cases[] = {
        {QStringLiteral("Add PopUp(s) to Skin From file(s)"), QStringLiteral("data error")},
        {QString(), QStringLiteral("data error")}, // "Error"
        {QStringLiteral("Confirm"), QStringLiteral("A message much longer than its caption, as most of them are.")},
    };
    for (const TCase& c : cases) {
        int boxWidth = 0;
        QString title;
        int textWidth = 0;
        ModalHookScope scope([&](QDialog& dialog) {
            boxWidth = dialog.width();
            title = dialog.windowTitle();
            textWidth = dialog.fontMetrics().horizontalAdvance(c.Message);
            SaveGrab(dialog, QStringLiteral("messagebox-caption.png"));
            dialog.reject();
        });
        provider.MessageDlg(c.Message, TMsgDlgType::mtError, mbOK, 0, c.Caption);
        QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
        titleFont.setBold(true);
        // Icon and three buttons of a title bar take at least 4 x 24 pixels beside the caption.
        EXPECT_GE(boxWidth, QFontMetrics(titleFont).horizontalAdvance(title) + 4 * 24) << title.toStdString();
        EXPECT_GT(boxWidth, textWidth);
        // Not wider than it needs: the long message alone decides its box.
        EXPECT_LT(boxWidth, std::max(QFontMetrics(titleFont).horizontalAdvance(title) + 200, textWidth + 200));
    }
}

// The user types a bare name and picks the third file type: the answer carries both.
TEST(QtDialogProvider, SaveDialogAnswersTheFileTypeTheUserPicked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TQtDialogProvider provider;
    struct TCase {
        int Opened;
        int Picked; // 0: left as opened
        int Expected;
    };
    for (const TCase c : {TCase{1, 3, 3}, TCase{2, 0, 2}, TCase{3, 1, 1}}) {
        ModalHookScope scope([&](QDialog& dialog) {
            auto& fileDialog = static_cast<QFileDialog&>(dialog);
            if (c.Picked > 0)
                fileDialog.selectNameFilter(fileDialog.nameFilters().at(c.Picked - 1));
            auto* edit = fileDialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setText(QStringLiteral("pic"));
            QMetaObject::invokeMethod(&fileDialog, "accept");
        });
        TFileDialogOptions options;
        options.InitialDir = dir.path();
        options.Filter = QStringLiteral("Bitmap (*.bmp)|*.bmp|Targa (*.tga)|*.tga|PNG (*.png)|*.png");
        options.FilterIndex = c.Opened;
        const auto choice = provider.SaveFileChoice(options);
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(choice->FileName, dir.filePath(QStringLiteral("pic")));
        EXPECT_EQ(choice->FilterIndex, c.Expected) << c.Opened << " " << c.Picked;
    }
}

TEST(QtDialogProvider, FileFiltersMatchExtensionsWithoutRegardToCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"UPPER.QVX", "lower.qvx", "Other.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TQtDialogProvider provider;
    QStringList offered;
    ModalHookScope scope([&](QDialog& dialog) {
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QModelIndex root = model->index(dir.path());
        auto enabled = [&] {
            QStringList names;
            for (int row = 0; row < model->rowCount(root); ++row) {
                const QModelIndex index = model->index(row, 0, root);
                // Files the filter rejects are shown disabled or not at all.
                if (model->flags(index) & Qt::ItemIsEnabled)
                    names << model->fileName(index);
            }
            return names;
        };
        // The model fills its rows in the background: wait until two files are offered.
        EXPECT_TRUE(QTest::qWaitFor([&] { return enabled().size() >= 2; }));
        offered = enabled();
        dialog.reject();
    });
    TFileDialogOptions options;
    options.InitialDir = dir.path();
    options.Filter = QStringLiteral("Skin project (*.Qvx)|*.Qvx");
    EXPECT_FALSE(provider.OpenFileName(options).has_value());
    offered.sort();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("UPPER.QVX"), QStringLiteral("lower.qvx")}));
}

// The dialog for several files lets the user choose more than one and answers all of them;
// the plain open dialog allows only one.
TEST(QtDialogProvider, OpenDialogForSeveralFilesAnswersEveryChosenFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"One.Spf", "Two.Spf"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TQtDialogProvider provider;
    QFileDialog::FileMode seenMode = QFileDialog::AnyFile;
    ModalHookScope scope([&](QDialog& dialog) {
        auto& fileDialog = static_cast<QFileDialog&>(dialog);
        seenMode = fileDialog.fileMode();
        auto* edit = fileDialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("\"Two.Spf\" \"One.Spf\""));
        QMetaObject::invokeMethod(&fileDialog, "accept");
    });
    TFileDialogOptions options;
    options.InitialDir = dir.path();
    options.Filter = QStringLiteral("Skin  Page File (*.Spf)|*.Spf");
    const std::optional<QStringList> names = provider.OpenFileNames(options);
    EXPECT_EQ(seenMode, QFileDialog::ExistingFiles);
    ASSERT_TRUE(names.has_value());
    QStringList sorted = *names;
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{dir.filePath(QStringLiteral("One.Spf")), dir.filePath(QStringLiteral("Two.Spf"))}));

    provider.OpenFileName(options);
    EXPECT_EQ(seenMode, QFileDialog::ExistingFile);
}

TEST(QtDialogProvider, CancelledFileDialogAnswersNothing)
{
    TQtDialogProvider provider;
    ModalHookScope scope([](QDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(provider.OpenFileName(TFileDialogOptions{}).has_value());
    EXPECT_FALSE(provider.OpenFileNames(TFileDialogOptions{}).has_value());
    EXPECT_FALSE(provider.PickFolder(QStringLiteral("Folder"), QString()).has_value());
    EXPECT_FALSE(provider.PickColor(clRed).has_value());
}

namespace {
// A window shown and made active, as the user would leave it.
void ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The main window, shown and active, and a tool window that stays on top of it, not yet shown.
struct TMainAndToolWindow {
    TMainAndToolWindow()
    {
        Main.resize(400, 300);
        ShowActive(Main);
        Tool.resize(200, 150);
    }
    QWidget Main;
    QDialog Tool{nullptr, Qt::Tool | Qt::WindowStaysOnTopHint};
};
}

// A message raised while a window that stays on top is open belongs to that window and stays
// on top itself, so that it can never open below it: whether that window is active, a window
// below it is (the main window), or it runs modally (the image editor working on a picture).
TEST(QtDialogProvider, MessageRaisedWhileAWindowStaysOnTopBelongsToThatWindow)
{
    enum class TActive { OnTopWindow, MainWindow, OnTopModal };
    struct TCase {
        const char* Name;
        TActive Active;
    };
    const TCase cases[] = {
        {"tool window active", TActive::OnTopWindow},
        {"main window active below a tool window", TActive::MainWindow},
        {"modal window that stays on top", TActive::OnTopModal},
    };
    TQtDialogProvider provider;
    for (const TCase& c : cases) {
        TMainAndToolWindow windows;
        QWidget& main = windows.Main;
        QDialog& onTop = windows.Tool;
        QWidget* owner = nullptr;
        bool boxOnTop = false;
        int boxes = 0;
        ModalHookScope scope([&](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                ++boxes;
                owner = box->parentWidget();
                boxOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                box->reject();
                return;
            }
            // The modal window: it raises the message, then closes.
            provider.MessageDlg(QStringLiteral("PNG image is not valid"), TMsgDlgType::mtError, mbOK, 0);
            dialog.reject();
        });
        if (c.Active == TActive::OnTopModal) {
            RunModal(onTop);
        } else {
            ShowActive(onTop);
            if (c.Active == TActive::MainWindow)
                ShowActive(main);
            provider.MessageDlg(QStringLiteral("PNG image is not valid"), TMsgDlgType::mtError, mbOK, 0);
        }
        EXPECT_EQ(boxes, 1) << c.Name;
        EXPECT_EQ(owner, &onTop) << c.Name;
        EXPECT_TRUE(boxOnTop) << c.Name;
    }
}

// Without a window that stays on top the message belongs to the active window and is an
// ordinary one.
TEST(QtDialogProvider, MessageBelongsToTheActiveWindowWhenNoneStaysOnTop)
{
    QWidget main;
    main.resize(400, 300);
    ShowActive(main);
    QWidget* owner = nullptr;
    bool boxOnTop = true;
    ModalHookScope scope([&](QDialog& dialog) {
        owner = dialog.parentWidget();
        boxOnTop = dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        dialog.reject();
    });
    TQtDialogProvider provider;
    provider.ShowMessage(QStringLiteral("Done"));
    EXPECT_EQ(owner, &main);
    EXPECT_FALSE(boxOnTop);
}

// When a dialog of the service closes, the window that opened it is the active one again, even
// where the window system hands the focus to another window (the main window behind a tool
// window) as the dialog goes.
TEST(QtDialogProvider, OpenerIsActiveAgainAfterTheDialogCloses)
{
    struct TCase {
        const char* Name;
        std::function<void(TQtDialogProvider&)> Run;
    };
    const TCase cases[] = {
        {"open file", [](TQtDialogProvider& p) { p.OpenFileName(TFileDialogOptions{}); }},
        {"save file", [](TQtDialogProvider& p) { p.SaveFileChoice(TFileDialogOptions{}); }},
        {"folder", [](TQtDialogProvider& p) { p.PickFolder(QStringLiteral("Folder"), QString()); }},
        {"message", [](TQtDialogProvider& p) { p.MessageDlg(QStringLiteral("Sure?"), TMsgDlgType::mtConfirmation, mbYes | mbNo, 0); }},
    };
    TQtDialogProvider provider;
    for (const TCase& c : cases) {
        TMainAndToolWindow windows;
        QWidget& main = windows.Main;
        QDialog& tool = windows.Tool;
        ShowActive(tool);
        ModalHookScope scope([&](QDialog& dialog) {
            // The window system's choice once the dialog is gone: the main window.
            QObject::connect(&dialog, &QDialog::finished, &main, [&main] { main.activateWindow(); });
            dialog.reject();
        });
        c.Run(provider);
        QCoreApplication::processEvents(); // the activations the window system queued meanwhile
        EXPECT_EQ(QApplication::activeWindow(), &tool) << c.Name;
    }
}

TEST(QtDialogProvider, ToolkitFiltersBecomeQtFilters)
{
    struct Case {
        QString In;
        QString Out;
    };
    const Case cases[] = {
        {QStringLiteral("Skin project (*.Qvx)|*.Qvx"), QStringLiteral("Skin project (*.Qvx)")},
        {QStringLiteral("Pictures|*.bmp;*.png|All files (*.*)|*.*"), QStringLiteral("Pictures (*.bmp *.png);;All files (*.*)")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToQtNameFilters(c.In), c.Out) << c.In.toStdString();
}

TEST(HourGlass, CursorIsRestoredWhenAnExceptionPasses)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    try {
        THourGlass wait;
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        RaiseAssertion();
    } catch (const EAssertionFailed&) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(UiBoundary, RunGuardedShowsTheMessageInAnErrorBox)
{
    TScriptedDialogsGuard dialogs;
    dialogs->QueueResult(mrOk);
    EXPECT_FALSE(RunGuarded([] { RaiseListIndexError(3); }));
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].Text, QStringLiteral("List index out of bounds (3)"));
    EXPECT_EQ(dialogs->Calls()[0].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(RunGuarded([] {}));
    EXPECT_EQ(dialogs->Calls().size(), 1u);
}
