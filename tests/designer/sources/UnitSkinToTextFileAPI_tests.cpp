// The text-source writer: golden sources, the object lines, menu colours, colour texts, the
// build folder, and the refusal of names and texts the format cannot carry.

#include "designer/sources/UnitSkinToTextFileAPI.h"

#include "brixel/BrixelCompiler.h"
#include "designer/sources/SkinSourceFormat.h"
#include "designer/support/SkinSourceTestSupport.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

using namespace SkinSourceTest;

namespace {

// Written by hand from the format: five comment lines, then key lines, CR LF after each.
const char* const DemoIndexSource =
    "; This is Zentrel \"Skin\" File\r\n"
    "; Build with Velmoran Project\r\n"
    "; Version: 2.350\r\n"
    "; Http://www.velmoran.example/\r\n"
    "; \r\n"
    "TITLE=\"Demo\"\r\n"
    "AUTHOR=\"J\xFCrgen \x80\"\r\n"
    "COMMENT=\"A small skin\"\r\n"
    "UICOLORS=\"112233\",\"\",\"FF0000\",\"\",\"\",\"\"\r\n"
    "PAGE=1,\"MainPage\",\"Main\"\r\n"
    "POPUP=1,\"MenuPopUp\",\"\"\r\n";

const char* const DemoPageSource =
    "; This is Zentrel \"Skin Page\" File\r\n"
    "; Build with Velmoran Project\r\n"
    "; Version: 2.350\r\n"
    "; http://www.velmoran.example/\r\n"
    "; \r\n"
    "FULLSCREEN=1\r\n"
    "BACKGROUND=\"Bitmaps\\Back.bmp\"\r\n"
    "LABEL=10,20,60,16,\"SwissA\",10,\"00FF00\",2,0,0,\"Hello\"\r\n"
    "BUTTON=5,200,1,\"2\",\"Bitmaps\\Btn.bmp\",\"Bitmaps\\BtnDown.bmp\"\r\n"
    "TODAY=28,150,\"000000\",\"FFFFFF\",\"0000FF\",50\r\n"
    "PICTURE=-3,2,\"Bitmaps\\Pic.bmp\"\r\n"
    "BUTTON_MASKED=30,210,102,\"1A2B3C4D\",\"Bitmaps\\MBtn.bmp\",\"Bitmaps\\MBtnMask.bmp\","
    "\"Bitmaps\\MBtnDown.bmp\",\"Bitmaps\\MBtnDownMask.bmp\"\r\n"
    "LOCKICON=180,5,\"Bitmaps\\Lock.bmp\",\"Bitmaps\\LockMask.bmp\"\r\n"
    "PICTURE_MASKED=40,50,\"Bitmaps\\MPic.bmp\",\"Bitmaps\\MPicMask.bmp\"\r\n"
    "TRASHICON=150,5,\"Bitmaps\\Trash.bmp\",\"Bitmaps\\TrashMask.bmp\"\r\n"
    "TODAYINDICATOR=60,240,\"Bitmaps\\Sel.bmp\",\"Bitmaps\\SelMask.bmp\",\"Bitmaps\\DeSel.bmp\","
    "\"Bitmaps\\DeSelMask.bmp\",\"Bitmaps\\Prs.bmp\",\"Bitmaps\\PrsMask.bmp\",3\r\n";

// The popup file the demo skin must give: LOCATION and POPUP_BEHAVIOUR come before the object
// lines. The label text "Menu; more" keeps its semicolon inside the quotes, which is allowed
// because only a line that begins with ";" is a comment.
const char* const DemoPopUpSource =
    "; This is Zentrel \"Skin PopUp\" File\r\n"
    "; Build with Velmoran Project\r\n"
    "; Version: 2.350\r\n"
    "; http://www.velmoran.example/\r\n"
    "; \r\n"
    "LOCATION=20,60,168,120\r\n"
    "POPUP_BEHAVIOUR=1,0,1,0\r\n"
    "LABEL=4,4,100,14,\"SwissA\",10,\"FFFFFF\",3,1,0,\"Menu; more\"\r\n"
    "BACKGROUND=\"Bitmaps\\PopBack.bmp\"\r\n"
    "BUTTON=10,30,1,\"1\",\"Bitmaps\\Btn.bmp\",\"Bitmaps\\BtnDown.bmp\"\r\n";

// Each test gets a fresh temporary folder and a skin filled by FillDemoSkin, whose first page and
// first popup are the ones the golden page and popup sources describe.
class SkinSourceWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test writes anywhere if the
        // temporary folder could not be made.
        ASSERT_TRUE(FDir.isValid());
        FillDemoSkin(FSkin);
    }
    QString Dir() const { return FDir.path(); }
    // WriteSkinSources puts every file into a folder named after the skin's TITLE, "Demo" here, so
    // this joins that folder and a name inside it.
    QString Build(const QString& name) const { return FDir.path() + QStringLiteral("/Demo/") + name; }
    // These are the first page and the first popup of the demo skin, which the golden sources and
    // the refusal messages call page 1 and popup 1.
    TSkinPage& Page() { return *FSkin.SkinPagesList().Items(0); }
    TSkinPopUp& PopUp() { return *FSkin.SkinPopUpsList().Items(0); }

    // The temporary folder and everything written into it is removed when the fixture is
    // destroyed, so tests never see each other's files.
    QTemporaryDir FDir;
    TSkinComponent FSkin;
};

// The single-file writers take the full file path. The file is named by that path, not by TITLE or
// FILENAME, so the three files land directly in the temporary folder.
TEST_F(SkinSourceWriter, SingleFileWritersGiveTheGoldenBytes)
{
    WriteSkinTextFile(&FSkin, Dir() + QStringLiteral("/Demo"));
    WritePageTextFile(&Page(), Dir() + QStringLiteral("/MainPage"));
    WritePopUpTextFile(&PopUp(), Dir() + QStringLiteral("/MenuPopUp"));
    EXPECT_EQ(ReadFile(Dir() + QStringLiteral("/Demo")), QByteArray(DemoIndexSource));
    EXPECT_EQ(ReadFile(Dir() + QStringLiteral("/MainPage")), QByteArray(DemoPageSource));
    EXPECT_EQ(ReadFile(Dir() + QStringLiteral("/MenuPopUp")), QByteArray(DemoPopUpSource));
    // Single-file writers write no pictures.
    EXPECT_EQ(FileTree(Dir()), (QStringList{QStringLiteral("Demo"), QStringLiteral("MainPage"),
                                            QStringLiteral("MenuPopUp")}));
}

// A null skin, page or popup, or an empty file name, makes the writers return quietly without
// throwing. A build folder that does not exist makes WriteSkinSources write nothing.
TEST_F(SkinSourceWriter, NothingHappensWithoutSkinOrName)
{
    WriteSkinTextFile(nullptr, Dir() + QStringLiteral("/x"));
    WriteSkinTextFile(&FSkin, QString());
    WritePageTextFile(nullptr, Dir() + QStringLiteral("/x"));
    WritePopUpTextFile(&PopUp(), QString());
    WriteSkinSources(nullptr, Dir());
    WriteSkinSources(&FSkin, Dir() + QStringLiteral("/missing"));
    EXPECT_TRUE(FileTree(Dir()).isEmpty());
    // SkinDirectory is only recorded after a successful build, as the next test shows, so a failed
    // one must leave it untouched.
    EXPECT_NE(FSkin.SkinDirectory(), Dir() + QStringLiteral("/missing"));
}

// A full build writes the index, page and popup sources, a batch file that runs the compiler on
// the index name, and one bitmap per distinct picture name under Bitmaps. That gives 21 pictures,
// because Btn and BtnDown are shared by the page and the popup button.
TEST_F(SkinSourceWriter, BuildFolderHoldsSourcesBatchAndEveryPicture)
{
    // The trailing slash still gives the Demo folder beneath it, and SkinDirectory keeps the path
    // exactly as passed, slash included.
    WriteSkinSources(&FSkin, Dir() + u'/');
    const QStringList expected = {
        "Demo/Bitmaps/Back.bmp", "Demo/Bitmaps/Btn.bmp", "Demo/Bitmaps/BtnDown.bmp", "Demo/Bitmaps/DeSel.bmp",
        "Demo/Bitmaps/DeSelMask.bmp", "Demo/Bitmaps/Lock.bmp", "Demo/Bitmaps/LockMask.bmp", "Demo/Bitmaps/MBtn.bmp",
        "Demo/Bitmaps/MBtnDown.bmp", "Demo/Bitmaps/MBtnDownMask.bmp", "Demo/Bitmaps/MBtnMask.bmp",
        "Demo/Bitmaps/MPic.bmp", "Demo/Bitmaps/MPicMask.bmp", "Demo/Bitmaps/Pic.bmp", "Demo/Bitmaps/PopBack.bmp",
        "Demo/Bitmaps/Prs.bmp", "Demo/Bitmaps/PrsMask.bmp", "Demo/Bitmaps/Sel.bmp", "Demo/Bitmaps/SelMask.bmp",
        "Demo/Bitmaps/Trash.bmp", "Demo/Bitmaps/TrashMask.bmp", "Demo/Demo", "Demo/Demo.bat", "Demo/MainPage",
        "Demo/MenuPopUp"};
    EXPECT_EQ(FileTree(Dir()), expected);
    // The batch file is a single command line naming the index file, ending in CR LF like the
    // sources.
    EXPECT_EQ(ReadFile(Build(QStringLiteral("Demo.bat"))), QByteArray("Brixel.exe Demo\r\n"));
    EXPECT_EQ(ReadFile(Build(QStringLiteral("Demo"))), QByteArray(DemoIndexSource));
    EXPECT_EQ(ReadFile(Build(QStringLiteral("MainPage"))), QByteArray(DemoPageSource));
    EXPECT_EQ(ReadFile(Build(QStringLiteral("MenuPopUp"))), QByteArray(DemoPopUpSource));
    EXPECT_EQ(FSkin.SkinDirectory(), Dir() + u'/');

    // A new skin writes 24 bits per pixel (offset 28 of the bitmap file); the popup's button
    // came later than the page's, so its picture is the one that remains.
    const QByteArray btn = ReadFile(Build(QStringLiteral("Bitmaps/Btn.bmp")));
    // Offset 54 is where pixel data starts after the 14-byte file header and the 40-byte info
    // header when there is no palette. Offset 28 of the info header holds the bits per pixel.
    ASSERT_GE(btn.size(), 54);
    EXPECT_EQ(btn.left(2), QByteArray("BM"));
    EXPECT_EQ(uint8_t(btn[28]), 24);
    // Items(2) is the popup's button, the third popup object after LABEL and BACKGROUND. The mask
    // drops the top byte so that only the three colour bytes are compared.
    const uint32_t popupColour = PopUp().Objects().Items(2)->ConstPictures()[0]->Pixel(0, 0) & 0xFFFFFFu;
    // The first pixel of the file: bytes blue, green, red.
    const uint32_t fileColour = uint32_t(uint8_t(btn[54])) | uint32_t(uint8_t(btn[55])) << 8 | uint32_t(uint8_t(btn[56])) << 16;
    EXPECT_EQ(fileColour, popupColour);
}

// A rebuild into an existing folder leaves unrelated files alone, replaces stale sources, and
// writes pictures in the skin's chosen pixel format.
TEST_F(SkinSourceWriter, BuildFolderKeepsOtherFilesAndTakesThePixelFormat)
{
    WriteFile(Build(QStringLiteral("notes.txt")), "keep");
    WriteFile(Build(QStringLiteral("MainPage")), "old");
    FSkin.SetPixelFormat(TSkinPixelFormat::pf32bit);
    // The second write finds the folder and all its files already present and must still succeed
    // with the same results.
    WriteSkinSources(&FSkin, Dir());
    WriteSkinSources(&FSkin, Dir());
    EXPECT_EQ(ReadFile(Build(QStringLiteral("notes.txt"))), QByteArray("keep"));
    EXPECT_EQ(ReadFile(Build(QStringLiteral("MainPage"))), QByteArray(DemoPageSource));
    // pf32bit puts 32 in the bits-per-pixel field at offset 28 of every written picture.
    EXPECT_EQ(uint8_t(ReadFile(Build(QStringLiteral("Bitmaps/Pic.bmp")))[28]), 32);
}

// A round trip: the compiler reads the build folder back, which checks that the written text and
// bitmaps together form a valid skin.
TEST_F(SkinSourceWriter, CompilerAcceptsTheBuildFolder)
{
    WriteSkinSources(&FSkin, Dir());
    // The compiler is given the index file; it finds the page, popup and picture files beside it.
    const TBrixelResult result = CompileSkinSources(Build(QStringLiteral("Demo")));
    QStringList problems;
    for (const TBrixelProblem& problem : result.Problems)
        problems.append(problem.Text());
    // Any compiler problems are joined into the failure message, so a broken format shows its
    // cause.
    ASSERT_TRUE(result.Ok()) << problems.join(u'\n').toStdString();
    EXPECT_EQ(result.Skin.TITLE, QStringLiteral("Demo"));
    // The Windows-1252 bytes written for AUTHOR come back as the Unicode characters set in the
    // demo skin.
    EXPECT_EQ(result.Skin.AUTHOR, QStringLiteral("J\u00FCrgen \u20AC"));
    ASSERT_EQ(result.Skin.Pages.size(), 1u);
    // Ten objects matches the ten object lines of the golden page. The popup's LOCATION and
    // POPUP_BEHAVIOUR lines are not counted as objects.
    EXPECT_EQ(result.Skin.Pages[0].Objects.size(), 10u);
    EXPECT_EQ(result.Skin.Pages[0].SCREENTYPE, 1);
    ASSERT_EQ(result.Skin.PopUps.size(), 1u);
    EXPECT_EQ(result.Skin.PopUps[0].Objects.size(), 3u);
    // 21 is the number of distinct bitmap files in the build folder.
    EXPECT_EQ(result.Skin.Bitmaps.size(), 21u);
    // "" in UICOLORS keeps a colour unset; the set ones are RRGGBB.
    EXPECT_EQ(result.Skin.MenuColours[0], 0x112233u);
    EXPECT_EQ(result.Skin.MenuColours[1], KvnNoColour);
    EXPECT_EQ(result.Skin.MenuColours[2], 0xFF0000u);
    EXPECT_EQ(result.Skin.MenuColours[5], KvnNoColour);
}

TEST_F(SkinSourceWriter, EveryPixelFormatGivesItsBitmapFileAndTheCompilerReadsIt)
{
    // Bits per pixel (offset 28) and compression (offset 30: 0 BI_RGB, 3 BI_BITFIELDS) of every
    // written picture; the device and custom formats fall back to 24 bits.
    struct TCase {
        TSkinPixelFormat Format;
        int Bits;
        int Compression;
    } const cases[] = {
        {TSkinPixelFormat::pfDevice, 24, 0}, {TSkinPixelFormat::pf1bit, 1, 0},  {TSkinPixelFormat::pf4bit, 4, 0},
        {TSkinPixelFormat::pf8bit, 8, 0},    {TSkinPixelFormat::pf15bit, 16, 0}, {TSkinPixelFormat::pf16bit, 16, 3},
        {TSkinPixelFormat::pf24bit, 24, 0},  {TSkinPixelFormat::pf32bit, 32, 0}, {TSkinPixelFormat::pfCustom, 24, 0},
    };
    // The fixture skin keeps each format set here, and every pass rewrites the same build folder
    // over the last one.
    for (const TCase& c : cases) {
        const int index = int(c.Format);
        FSkin.SetPixelFormat(c.Format);
        WriteSkinSources(&FSkin, Dir());
        // A background, a mask, an indicator mask and the popup background cover plain and mask
        // pictures from both the page and the popup.
        for (const char* picture : {"Back", "MBtnMask", "PrsMask", "PopBack"}) {
            const QByteArray bmp = ReadFile(Build(QStringLiteral("Bitmaps/%1.bmp").arg(QLatin1String(picture))));
            ASSERT_GE(bmp.size(), 54) << index << " " << picture;
            EXPECT_EQ(bmp.left(2), QByteArray("BM")) << index << " " << picture;
            // Bits per pixel is a 16-bit little-endian field at offsets 28 and 29. Only the low
            // byte is ever nonzero here, but both are read.
            EXPECT_EQ(uint8_t(bmp[28]) | uint8_t(bmp[29]) << 8, c.Bits) << index << " " << picture;
            // pf15bit and pf16bit both write 16 bits per pixel; only pf16bit sets compression 3,
            // which adds colour masks.
            EXPECT_EQ(uint8_t(bmp[30]), c.Compression) << index << " " << picture;
        }
        const TBrixelResult result = CompileSkinSources(Build(QStringLiteral("Demo")));
        QStringList problems;
        for (const TBrixelProblem& problem : result.Problems)
            problems.append(problem.Text());
        EXPECT_TRUE(result.Ok()) << index << ": " << problems.join(u'\n').toStdString();
        EXPECT_EQ(result.Skin.Bitmaps.size(), 21u) << index;
    }
}

// --- object lines -----------------------------------------------------------------------------

struct TKindCase {
    const TWItemClassRef* Class;
    const char* PageKeyword;
    const char* PopUpKeyword; // "" for no line
};

// The ten registered kinds; the unregistered base classes never stand in a list.
TEST(SkinSourceObjectLines, KindToKeywordWithPopUpFiltering)
{
    // In a popup, lock and trash icons are written as PICTURE_MASKED, and TODAY and TODAYINDICATOR
    // write no line at all.
    const TKindCase cases[] = {
        {&TPageBackGround::StaticClass(), "BACKGROUND", "BACKGROUND"},
        {&TPageLockIcon::StaticClass(), "LOCKICON", "PICTURE_MASKED"},
        {&TPageTrashIcon::StaticClass(), "TRASHICON", "PICTURE_MASKED"},
        {&TPageTODAY::StaticClass(), "TODAY", ""},
        {&TPageTODAYINDICATOR::StaticClass(), "TODAYINDICATOR", ""},
        {&TPageLABEL::StaticClass(), "LABEL", "LABEL"},
        {&TPagePicture::StaticClass(), "PICTURE", "PICTURE"},
        {&TPageMaskedPicture::StaticClass(), "PICTURE_MASKED", "PICTURE_MASKED"},
        {&TUserButton::StaticClass(), "BUTTON", "BUTTON"},
        {&TUserMaskedButton::StaticClass(), "BUTTON_MASKED", "BUTTON_MASKED"},
    };
    for (const TKindCase& c : cases) {
        // Each class gets a fresh list, and the list creates and owns the object made from the
        // class reference.
        TPageObjectsList list;
        // Add returns the list's base item type, so the object is cast to reach ObjectKeyword's
        // parameter type.
        const auto* object = static_cast<TPageObject*>(list.Add(*c.Class));
        EXPECT_EQ(ObjectKeyword(*object, false), QLatin1String(c.PageKeyword)) << c.Class->ClassName().toStdString();
        EXPECT_EQ(ObjectKeyword(*object, true), QLatin1String(c.PopUpKeyword)) << c.Class->ClassName().toStdString();
    }
}

TEST(SkinSourceObjectLines, PopUpWritesOnlyItsKindsAndTheirPictures)
{
    QTemporaryDir dir;
    TSkinComponent skin;
    skin.SetTITLE(QStringLiteral("S"));
    skin.SkinPagesList().Add()->SetFILENAME(QStringLiteral("P"));
    TSkinPopUp* popup = skin.SkinPopUpsList().Add();
    popup->SetFILENAME(QStringLiteral("U"));
    // The TODAY object is added only so that the popup has to skip it.
    auto* today = static_cast<TPageTODAY*>(popup->Objects().Add(TPageTODAY::StaticClass()));
    (void)today;
    auto* lock = static_cast<TPageLockIcon*>(popup->Objects().Add(TPageLockIcon::StaticClass()));
    // A lock icon becomes PICTURE_MASKED, with its image and mask names as the two quoted paths.
    lock->SetImageName(QStringLiteral("L"));
    lock->SetMaskedName(QStringLiteral("LM"));
    auto* indicator = static_cast<TPageTODAYINDICATOR*>(popup->Objects().Add(TPageTODAYINDICATOR::StaticClass()));
    indicator->SetSelImageName(QStringLiteral("I1"));
    // TITLE "S" names the build folder, and the FILENAMEs "P" and "U" name the page and popup
    // files inside it.
    WriteSkinSources(&skin, dir.path());
    // mid(5) skips the five header comment lines, and the CR LF after the last line leaves an
    // empty final element.
    const QStringList lines = QString::fromLatin1(ReadFile(dir.path() + QStringLiteral("/S/U"))).split(QStringLiteral("\r\n"));
    // A new popup writes LOCATION=0,0,80,80 and POPUP_BEHAVIOUR=1,1,1,0. Of its three objects only
    // the lock icon writes a line.
    EXPECT_EQ(lines.mid(5), (QStringList{QStringLiteral("LOCATION=0,0,80,80"), QStringLiteral("POPUP_BEHAVIOUR=1,1,1,0"),
                                         QStringLiteral("PICTURE_MASKED=0,0,\"Bitmaps\\L.bmp\",\"Bitmaps\\LM.bmp\""),
                                         QString()}));
    // The indicator writes no line in a popup, but its pictures are still written.
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/S/Bitmaps/I1.bmp")));
    // A page without objects writes the header and FULLSCREEN only.
    EXPECT_EQ(QString::fromLatin1(ReadFile(dir.path() + QStringLiteral("/S/P"))).split(QStringLiteral("\r\n")).mid(5),
              (QStringList{QStringLiteral("FULLSCREEN=0"), QString()}));
}

TEST(SkinSourceObjectLines, AlignmentCodesAndBoldFlagInPagesAndPopUps)
{
    struct TCase {
        TLabelAlign Align;
        bool Bold;
        const char* Codes;
    } const cases[] = {
        {TLabelAlign::taLeftAligned, false, "1,0"},
        {TLabelAlign::taCentered, true, "2,1"},
        {TLabelAlign::taRightAligned, true, "3,1"},
    };
    for (const TCase& c : cases) {
        for (const bool inPopUp : {false, true}) {
            TSkinPage page;
            TSkinPopUp popup;
            // The same label is checked in a page and in a popup; the line builders return a
            // stream without touching disk.
            TPageObjectsList& list = inPopUp ? popup.Objects() : page.Objects();
            auto* label = static_cast<TPageLABEL*>(list.Add(TPageLABEL::StaticClass()));
            label->SetAlign(c.Align);
            label->SetIsBold(c.Bold);
            const TSkinTextStream lines = inPopUp ? PopUpTextLines(popup) : PageTextLines(page);
            // A new label sits at 0,0 with size 30,20, font SwissA 10, black colour and empty
            // text. The alignment code (1 left, 2 centred, 3 right) and the bold flag fill the two
            // fields after the colour.
            EXPECT_EQ(lines.Lines().last(),
                      QStringLiteral("LABEL=0,0,30,20,\"SwissA\",10,\"000000\",%1,1,\"\"").arg(QLatin1String(c.Codes)));
        }
    }
}

// FULLSCREEN carries SCREENTYPE, and the FULLSCREEN flag itself is not consulted: screen type 2
// gives FULLSCREEN=2 even with the flag false.
TEST(SkinSourceObjectLines, ScreenTypeIsWrittenWhateverFullScreenHolds)
{
    TSkinPage page;
    page.SetSCREENTYPE(2);
    page.SetFULLSCREEN(false);
    // A page with no objects has FULLSCREEN as its last line.
    EXPECT_EQ(PageTextLines(page).Lines().last(), QStringLiteral("FULLSCREEN=2"));
}

// --- menu colours -------------------------------------------------------------------------------

TEST(SkinSourceMenuColours, NoneAllAndSome)
{
    TSkinComponent skin;
    skin.SetTITLE(QStringLiteral("S"));
    // The lambda rebuilds the index lines on each call and returns the first UICOLORS line, or an
    // empty string when there is none.
    const auto uiColorsLine = [&]() {
        const TSkinTextStream stream = SkinTextLines(skin);
        for (const QString& line : stream.Lines())
            if (line.startsWith(QStringLiteral("UICOLORS")))
                return line;
        return QString();
    };
    // With no menu colour set, the UICOLORS line is left out entirely.
    EXPECT_EQ(uiColorsLine(), QString());

    skin.SetColorForHighlightText(clBlack);
    // Once any colour is set, all six fields are written, with "" for each unset one. The fourth
    // field is the highlight-text colour.
    EXPECT_EQ(uiColorsLine(), QStringLiteral("UICOLORS=\"\",\"\",\"\",\"000000\",\"\",\"\""));

    // 0x00010203 holds red 0x03, green 0x02 and blue 0x01, so it is written as "030201".
    skin.SetColorForBackground(0x00010203);
    skin.SetColorForForeground(clWhite);
    skin.SetColorForHighlight(clBlue);
    skin.SetColorForDialogBackground(clBtnFace); // written from its three low bytes
    skin.SetColorForButtonFace(0x00ABCDEF);
    // The field order is background, foreground, highlight, highlight text, dialog background and
    // button face. clBtnFace gives "0F0000" because its low byte, 0x0F, is read as red.
    EXPECT_EQ(uiColorsLine(),
              QStringLiteral("UICOLORS=\"030201\",\"FFFFFF\",\"0000FF\",\"000000\",\"0F0000\",\"EFCDAB\""));
}

// --- colour texts -------------------------------------------------------------------------------

TEST(SkinSourceColourText, HexTextTable)
{
    struct TCase {
        TColor Color;
        const char* Text;
    } const cases[] = {
        {0x00332211, "112233"}, {clRed, "FF0000"}, {clLime, "00FF00"}, {clBlue, "0000FF"},
        {clBlack, "000000"},    {clWhite, "FFFFFF"}, {0x000A0B0C, "0C0B0A"},
    };
    // Each pair is checked both ways, so writing and reading are exact inverses for colours whose
    // top byte is zero.
    for (const TCase& c : cases) {
        EXPECT_EQ(ColorToHexText(c.Color), QLatin1String(c.Text));
        EXPECT_EQ(HexTextToColor(QLatin1String(c.Text)), c.Color) << c.Text;
    }
    // The highest byte is ignored when writing, cleared when reading.
    EXPECT_EQ(ColorToHexText(TColor(0x7F332211)), QStringLiteral("112233"));
    // Lower-case hex is accepted: "ff8000" is red 0xFF, green 0x80, blue 0, which as a TColor is
    // 0x000080FF.
    EXPECT_EQ(HexTextToColor(QStringLiteral("ff8000")), TColor(0x000080FF));
    // A short text is read as the number 0x000001 in RRGGBB order, so its 1 lands in blue, the
    // high byte of a TColor.
    EXPECT_EQ(HexTextToColor(QStringLiteral("1")), TColor(0x00010000));
    // SwapRedBlue exchanges the lowest and third bytes and drops the top one: 0x12345678 gives
    // 0x00785634.
    EXPECT_EQ(SwapRedBlue(0x12345678), 0x00785634);
    EXPECT_EQ(SwapRedBlue(int(0xFFFFFFFFu)), 0x00FFFFFF);

    // Empty, non-hex, spaced and signed texts all throw EConvertError, whose message quotes the
    // text with a "$" in front.
    for (const char* bad : {"", "GG0000", "12 34", "-"}) {
        try {
            HexTextToColor(QLatin1String(bad));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'$%1' is not a valid integer value").arg(QLatin1String(bad)));
        }
    }
}

TEST(SkinSourceLines, LineRoutinesUpperCaseTheKeyword)
{
    // The keyword is upper-cased and the value is kept as given. A comment gets "; " in front, and
    // a quoted line wraps its value in quotation marks.
    TSkinTextStream stream;
    AddCommentLine(stream, QStringLiteral("note"));
    AddKeyLine(stream, QStringLiteral("fullScreen"), QStringLiteral("0"));
    AddQuotedKeyLine(stream, QStringLiteral("title"), QStringLiteral("A"));
    EXPECT_EQ(stream.Bytes(), QByteArray("; note\r\nFULLSCREEN=0\r\nTITLE=\"A\"\r\n"));
}

// --- refusals -----------------------------------------------------------------------------------

struct TRefusalCase {
    const char* Name;
    // Spoil changes a freshly filled demo skin in exactly one way that the writer must refuse.
    std::function<void(TSkinComponent&)> Spoil;
    const char* Message; // the part after "The text sources were not written: "
};

TEST_F(SkinSourceWriter, RefusesBeforeAnythingIsWritten)
{
    // Items(1) is the page's label, the second object after the background. Refusal messages count
    // objects from 1, so it is called object 2.
    const auto label = [](TSkinComponent& s) {
        return static_cast<TPageLABEL*>(s.SkinPagesList().Items(0)->Objects().Items(1));
    };
    // Each "a" and each blank counts as one token, so 50 pairs make 100 and the final "a" makes
    // 101, one over the limit.
    const QString hundredOne = QStringLiteral("a ").repeated(50) + u'a'; // 101 tokens
    const TRefusalCase cases[] = {
        {"empty TITLE", [](TSkinComponent& s) { s.SetTITLE(QString()); },
         "The skin's TITLE is empty and cannot name a file."},
        {"TITLE with a folder", [](TSkinComponent& s) { s.SetTITLE(QStringLiteral("../Up")); },
         "The skin's TITLE \"../Up\" cannot name a file: it must be one name without folders."},
        {"TITLE dots", [](TSkinComponent& s) { s.SetTITLE(QStringLiteral("..")); },
         "The skin's TITLE \"..\" cannot name a file: it must be one name without folders."},
        {"TITLE Bitmaps", [](TSkinComponent& s) { s.SetTITLE(QStringLiteral("bitmaps")); },
         "The skin's TITLE \"bitmaps\" is the name of the picture folder beside the sources."},
        {"FILENAME with a backslash",
         [](TSkinComponent& s) { s.SkinPagesList().Items(0)->SetFILENAME(QStringLiteral("..\\x")); },
         "The FILENAME of page 1 \"..\\x\" cannot name a file: it must be one name without folders."},
        {"popup FILENAME outside Windows-1252",
         [](TSkinComponent& s) { s.SkinPopUpsList().Items(0)->SetFILENAME(QStringLiteral("P\u4E00")); },
         "The FILENAME of popup 1 \"P\u4E00\" holds a character that Windows-1252 cannot write."},
        {"picture name with a folder",
         [](TSkinComponent& s) {
             // Items(4) is the page's PICTURE, object 5. The message shows the picture file name
             // with .bmp added.
             static_cast<TPagePicture*>(s.SkinPagesList().Items(0)->Objects().Items(4))->SetImageName(QStringLiteral("../../evil"));
         },
         "ImageName of object 5 (TPagePicture) on page \"MainPage\" \"../../evil.bmp\" cannot name a file: it must be "
         "one name without folders."},
        {"AUTHOR with a quotation mark", [](TSkinComponent& s) { s.SetAUTHOR(QStringLiteral("Jo \"JJ\"")); },
         "The skin's AUTHOR \"Jo \"JJ\"\" holds a quotation mark, which a text source cannot carry."},
        {"AUTHOR outside Windows-1252", [](TSkinComponent& s) { s.SetAUTHOR(QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC")); },
         "The skin's AUTHOR \"\xE6\x97\xA5\xE6\x9C\xAC\" holds a character that Windows-1252 cannot write."},
        {"label text outside Windows-1252",
         [&](TSkinComponent& s) { label(s)->SetTextArgument(QString::fromUtf8("Ω")); },
         "TextArgument of object 2 (TPageLABEL) on page \"MainPage\" \"Ω\" holds a character that Windows-1252 "
         "cannot write."},
        {"COMMENT with a line break", [](TSkinComponent& s) { s.SetCOMMENT(QStringLiteral("one\r\ntwo")); },
         "The skin's COMMENT holds a line break, which a text source cannot carry."},
        {"page NAME with a line feed", [](TSkinComponent& s) { s.SkinPagesList().Items(0)->SetNAME(QStringLiteral("a\nb")); },
         "The NAME of page 1 holds a line break, which a text source cannot carry."},
        {"label text with a quotation mark",
         [&](TSkinComponent& s) { label(s)->SetTextArgument(QStringLiteral("say \"hi\"")); },
         "TextArgument of object 2 (TPageLABEL) on page \"MainPage\" \"say \"hi\"\" holds a quotation mark, which a text "
         "source cannot carry."},
        {"label text of 101 tokens", [&](TSkinComponent& s) { label(s)->SetTextArgument(hundredOne); },
         "TextArgument of object 2 (TPageLABEL) on page \"MainPage\" is too long for a text source (more than 100 "
         "words, numbers, blanks and signs)."},
        {"indicator picture in a popup",
         [](TSkinComponent& s) {
             // The indicator is the popup's fourth object. It writes no line in a popup, but its
             // picture names are still checked because its pictures are still written.
             auto* i = static_cast<TPageTODAYINDICATOR*>(
                 s.SkinPopUpsList().Items(0)->Objects().Add(TPageTODAYINDICATOR::StaticClass()));
             i->SetPressedImageName(QStringLiteral("a/b"));
         },
         "PressedImageName of object 4 (TPageTODAYINDICATOR) on popup \"MenuPopUp\" \"a/b.bmp\" cannot name a file: it "
         "must be one name without folders."},
    };
    // Every case starts from a new demo skin so spoils never add up, while the temporary folder is
    // shared and must stay empty after each case.
    for (const TRefusalCase& c : cases) {
        TSkinComponent skin;
        FillDemoSkin(skin);
        c.Spoil(skin);
        // The writer must refuse before it changes anything, including the recorded SkinDirectory.
        const QString before = skin.SkinDirectory();
        try {
            WriteSkinSources(&skin, Dir());
            ADD_FAILURE() << c.Name << ": written";
        } catch (const ESkinSourceError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("The text sources were not written: ") + QString::fromUtf8(c.Message))
                << c.Name;
        }
        EXPECT_TRUE(FileTree(Dir()).isEmpty()) << c.Name;
        // entryList also counts folders, so even an empty Demo folder left behind would fail this
        // check.
        EXPECT_TRUE(QDir(Dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) << c.Name;
        EXPECT_EQ(skin.SkinDirectory(), before) << c.Name;
    }
}

// Even though the file path is passed separately, each single-file writer checks the TITLE or
// FILENAME of what it writes and throws before creating the file.
TEST_F(SkinSourceWriter, SingleFileWritersRefuseTheirOwnNames)
{
    FSkin.SetTITLE(QStringLiteral("../Up"));
    EXPECT_THROW(WriteSkinTextFile(&FSkin, Dir() + QStringLiteral("/x")), ESkinSourceError);
    Page().SetFILENAME(QStringLiteral("a/b"));
    EXPECT_THROW(WritePageTextFile(&Page(), Dir() + QStringLiteral("/y")), ESkinSourceError);
    PopUp().SetFILENAME(QStringLiteral(".."));
    EXPECT_THROW(WritePopUpTextFile(&PopUp(), Dir() + QStringLiteral("/z")), ESkinSourceError);
    EXPECT_TRUE(FileTree(Dir()).isEmpty());
}

TEST(SkinSourceTexts, CarriedAsTheyStand)
{
    // A ";" needs no refusal: only a line that begins with ";" is a comment.
    EXPECT_EQ(SkinSource::QuotedTextProblem(QStringLiteral("X"), QStringLiteral("a;b")), QString());
    // A tab inside a quoted text is carried as it stands and is not refused.
    EXPECT_EQ(SkinSource::QuotedTextProblem(QStringLiteral("X"), QStringLiteral("tab\there")), QString());
    const QString hundred = QStringLiteral("a ").repeated(50); // 100 tokens
    // Exactly 100 tokens is the largest count that is still accepted.
    EXPECT_EQ(SkinSource::QuotedTokenCount(hundred), 100);
    EXPECT_EQ(SkinSource::QuotedTextProblem(QStringLiteral("X"), hundred), QString());
    EXPECT_EQ(SkinSource::QuotedTokenCount(QStringLiteral("Bitmaps\\My pic 1.5.bmp")), 8);
    // An empty picture name gives the file ".bmp", as the format has it.
    EXPECT_EQ(SkinSource::PictureNameProblem(QStringLiteral("X"), QString()), QString());
}

} // namespace
