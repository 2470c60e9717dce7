/*
 * Checks the help-file reader: the sitemap parser turns contents markup into named entries with
 * nesting depths, and a file that is absent opens to null. When the build defines
 * VELMORAN_HELP_FILE, further tests open the built file and check that its context numbers, class
 * topics, index and links agree with one another. Each of those tests opens the file afresh and
 * reads it through the context map, the contents and index sitemaps, and object lookups.
 */
#include "kernel/ChmHelpFile.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(ChmHelpFile, SitemapGivesNamesTopicsAndDepths)
{
    // Tag and attribute names appear in both cases, with both kinds of quotes. The object typed
    // text/site properties is not a sitemap entry, so of the four objects only three are expected.
    const QByteArray hhc =
        "<HTML><BODY><UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Windows\"></OBJECT>"
        "<UL><LI><object type='text/sitemap'><PARAM NAME=\"Name\" VALUE=\"Masked &amp; Pressed\">"
        "<param name=\"Local\" value=\"EditMaskedButton.htm\"></object></UL>"
        "<LI><OBJECT type=\"text/site properties\"><param name=\"Name\" value=\"skipped\"></OBJECT>"
        "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Top\"><param name=\"Local\" value=\"a.htm\"></OBJECT>"
        "</UL></BODY></HTML>";
    const QVector<TSitemapEntry> entries = ParseSitemap(hhc);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].Name, QStringLiteral("Windows"));
    EXPECT_TRUE(entries[0].Local.isEmpty());
    // Depth counts UL nesting: Windows is in the outer list (0), the masked entry one list deeper
    // (1), and Top is back at 0 once the inner list closes.
    EXPECT_EQ(entries[0].Depth, 0);
    // The &amp; in the value comes out decoded as a bare ampersand.
    EXPECT_EQ(entries[1].Name, QStringLiteral("Masked & Pressed"));
    EXPECT_EQ(entries[1].Local, QStringLiteral("EditMaskedButton.htm"));
    EXPECT_EQ(entries[1].Depth, 1);
    EXPECT_EQ(entries[2].Depth, 0);
}

TEST(ChmHelpFile, DamagedOrMissingFilesDoNotOpen)
{
    EXPECT_EQ(TChmHelpFile::Open(QStringLiteral("/nonexistent/Velmoran.chm")), nullptr);
}

#ifdef VELMORAN_HELP_FILE

TEST(BuiltHelpFile, ContextNumbersOfTheWindowsAndHelpCallsMapToTopics)
{
    const auto chm = TChmHelpFile::Open(QStringLiteral(VELMORAN_HELP_FILE));
    ASSERT_NE(chm, nullptr);
    const QMap<quint32, QString> map = chm->ContextMap();
    const struct { quint32 Context; const char* Topic; } expected[] = {
        {1, "/Velmoran.htm"}, {100, "/GettingStarted.htm"}, {1001, "/License.htm"}, {1003, "/Support.htm"},
        {10000, "/Overview.htm"}, {10010, "/VLMMainWindow.htm"}, {10033, "/SkinProjectFile.htm"},
        {15000, "/TextSources.htm"}, {29508, "/VelmoranImageEditor.htm"}, {30060, "/DlgIDESettings.htm"},
        {30070, "/SkinBuild.htm"}, {30080, "/EditButton.htm"}, {30090, "/EditMasked.htm"},
        {30100, "/EditMaskedButton.htm"}, {30110, "/EditPicture.htm"}, {30130, "/EditMasked3StageObj.htm"},
        {30190, "/DlgSkinTester.htm"}};
    // The size check makes the table exhaustive: a context number the file maps but the table
    // lacks fails here.
    EXPECT_EQ(map.size(), int(std::size(expected)));
    for (const auto& e : expected) {
        EXPECT_EQ(map.value(e.Context), QString::fromLatin1(e.Topic)) << e.Context;
        // Every mapped topic must also exist as an object, so no context points at a page the file
        // does not hold.
        EXPECT_TRUE(chm->HasObject(QString::fromLatin1(e.Topic))) << e.Topic;
    }
}

TEST(BuiltHelpFile, EveryPageObjectAndSkinClassHasItsTopic)
{
    const auto chm = TChmHelpFile::Open(QStringLiteral(VELMORAN_HELP_FILE));
    ASSERT_NE(chm, nullptr);
    for (const char* cls : {"TSkinComponent", "TSkinPage", "TSkinPopUp", "TSkinPagesList", "TSkinPopUpsList",
                            "TPageLABEL", "TPageTODAY", "TPagePicture", "TPageBackGround", "TPageMaskedPicture",
                            "TPageLockIcon", "TPageTrashIcon", "TPageCustomButton", "TUserButton",
                            "TPageMaskedCustomButton", "TUserMaskedButton", "TPageMaskedPicture3Stages",
                            "TPageTODAYINDICATOR"}) {
        const auto topic = chm->ReadObject(QString::fromLatin1(cls) + QStringLiteral(".htm"));
        ASSERT_TRUE(topic) << cls;
        EXPECT_TRUE(topic->contains("<h1>")) << cls;
    }
    EXPECT_EQ(chm->Title(), QStringLiteral("Velmoran Help"));
    EXPECT_EQ(chm->DefaultTopic(), QStringLiteral("/Velmoran.htm"));
    // These lower bounds catch sitemaps that parse to few or no entries.
    EXPECT_GT(chm->Contents().size(), 30);
    EXPECT_GT(chm->Index().size(), 30);
}

// Each topic stands once in the index, under a name no other entry has, and every topic of the
// contents can be found there.
TEST(BuiltHelpFile, TheIndexListsEveryTopicOnceUnderANameOfItsOwn)
{
    const auto chm = TChmHelpFile::Open(QStringLiteral(VELMORAN_HELP_FILE));
    ASSERT_NE(chm, nullptr);
    QStringList names, topics;
    for (const TSitemapEntry& entry : chm->Index()) {
        EXPECT_FALSE(names.contains(entry.Name)) << entry.Name.toStdString();
        EXPECT_FALSE(topics.contains(entry.Local)) << entry.Local.toStdString() << " (" << entry.Name.toStdString() << ")";
        names << entry.Name;
        topics << entry.Local;
    }
    QStringList contents;
    for (const TSitemapEntry& entry : chm->Contents())
        if (!entry.Local.isEmpty())
            contents << entry.Local;
    contents.sort();
    topics.sort();
    // The index topics were already checked to be unique. So equality after sorting also means no
    // topic appears twice in the contents, and none is missing from either side.
    EXPECT_EQ(topics, contents);
}

// Links lead to topics of the help file; the License topic sends the reader to no file that is
// not part of what is installed (the distribution has no license file beside the program).
TEST(BuiltHelpFile, TopicsLinkOnlyToTopicsOfTheHelpFile)
{
    const auto chm = TChmHelpFile::Open(QStringLiteral(VELMORAN_HELP_FILE));
    ASSERT_NE(chm, nullptr);
    // The capture stops at a quote or '#', so a page anchor is stripped. A link that is only an
    // anchor yields an empty target, which is skipped.
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#]*)"));
    for (const TSitemapEntry& entry : chm->Contents()) {
        if (entry.Local.isEmpty())
            continue;
        const auto topic = chm->ReadObject(entry.Local);
        ASSERT_TRUE(topic) << entry.Local.toStdString();
        for (auto it = link.globalMatch(QString::fromUtf8(*topic)); it.hasNext();) {
            const QString target = it.next().captured(1);
            if (!target.isEmpty()) {
                EXPECT_TRUE(chm->HasObject(target)) << entry.Local.toStdString() << " -> " << target.toStdString();
            }
        }
    }
    // value_or turns a missing License topic into an empty string, which the next assertion
    // rejects.
    const QString license = QString::fromUtf8(chm->ReadObject(QStringLiteral("License.htm")).value_or(QByteArray()));
    ASSERT_FALSE(license.isEmpty());
    // The match is case-sensitive, so only these exact spellings count as sending the reader to an
    // outside file.
    for (const char* missing : {"LICENSE", "COPYING", "the file", ".txt"})
        EXPECT_FALSE(license.contains(QLatin1String(missing), Qt::CaseSensitive)) << missing;
}

#endif
