#include "kernel/ChmHelpWindow.h"

#include <QListWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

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

TEST(ChmHelpWindow, AMissingHelpFileOpensNoWindow)
{
    TChmHelpLibrary library;
    library.HtmlHelp(Call(THHCommand::HH_HELP_CONTEXT, QStringLiteral("/nonexistent/Velmoran.chm"), 1));
    EXPECT_EQ(library.Window(QStringLiteral("/nonexistent/Velmoran.chm")), nullptr);
}

#endif
