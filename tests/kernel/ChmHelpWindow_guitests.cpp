#include "kernel/ChmHelpWindow.h"

#include "kernel/TCommonIDEForm.h"
#include "platform/widgets/ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

#ifdef VELMORAN_HELP_FILE

namespace {

const QString kHelpFile = QStringLiteral(VELMORAN_HELP_FILE);

THtmlHelpCall Call(THHCommand command, const QString& file, quint32 context = 0, const QString& keyword = {})
{
    THtmlHelpCall call;
    call.Command = command;
    call.File = file;
    call.Context = context;
    call.Keyword = keyword;
    return call;
}

} // namespace

TEST(ChmHelpWindow, ContextTopicAndKeywordRequestsShowTheirTopics)
{
    TChmHelpLibrary library;
    library.HtmlHelp(Call(THHCommand::HH_HELP_CONTEXT, kHelpFile, 1003));
    TChmHelpWindow* window = library.Window(kHelpFile);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CurrentTopic(), QStringLiteral("/Support.htm"));
    EXPECT_TRUE(window->Browser()->toPlainText().contains(QStringLiteral("Support")));

    library.HtmlHelp(Call(THHCommand::HH_DISPLAY_TOPIC, kHelpFile + QStringLiteral("::/TSkinPage.htm")));
    EXPECT_EQ(window->CurrentTopic(), QStringLiteral("/TSkinPage.htm"));

    library.HtmlHelp(Call(THHCommand::HH_DISPLAY_INDEX, kHelpFile, 0, QStringLiteral("lock")));
    EXPECT_EQ(window->CurrentTopic(), QStringLiteral("/TPageLockIcon.htm"));
    EXPECT_GT(window->ContentsTree()->topLevelItemCount(), 0);
    EXPECT_GT(window->IndexList()->count(), 30);

    library.HtmlHelp(Call(THHCommand::HH_CLOSE_ALL, QString()));
    EXPECT_EQ(library.Window(kHelpFile), nullptr);
}

TEST(ChmHelpWindow, LinksAreFollowedOnlyInsideTheHelpFile)
{
    TChmHelpLibrary library;
    library.HtmlHelp(Call(THHCommand::HH_DISPLAY_TOPIC, kHelpFile + QStringLiteral("::/TPageLABEL.htm")));
    TChmHelpWindow* window = library.Window(kHelpFile);
    ASSERT_NE(window, nullptr);
    for (const char* outside : {"https://example.org/x.htm", "file:///etc/hostname", "mailto:a@b.c",
                                "../../../etc/hostname", "//host/share/x.htm", "Missing.htm",
                                "javascript:alert(1)"}) {
        window->FollowLink(QUrl(QString::fromLatin1(outside)));
        EXPECT_EQ(window->CurrentTopic(), QStringLiteral("/TPageLABEL.htm")) << outside;
    }
    EXPECT_FALSE(window->Browser()->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hostname"))).isValid());
    window->FollowLink(QUrl(QStringLiteral("Velmoran.htm")));
    EXPECT_EQ(window->CurrentTopic(), QStringLiteral("/Velmoran.htm"));
}

// Help asked for while a modal window is open (the About box's License, F1 in the builder)
// takes clicks and keys as long as that window is open, and stands alone once it is closed.
TEST(ChmHelpWindow, HelpFromAModalWindowTakesClicksAndKeys)
{
    TChmHelpLibrary library;
    QDialog modal;
    modal.resize(200, 100);
    modal.setWindowFlag(Qt::WindowStaysOnTopHint);  // as the builder
    QString clicked, keyed;
    QWindow* transientWhileOpen = nullptr;
    bool onTopWhileOpen = false;
    const TModalHook previous = SetModalHook([&](QDialog& dialog) {
        library.HtmlHelp(Call(THHCommand::HH_HELP_CONTEXT, kHelpFile, 1001));
        TChmHelpWindow* window = library.Window(kHelpFile);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        ASSERT_EQ(window->CurrentTopic(), QStringLiteral("/License.htm"));
        transientWhileOpen = window->windowHandle()->transientParent();
        onTopWhileOpen = window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        // Through the window system, where a window that a modal one blocks gets nothing.
        QTreeWidget* tree = window->ContentsTree();
        QTreeWidgetItem* support = tree->findItems(QStringLiteral("Support"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
        ASSERT_NE(support, nullptr);
        const QPoint at = tree->viewport()->mapTo(window, tree->visualItemRect(support).center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        clicked = window->CurrentTopic();
        tree->setFocus();
        QTest::keyClick(window->windowHandle(), Qt::Key_Up);
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        keyed = window->CurrentTopic();
        dialog.accept();
    });
    RunModal(modal);
    SetModalHook(previous);
    EXPECT_EQ(transientWhileOpen, modal.windowHandle());
    EXPECT_EQ(clicked, QStringLiteral("/Support.htm"));
    EXPECT_EQ(keyed, QStringLiteral("/License.htm"));  // the entry above Support, opened with Enter
    ASSERT_NE(library.Window(kHelpFile), nullptr);
    EXPECT_EQ(library.Window(kHelpFile)->windowHandle()->transientParent(), nullptr);
    EXPECT_TRUE(onTopWhileOpen);
    EXPECT_FALSE(library.Window(kHelpFile)->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(library.Window(kHelpFile)->isVisible());
}

// Help asked for from a window that stays on top without being modal (F1 in the image editor)
// opened below it, only its title bar showing: it belongs to that window while that window is
// shown and stays above it, and stands alone once it is hidden. From an ordinary window it is
// an ordinary window.
TEST(ChmHelpWindow, HelpFromAWindowThatStaysOnTopOpensAboveIt)
{
    TChmHelpLibrary library;
    QWidget onTop(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    onTop.resize(300, 200);
    onTop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&onTop));
    THtmlHelpCall call = Call(THHCommand::HH_HELP_CONTEXT, kHelpFile, 1003);
    call.Caller = &onTop;
    library.HtmlHelp(call);
    TChmHelpWindow* window = library.Window(kHelpFile);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowHandle()->transientParent(), onTop.windowHandle());
    EXPECT_TRUE(window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    onTop.hide();
    EXPECT_EQ(window->windowHandle()->transientParent(), nullptr);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->isVisible());

    QWidget plain;
    plain.resize(300, 200);
    plain.show();
    call.Caller = &plain;
    library.HtmlHelp(call);
    EXPECT_EQ(window->windowHandle()->transientParent(), nullptr);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// Closing the help window made the main window active, whatever window the help was asked
// for from (the image editor, a dialog, a tool window), so that the next Alt+F4 began to close
// the program: the window the help was asked for from is active again. A window manager hands
// the focus to a window of its own choice when the window that has it goes, and takes no
// request back from there (openbox with the image editor, a tool window that stays on top):
// offscreen the test plays it, under a window manager the manager does.
TEST(ChmHelpWindow, TheWindowHelpWasAskedForFromIsActiveAgainWhenItCloses)
{
    struct TOnHide : QObject {
        std::function<void()> Then;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Hide)
                Then();
            return false;
        }
    };
    const auto showActive = [](QWidget& w) {
        w.resize(300, 200);
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    };
    const bool playWindowManager = QGuiApplication::platformName() == QStringLiteral("offscreen");
    TChmHelpLibrary library;
    QWidget main;
    ASSERT_TRUE(showActive(main));
    QWidget onTop(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    QWidget plain;
    for (QWidget* asker : {&onTop, &plain, &onTop}) {
        SCOPED_TRACE(asker == &plain ? "from a plain window" : "from a window that stays on top");
        ASSERT_TRUE(showActive(*asker));
        THtmlHelpCall call = Call(THHCommand::HH_HELP_CONTEXT, kHelpFile, 1003);
        call.Caller = QApplication::activeWindow();
        library.HtmlHelp(call);
        TChmHelpWindow* window = library.Window(kHelpFile);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        bool managerChoosing = false;
        TOnHide manager;
        manager.Then = [&] {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (QApplication::activeWindow() != window)
                return;
            managerChoosing = true;
            QTimer::singleShot(0, &main, [&] {
                main.activateWindow();
                managerChoosing = false;
            });
        };
        if (playWindowManager)
            window->installEventFilter(&manager);
        window->close();
        window->removeEventFilter(&manager);
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !managerChoosing; }));
        EXPECT_TRUE(QTest::qWaitForWindowActive(asker));
        EXPECT_EQ(QApplication::activeWindow(), asker);
    }
}

// The help window opens over the main window; once it was open, the next one opens where the
// last one was.
TEST(ChmHelpWindow, OpensOverTheMainWindowThenWhereItWasLast)
{
    QWidget main;
    main.resize(500, 400);
    main.move(150, 200);  // its centre is the screen's: the help window fits around it
    main.show();
    SetApplicationMainForm(&main);
    TChmHelpLibrary library;
    library.HtmlHelp(Call(THHCommand::HH_DISPLAY_TOC, kHelpFile));
    TChmHelpWindow* window = library.Window(kHelpFile);
    ASSERT_NE(window, nullptr);
    const QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_TRUE(screen->availableGeometry().contains(window->frameGeometry()));
    EXPECT_LE((window->frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 4)
        << window->frameGeometry().x() << "," << window->frameGeometry().y() << " main " << main.frameGeometry().x() << "," << main.frameGeometry().y();
    window->setGeometry(20, 30, 400, 300);
    library.HtmlHelp(Call(THHCommand::HH_CLOSE_ALL, QString()));
    library.HtmlHelp(Call(THHCommand::HH_DISPLAY_TOC, kHelpFile));
    window = library.Window(kHelpFile);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->geometry(), QRect(20, 30, 400, 300));
    SetApplicationMainForm(nullptr);
}

// Each topic stands once in the index; a class name finds the topic listed under its name.
TEST(ChmHelpWindow, TheIndexFindsATopicByItsNameOrItsClass)
{
    TChmHelpLibrary library;
    const struct {
        const char* Keyword;
        const char* Topic;
    } rows[] = {{"lock", "/TPageLockIcon.htm"}, {"TPageLABEL", "/TPageLABEL.htm"}, {"TUserButton", "/TUserButton.htm"},
                {"skin source", "/TextSources.htm"}};
    for (const auto& row : rows) {
        library.HtmlHelp(Call(THHCommand::HH_DISPLAY_INDEX, kHelpFile, 0, QString::fromLatin1(row.Keyword)));
        ASSERT_NE(library.Window(kHelpFile), nullptr);
        EXPECT_EQ(library.Window(kHelpFile)->CurrentTopic(), QString::fromLatin1(row.Topic)) << row.Keyword;
    }
}

TEST(ChmHelpWindow, AMissingHelpFileOpensNoWindow)
{
    TChmHelpLibrary library;
    library.HtmlHelp(Call(THHCommand::HH_HELP_CONTEXT, QStringLiteral("/nonexistent/Velmoran.chm"), 1));
    EXPECT_EQ(library.Window(QStringLiteral("/nonexistent/Velmoran.chm")), nullptr);
}

#endif
