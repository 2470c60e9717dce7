/*
 * Tests the skin build helpers on skins built in memory. SkinBuildFileNames lists the source and
 * bitmap files a build writes, and FindUnsafeBuildName returns the first name that cannot stand as
 * a plain file name. FindPictureNameClashes reports different pictures that are written under one
 * bitmap file name, ParseBatchLine splits a batch line into a program and its arguments, and
 * DeleteFolderFiles removes named entries from one folder. Only the last test touches the disk,
 * inside a QTemporaryDir.
 */
#include "designer/build/SkinBuildFiles.h"

#include "common/QtPrinters.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The page and the popup share the file name "Home" and both pictures use "shared", so each name
// is expected once: the title and its ".bat" come first, then "Home"; the bitmaps come in the
// order first met, "shared" and then "mask".
TEST(SkinBuildFiles, NamesOfABuildCoverPagesAndPopupsOnce)
{
    TSkinComponent skin;
    skin.SetTITLE(QStringLiteral("Demo"));
    TSkinPage* page = skin.SkinPagesList().Add();
    page->SetFILENAME(QStringLiteral("Home"));
    auto* a = static_cast<TPagePicture*>(page->Objects().Add(TPagePicture::StaticClass()));
    a->SetImageName(QStringLiteral("shared"));
    TSkinPopUp* popup = skin.SkinPopUpsList().Add();
    popup->SetFILENAME(QStringLiteral("Home")); // replaces the page's source: one file
    auto* b = static_cast<TPageMaskedPicture*>(popup->Objects().Add(TPageMaskedPicture::StaticClass()));
    b->SetImageName(QStringLiteral("shared"));
    b->SetMaskedName(QStringLiteral("mask"));

    const TSkinBuildFiles files = SkinBuildFileNames(skin);
    EXPECT_EQ(files.Sources, (QStringList{"Demo", "Demo.bat", "Home"}));
    EXPECT_EQ(files.Bitmaps, (QStringList{"shared.bmp", "mask.bmp"}));
    EXPECT_FALSE(FindUnsafeBuildName(skin));

    // Each later change is found ahead of the earlier one, so the search order shows: the title,
    // then the popup's file name, then the popup's picture names.
    b->SetMaskedName(QStringLiteral("../mask"));
    EXPECT_EQ(FindUnsafeBuildName(skin), QStringLiteral("../mask"));
    popup->SetFILENAME(QStringLiteral("a\\b"));
    EXPECT_EQ(FindUnsafeBuildName(skin), QStringLiteral("a\\b")) << "the popup's name is met before its pictures";
    skin.SetTITLE(QStringLiteral("-x"));
    EXPECT_EQ(FindUnsafeBuildName(skin), QStringLiteral("-x"));
}

TEST(SkinBuildFiles, EmptyPictureNameStillNamesOneFile)
{
    // The writer's "Bitmaps\.bmp": odd, but a file of the bitmap folder.
    TSkinComponent skin;
    skin.SetTITLE(QStringLiteral("Demo"));
    TSkinPage* page = skin.SkinPagesList().Add();
    page->SetFILENAME(QStringLiteral("Home"));
    // The picture keeps an empty image name, and it still counts as one bitmap, ".bmp", with no
    // unsafe name.
    page->Objects().Add(TPagePicture::StaticClass());
    EXPECT_FALSE(FindUnsafeBuildName(skin));
    EXPECT_EQ(SkinBuildFileNames(skin).Bitmaps, QStringList{".bmp"});
}

TEST(SkinBuildFiles, DifferentPicturesUnderOneFileNameAreFound)
{
    // An icon of 60 x 40 on the page and its mask of 50 x 24 in the popup, both called "icon":
    // the popup's is written later and replaces the page's file.
    struct TCase {
        const char* Name;
        QSize PopUpSize;
        TColor32 PopUpColour;
        const char* PopUpName;
        bool Clash;
    };
    // Only "icon" can clash, since "frame" is used once. A clash needs the same file name with
    // another size or other pixels; the identical 60 x 40 picture, or a mask named "icon_mask",
    // gives none.
    const TCase cases[] = {
        {"another size", QSize(50, 24), 0xFF336699u, "icon", true},
        {"the same size, other pixels", QSize(60, 40), 0xFF000000u, "icon", true},
        {"the same picture again", QSize(60, 40), 0xFF336699u, "icon", false},
        {"another name", QSize(50, 24), 0xFF336699u, "icon_mask", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSkinComponent skin;
        skin.SetTITLE(QStringLiteral("Demo"));
        TSkinPage* page = skin.SkinPagesList().Add();
        page->SetFILENAME(QStringLiteral("Home"));
        auto* icon = static_cast<TPagePicture*>(page->Objects().Add(TPagePicture::StaticClass()));
        icon->SetImageName(QStringLiteral("icon"));
        icon->Bitmap.SetSize(60, 40, 0xFF336699u);
        TSkinPopUp* popup = skin.SkinPopUpsList().Add();
        popup->SetFILENAME(QStringLiteral("Popup_1"));
        auto* masked = static_cast<TPageMaskedPicture*>(popup->Objects().Add(TPageMaskedPicture::StaticClass()));
        masked->SetImageName(QStringLiteral("frame"));
        masked->Bitmap.SetSize(8, 8, 0xFF000000u);
        masked->SetMaskedName(QString::fromLatin1(c.PopUpName));
        masked->MaskBitmap.SetSize(c.PopUpSize.width(), c.PopUpSize.height(), c.PopUpColour);

        // The page is met before the popup, so the page's 60 x 40 icon is Earlier and the popup's
        // mask is Later, the one whose file is kept.
        const std::vector<TPictureNameClash> clashes = FindPictureNameClashes(skin);
        if (!c.Clash) {
            EXPECT_TRUE(clashes.empty());
            continue;
        }
        ASSERT_EQ(clashes.size(), 1u);
        EXPECT_EQ(clashes[0].FileName, QStringLiteral("icon.bmp"));
        EXPECT_EQ(clashes[0].Earlier, QStringLiteral("page \"Home\""));
        EXPECT_EQ(clashes[0].EarlierSize, QSize(60, 40));
        EXPECT_EQ(clashes[0].Later, QStringLiteral("popup \"Popup_1\""));
        EXPECT_EQ(clashes[0].LaterSize, c.PopUpSize);
    }
}

// One batch line with whether it may run and, if so, the program and argument list it must give.
struct TBatchCase {
    const char* Line;
    bool Runs;
    const char* Program;
    QStringList Arguments;
};

TEST(SkinBuildFiles, BatchLineNamesAProgramOfTheBuildFolder)
{
    // Blanks and tabs around the line and between its words are dropped, and the text after the
    // program stays one argument even with ";", "&" or "|" in it. Empty or blank lines, a program
    // given with a path, and ".." as the program are refused.
    const TBatchCase cases[] = {
        {"Brixel.exe Demo", true, "Brixel.exe", {"Demo"}},
        {"Brixel.exe   a;b&c|d", true, "Brixel.exe", {"a;b&c|d"}},
        {"\tBrixel.exe\tDemo  ", true, "Brixel.exe", {"Demo"}},
        {"Brixel.exe", true, "Brixel.exe", {}},
        {"", false, "", {}},
        {"   ", false, "", {}},
        {"/bin/sh -c x", false, "", {}},
        {"..\\cmd.exe /c x", false, "", {}},
        {".. Demo", false, "", {}},
    };
    for (const TBatchCase& c : cases) {
        SCOPED_TRACE(c.Line);
        const std::optional<TBatchCommand> command = ParseBatchLine(QString::fromUtf8(c.Line));
        ASSERT_EQ(command.has_value(), c.Runs);
        if (command) {
            EXPECT_EQ(command->Program, QString::fromUtf8(c.Program));
            EXPECT_EQ(command->Arguments, c.Arguments);
        }
    }
}

TEST(SkinBuildFiles, DeleteFolderFilesTakesOnlyTheNamedFiles)
{
    QTemporaryDir root;
    // The folder gets a subfolder "Sub" and three empty files; "outside" sits one level above it,
    // beside the folder.
    const QString folder = root.path() + QStringLiteral("/Demo/");
    QDir().mkpath(folder + QStringLiteral("Sub"));
    for (const char* name : {"Demo", "Demo.bat", "notes.txt"}) {
        QFile file(folder + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile outside(root.path() + QStringLiteral("/outside"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();

    // "Missing" does not exist, "Sub" is a folder, and "../outside" leaves the folder, so only
    // "Demo" and "Demo.bat" go.
    DeleteFolderFiles(folder, {"Demo", "Demo.bat", "Missing", "Sub", "../outside"});
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), (QStringList{"Sub", "notes.txt"}));
    EXPECT_TRUE(QFile::exists(root.path() + QStringLiteral("/outside")));

    DeleteFolderFiles(folder, {"notes.txt"});
    EXPECT_TRUE(QDir(folder).exists()) << "a folder that still holds a subfolder stays";
    QDir(folder).rmdir(QStringLiteral("Sub"));
    // An empty list still removes the folder once nothing is left in it.
    DeleteFolderFiles(folder, {});
    EXPECT_FALSE(QDir(folder).exists()) << "an empty folder goes";
    DeleteFolderFiles(folder, {"x"}); // a missing folder is no error
}

} // namespace
