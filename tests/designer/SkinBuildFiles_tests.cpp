/*
 * Tests for the build-file helpers. They check which picture names each page-object kind answers
 * and in what order, and which source and bitmap file names a skin's build lists. They also check
 * which name is the first to fail the unsafe-name check, how a batch line splits into a program
 * and its arguments, and which entries of a build folder a delete removes. Each test builds its
 * own skin or folder, so the tests share no state.
 */
#include "designer/SkinBuildFiles.h"

#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Lets gtest print QString and QStringList values in failed expectations as quoted text and braced
// lists, instead of dumping the objects' bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << "{" << list.join(QStringLiteral(", ")).toStdString() << "}"; }

namespace {

// Every object kind with its picture names set to its own field names, so the table's order
// shows in the answer.
TEST(SkinBuildFiles, PictureNamesFollowTheWritersTableForEveryKind)
{
    // One list per object: some kinds stand alone on a page.
    std::vector<std::unique_ptr<TPageObjectsList>> lists;
    // A local helper whose Add makes a fresh object list for each object, so no two kinds ever
    // share a list. The outer vector keeps every list alive until the test ends.
    struct {
        std::vector<std::unique_ptr<TPageObjectsList>>& Lists;
        TWCollectionItem* Add(const TWItemClassRef& kind)
        {
            Lists.push_back(std::make_unique<TPageObjectsList>());
            return Lists.back()->Add(kind);
        }
    } list{lists};
    // Each setter gets a value that names its own field, so the expected list reads as the answer
    // order: selected, deselected and pressed, each followed by its masked name.
    auto* indicator = static_cast<TPageTODAYINDICATOR*>(list.Add(TPageTODAYINDICATOR::StaticClass()));
    indicator->SetSelImageName(QStringLiteral("s"));
    indicator->SetSelMaskedImageName(QStringLiteral("sm"));
    indicator->SetDeSelImageName(QStringLiteral("d"));
    indicator->SetDeSelMaskedImageName(QStringLiteral("dm"));
    indicator->SetPressedImageName(QStringLiteral("p"));
    indicator->SetPressedMaskedImageName(QStringLiteral("pm"));
    EXPECT_EQ(PictureNames(*indicator), (QStringList{"s", "sm", "d", "dm", "p", "pm"}));

    // Masked buttons answer plain image, pressed, masked, then masked-pressed. The plain names
    // come first and the masked ones after, unlike the indicator's interleaved order.
    for (const TWItemClassRef* kind : {&TUserMaskedButton::StaticClass()}) {
        auto* button = static_cast<TPageMaskedCustomButton*>(list.Add(*kind));
        button->SetImageName(QStringLiteral("i"));
        button->SetPressedName(QStringLiteral("p"));
        button->SetMaskedName(QStringLiteral("m"));
        button->SetMaskedPressedName(QStringLiteral("mp"));
        EXPECT_EQ(PictureNames(*button), (QStringList{"i", "p", "m", "mp"}));
    }
    for (const TWItemClassRef* kind : {&TUserButton::StaticClass()}) {
        auto* button = static_cast<TPageCustomButton*>(list.Add(*kind));
        button->SetImageName(QStringLiteral("i"));
        button->SetPressedName(QStringLiteral("p"));
        EXPECT_EQ(PictureNames(*button), (QStringList{"i", "p"}));
    }
    // The lock and trash icons are cast and filled as masked pictures, and they must answer the
    // same two names in the same order as one.
    for (const TWItemClassRef* kind :
        {&TPageMaskedPicture::StaticClass(), &TPageLockIcon::StaticClass(), &TPageTrashIcon::StaticClass()}) {
        auto* picture = static_cast<TPageMaskedPicture*>(list.Add(*kind));
        picture->SetImageName(QStringLiteral("i"));
        picture->SetMaskedName(QStringLiteral("m"));
        EXPECT_EQ(PictureNames(*picture), (QStringList{"i", "m"}));
    }
    for (const TWItemClassRef* kind : {&TPagePicture::StaticClass(), &TPageBackGround::StaticClass()}) {
        auto* picture = static_cast<TPagePicture*>(list.Add(*kind));
        picture->SetImageName(QStringLiteral("i"));
        EXPECT_EQ(PictureNames(*picture), QStringList{"i"});
    }
    // Labels and today objects set no picture, and each must answer an empty list.
    EXPECT_TRUE(PictureNames(*static_cast<TPageObject*>(list.Add(TPageLABEL::StaticClass()))).isEmpty());
    EXPECT_TRUE(PictureNames(*static_cast<TPageObject*>(list.Add(TPageTODAY::StaticClass()))).isEmpty());
}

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

    // Sources hold the title, the title with .bat, and then each page or popup file name once,
    // since the shared "Home" is listed a single time. Bitmaps hold each picture name once with
    // .bmp appended, in the order first met, so "shared" appears only once.
    const TSkinBuildFiles files = SkinBuildFileNames(skin);
    EXPECT_EQ(files.Sources, (QStringList{"Demo", "Demo.bat", "Home"}));
    EXPECT_EQ(files.Bitmaps, (QStringList{"shared.bmp", "mask.bmp"}));
    EXPECT_FALSE(FindUnsafeBuildName(skin));

    // Each step makes an earlier name unsafe while the later ones stay unsafe. The answers show
    // the search meets the title before the popup's name, and the popup's name before its
    // pictures. A "..", a backslash and a leading "-" are each answered.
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
    page->Objects().Add(TPagePicture::StaticClass());
    EXPECT_FALSE(FindUnsafeBuildName(skin));
    // An empty picture name passes the unsafe check and still yields exactly one bitmap name,
    // ".bmp".
    EXPECT_EQ(SkinBuildFileNames(skin).Bitmaps, QStringList{".bmp"});
}

// One batch-file line, whether it should give a command, and the program and arguments expected
// when it does.
struct TBatchCase {
    const char* Line;
    bool Runs;
    const char* Program;
    QStringList Arguments;
};

TEST(SkinBuildFiles, BatchLineNamesAProgramOfTheBuildFolder)
{
    // The cases show the rules. Blanks and tabs separate words and are trimmed at both ends, and
    // shell signs such as ; & | stay inside one argument. An empty or blank line gives nothing,
    // and so does a program named by an absolute path or by "..".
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
        // The trace names the failing line. ASSERT_EQ ends the test on a wrong presence, so the
        // fields of an absent command are never read.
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
    const QString folder = root.path() + QStringLiteral("/Demo/");
    QDir().mkpath(folder + QStringLiteral("Sub"));
    for (const char* name : {"Demo", "Demo.bat", "notes.txt"}) {
        QFile file(folder + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile outside(root.path() + QStringLiteral("/outside"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();

    // The names include a missing file, a subfolder and a path leading out of the folder. Only the
    // two plain files go: Sub and notes.txt stay, and the file outside is untouched.
    DeleteFolderFiles(folder, {"Demo", "Demo.bat", "Missing", "Sub", "../outside"});
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), (QStringList{"Sub", "notes.txt"}));
    EXPECT_TRUE(QFile::exists(root.path() + QStringLiteral("/outside")));

    DeleteFolderFiles(folder, {"notes.txt"});
    EXPECT_TRUE(QDir(folder).exists()) << "a folder that still holds a subfolder stays";
    QDir(folder).rmdir(QStringLiteral("Sub"));
    // With nothing named, the call still removes the folder once it has become empty.
    DeleteFolderFiles(folder, {});
    EXPECT_FALSE(QDir(folder).exists()) << "an empty folder goes";
    DeleteFolderFiles(folder, {"x"}); // a missing folder is no error
}

} // namespace
