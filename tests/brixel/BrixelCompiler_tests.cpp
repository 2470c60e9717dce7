// The compiler on whole build folders: a skin with every object kind listed back, the sources
// it refuses with their file-and-line messages, and titles that cannot name a file.
#include "brixel/BrixelCompiler.h"

#include "platform/core/InputText.h"
#include "brixel/KvnListing.h"
#include "brixel/support/BuildFolder.h"

#include <QDir>
#include <gtest/gtest.h>
#include <map>

namespace {
QStringList Lines(TSourceHeader kind, const QStringList& body) { return SourceHeader(kind) + body; }

// The texts come back in report order; the tests join them with newlines to compare or print them.
QStringList ProblemTexts(const TBrixelResult& result)
{
    QStringList texts;
    for (const TBrixelProblem& problem : result.Problems)
        texts << problem.Text();
    return texts;
}

TEST(BrixelCompiler, SkinWithEveryObjectKindListsBackInSourceOrder)
{
    TBuildFolder folder;
    // Bitmap order in the file is the order of first use; shared files are stored once.
    const char* const names[] = {"bg", "trash", "trash_m", "s", "sm", "d", "dm", "p", "pm", "b", "bm", "bp", "bpm",
                                 "lock", "lock_m", "pic", "pic_m", "pop"};
    // File i is 2 + i % 3 pixels wide and 1 + i % 4 high, with odd files at 32 bits and even ones
    // at 24. For example, i = 4 ("sm") is 3 x 1 at 24 bits. The returned pixel bytes feed the CRCs
    // expected in the listing.
    std::vector<QByteArray> pixels;
    for (int i = 0; i < 18; ++i)
        pixels.push_back(folder.WriteBitmap(QLatin1String(names[i]), 2 + i % 3, 1 + i % 4, uint8_t(10 * i + 1),
                                            i % 2 ? 32 : 24));
    // The skin gives three of the six UICOLORS, one in lower case, and a popup with an empty name.
    // The non-ASCII AUTHOR letters must come back unchanged.
    folder.WriteSource(QStringLiteral("DemoSkin"), Lines(TSourceHeader::Skin, {
        QStringLiteral("TITLE=\"DemoSkin\""),
        QStringLiteral("AUTHOR=\"J\u00F6rg M\u00FCller\""),
        QStringLiteral("COMMENT=\"Every kind; one of each\""),
        QStringLiteral("UICOLORS=\"FF0000\",\"00ff00\",\"0000FF\""),
        QStringLiteral("PAGE=1,\"Home\",\"Home page\""),
        QStringLiteral("PAGE=2,\"Second\",\"Second\""),
        QStringLiteral("POPUP=1,\"Menu\",\"\"")}));
    // Spaces around BUTTON's arguments, a lower-case keyword and a negative X are all accepted.
    // FULLSCREEN becomes SCREENTYPE rather than an object, so eleven lines list as OBJECTS=10.
    // BUTTON reuses b.bmp and bp.bmp, and picture reuses pic.bmp, so none of them gets a new
    // bitmap number.
    folder.WriteSource(QStringLiteral("Home"), Lines(TSourceHeader::Page, {
        QStringLiteral("FULLSCREEN=1"),
        QStringLiteral("BACKGROUND=\"Bitmaps\\bg.bmp\""),
        QStringLiteral("TRASHICON=10,20,\"Bitmaps\\trash.bmp\",\"Bitmaps\\trash_m.bmp\""),
        QStringLiteral("TODAY=28,240,\"000000\",\"FFFFFF\",\"336699\",70"),
        QStringLiteral("TODAYINDICATOR=5,6,\"Bitmaps\\s.bmp\",\"Bitmaps\\sm.bmp\",\"Bitmaps\\d.bmp\",\"Bitmaps\\dm.bmp\","
                       "\"Bitmaps\\p.bmp\",\"Bitmaps\\pm.bmp\",3"),
        QStringLiteral("BUTTON_MASKED=1,2,102,\"101F52EB\",\"Bitmaps\\b.bmp\",\"Bitmaps\\bm.bmp\",\"Bitmaps\\bp.bmp\","
                       "\"Bitmaps\\bpm.bmp\""),
        QStringLiteral("BUTTON = 3 , 4 , 101 , \"2\" , \"Bitmaps\\b.bmp\" , \"Bitmaps\\bp.bmp\""),
        QStringLiteral("LOCKICON=7,8,\"Bitmaps\\lock.bmp\",\"Bitmaps\\lock_m.bmp\""),
        QStringLiteral("PICTURE_MASKED=-5,9,\"Bitmaps\\pic.bmp\",\"Bitmaps\\pic_m.bmp\""),
        QStringLiteral("picture=11,12,\"Bitmaps\\pic.bmp\""),
        QStringLiteral("LABEL=13,14,30,20,\"SwissA\",10,\"FF8800\",3,1,0,\"Hello, world\"")}));
    // A page with no objects still gets its PAGE line, with OBJECTS=0.
    folder.WriteSource(QStringLiteral("Second"), Lines(TSourceHeader::Page, {QStringLiteral("FULLSCREEN=2")}));
    // LOCATION and POPUP_BEHAVIOUR become popup fields, which leaves six objects. Every bitmap
    // here except pop.bmp is first used on the Home page, so only pop.bmp gets a new number (#17).
    folder.WriteSource(QStringLiteral("Menu"), Lines(TSourceHeader::PopUp, {
        QStringLiteral("LOCATION=10,20,100,60"),
        QStringLiteral("POPUP_BEHAVIOUR=1,0,1,0"),
        QStringLiteral("BACKGROUND=\"Bitmaps\\pop.bmp\""),
        QStringLiteral("PICTURE=1,1,\"Bitmaps\\pic.bmp\""),
        QStringLiteral("PICTURE_MASKED=2,2,\"Bitmaps\\pic.bmp\",\"Bitmaps\\pic_m.bmp\""),
        QStringLiteral("BUTTON=3,3,111,\"\",\"Bitmaps\\b.bmp\",\"Bitmaps\\bp.bmp\""),
        QStringLiteral("BUTTON_MASKED=4,4,110,\"3\",\"Bitmaps\\b.bmp\",\"Bitmaps\\bm.bmp\",\"Bitmaps\\bp.bmp\",\"Bitmaps\\bpm.bmp\""),
        QStringLiteral("LABEL=5,5,40,12,\"Digital\",35,\"00AAFF\",2,0,6,\"Arg\"")}));

    // Compilation starts from the skin index source; the page and popup sources are reached
    // through its PAGE and POPUP lines.
    const TBrixelResult result = CompileSkinSources(folder.File(QStringLiteral("DemoSkin")));
    // ASSERT stops before the listings of a failed compile are compared, and prints its problems.
    ASSERT_TRUE(result.Ok()) << ProblemTexts(result).join(u'\n').toStdString();

    // The three missing UI colours are listed as none, and the lower-case colour is listed in
    // capitals.
    QString expected = QStringLiteral(
        "KVN 1\n"
        "TITLE \"DemoSkin\"\n"
        "AUTHOR \"J\u00F6rg M\u00FCller\"\n"
        "COMMENT \"Every kind; one of each\"\n"
        "UICOLORS FF0000 00FF00 0000FF none none none\n"
        "PAGE 1 FILENAME=\"Home\" NAME=\"Home page\" SCREENTYPE=1 OBJECTS=10\n"
        "  BACKGROUND Image=#0\n"
        "  TRASHICON X=10 Y=20 Image=#1 Mask=#2\n"
        "  TODAY Y=28 Height=240 TextColor=000000 SelectedTextColor=FFFFFF HighlightColor=336699 HighlightOpacity=70\n"
        "  TODAYINDICATOR X=5 Y=6 SelImage=#3 SelMask=#4 DeSelImage=#5 DeSelMask=#6 PressedImage=#7 PressedMask=#8 Type=3\n"
        "  BUTTON_MASKED X=1 Y=2 Command=102 CommandUID=\"101F52EB\" Image=#9 Mask=#10 Pressed=#11 PressedMask=#12\n"
        "  BUTTON X=3 Y=4 Command=101 CommandUID=\"2\" Image=#9 Pressed=#11\n"
        "  LOCKICON X=7 Y=8 Image=#13 Mask=#14\n"
        "  PICTURE_MASKED X=-5 Y=9 Image=#15 Mask=#16\n"
        "  PICTURE X=11 Y=12 Image=#15\n"
        "  LABEL X=13 Y=14 Width=30 Height=20 FontName=\"SwissA\" FontSize=10 TextColor=FF8800 Align=3 Bold=1 "
        "LabelType=0 TextArgument=\"Hello, world\"\n"
        "PAGE 2 FILENAME=\"Second\" NAME=\"Second\" SCREENTYPE=2 OBJECTS=0\n"
        "POPUP 1 FILENAME=\"Menu\" LOCATION=10,20,100,60 BEHAVIOUR=1,0,1,0 OBJECTS=6\n"
        "  BACKGROUND Image=#17\n"
        "  PICTURE X=1 Y=1 Image=#15\n"
        "  PICTURE_MASKED X=2 Y=2 Image=#15 Mask=#16\n"
        "  BUTTON X=3 Y=3 Command=111 CommandUID=\"\" Image=#9 Pressed=#11\n"
        "  BUTTON_MASKED X=4 Y=4 Command=110 CommandUID=\"3\" Image=#9 Mask=#10 Pressed=#11 PressedMask=#12\n"
        "  LABEL X=5 Y=5 Width=40 Height=12 FontName=\"Digital\" FontSize=35 TextColor=00AAFF Align=2 Bold=0 "
        "LabelType=6 TextArgument=\"Arg\"\n");
    // Bitmaps are numbered in names order, which matches their order of first use in the sources.
    for (int i = 0; i < 18; ++i)
        expected += QStringLiteral("BITMAP #%1 \"%2\" %3x%4 BITS=%5 CRC=%6\n").arg(i).arg(QLatin1String(names[i]))
                        .arg(2 + i % 3).arg(1 + i % 4).arg(i % 2 ? 32 : 24).arg(Crc32Text(pixels[i]));
    // The listing is taken from the compiled model here, and again below after an encode and
    // decode.
    EXPECT_EQ(KvnListing(result.Skin).toStdString(), expected.toStdString());
    // The compiled model survives the file form unchanged.
    EXPECT_EQ(KvnListing(DecodeKvn(EncodeKvn(result.Skin))).toStdString(), expected.toStdString());
}

// A small valid skin; each case below changes one line or adds some and expects the problems.
class BrixelRejects : public ::testing::Test {
protected:
    void SetUp() override
    {
        FFolder.WriteBitmap(QStringLiteral("pic"), 2, 2, 7);
        FSources[QStringLiteral("Mini")] = Lines(TSourceHeader::Skin, {
            QStringLiteral("TITLE=\"Mini\""), QStringLiteral("AUTHOR=\"\""), QStringLiteral("COMMENT=\"\""),
            QStringLiteral("PAGE=1,\"Page1\",\"First\""), QStringLiteral("POPUP=1,\"Pop1\",\"\"")});
        FSources[QStringLiteral("Page1")] = Lines(TSourceHeader::Page, {
            QStringLiteral("FULLSCREEN=0"), QStringLiteral("PICTURE=1,2,\"Bitmaps\\pic.bmp\"")});
        FSources[QStringLiteral("Pop1")] = Lines(TSourceHeader::PopUp, {
            QStringLiteral("LOCATION=0,0,80,80"), QStringLiteral("POPUP_BEHAVIOUR=1,1,1,0")});
    }
    // Sources are written only here, so a test edits FSources first, and each call rewrites all
    // the files from their current lines.
    QStringList Compile()
    {
        for (const auto& [name, lines] : FSources)
            FFolder.WriteSource(name, lines);
        // Only the problem texts are returned; an empty list means the skin compiled.
        return ProblemTexts(CompileSkinSources(FFolder.File(QStringLiteral("Mini"))));
    }
    TBuildFolder FFolder;
    std::map<QString, QStringList> FSources;
};

TEST_F(BrixelRejects, TheValidBaseCompiles)
{
    // Each reject case builds on this base, so each expected problem must come from the changed
    // lines alone.
    EXPECT_TRUE(Compile().isEmpty());
}

// One case of RefusedSourcesGiveFileLineAndMessage: the source to change, where to change it, and
// the exact problems expected.
struct TRejectCase {
    const char* File;
    int Line;          // the line replaced, or 0 to append the lines
    const char* Text;  // lines separated by "\n"
    const char* Expected; // problems separated by "\n"
};

// One character over the 50-character limit named in the messages; "@51" in a case text stands for
// it.
const QString Long51 = QString(51, u'x');

const TRejectCase RejectCases[] = {
    {"Mini", 0, "TITLE=\"Other\"", "Mini:11: error: duplicate TITLE line (the first is line 6)"},
    {"Mini", 0, "PICTURE=1,2,\"Bitmaps\\pic.bmp\"", "Mini:11: error: PICTURE belongs in a page or popup source"},
    {"Mini", 0, "FULLSCREEN=0", "Mini:11: error: FULLSCREEN belongs in a page or popup source"},
    {"Page1", 0, "AUTHOR=\"x\"", "Page1:8: error: AUTHOR belongs in the skin index source"},
    {"Pop1", 0, "TODAY=28,240,\"000000\",\"FFFFFF\",\"000000\",70", "Pop1:8: error: TODAY is not allowed in a popup source"},
    {"Pop1", 0, "LOCKICON=1,1,\"Bitmaps\\pic.bmp\",\"Bitmaps\\pic.bmp\"", "Pop1:8: error: LOCKICON is not allowed in a popup source"},
    {"Pop1", 0, "FULLSCREEN=1", "Pop1:8: error: FULLSCREEN is not allowed in a popup source"},
    {"Page1", 0, "LOCATION=1,2,3,4", "Page1:8: error: LOCATION is not allowed in a page source"},
    {"Page1", 0, "FOO=1", "Page1:8: error: unknown keyword \"FOO\""},
    {"Page1", 0, "PICTURE 1,2", "Page1:8: error: \"=\" expected after PICTURE"},
    {"Page1", 0, "=1", "Page1:8: error: a line must begin with a keyword"},
    {"Page1", 0, "PICTURE=1,\t2,\"Bitmaps\\pic.bmp\"", "Page1:8: error: a tab character is not allowed outside a quoted text"},
    {"Page1", 0, "PICTURE=1,2,\"Bitmaps\\pic.bmp", "Page1:8: error: unclosed quotation mark"},
    {"Page1", 0, "PICTURE=1,,\"Bitmaps\\pic.bmp\"", "Page1:8: error: argument 2 is empty"},
    {"Page1", 0, "PICTURE=1,2,\"Bitmaps\\pic.bmp\" x", "Page1:8: error: \",\" or the end of the line expected after argument 3"},
    {"Page1", 0, "PICTURE=1,2", "Page1:8: error: PICTURE takes 3 arguments, found 2"},
    {"Page1", 0, "PICTURE=1.5,2,\"Bitmaps\\pic.bmp\"", "Page1:8: error: PICTURE: X must be a whole number, found \"1.5\""},
    {"Page1", 0, "PICTURE=1,99999999999,\"Bitmaps\\pic.bmp\"", "Page1:8: error: PICTURE: Y must be a whole number, found \"99999999999\""},
    {"Page1", 0, "PICTURE=\"1\",2,\"Bitmaps\\pic.bmp\"", "Page1:8: error: PICTURE: X must be a whole number, not a quoted text"},
    {"Page1", 0, "PICTURE=1,2,Bitmaps\\pic.bmp", "Page1:8: error: PICTURE: Image must be a quoted text"},
    {"Page1", 0, "PICTURE=1,2,\"Bitmaps\\missing.bmp\"", "Page1:8: error: PICTURE: Image bitmap file \"Bitmaps\\missing.bmp\" does not exist"},
    {"Page1", 0, "PICTURE=1,2,\"Bitmaps\\.bmp\"", "Page1:8: error: PICTURE: Image bitmap file \"Bitmaps\\.bmp\" does not exist"},
    {"Page1", 0, "PICTURE=1,2,\"..\\pic.bmp\"", "Page1:8: error: PICTURE: Image \"..\\pic.bmp\" is not a path inside the build folder"},
    {"Page1", 0, "PICTURE=1,2,\"\\etc\\passwd\"", "Page1:8: error: PICTURE: Image \"\\etc\\passwd\" is not a path inside the build folder"},
    {"Page1", 0, "PICTURE=1,2,\"C:\\pic.bmp\"", "Page1:8: error: PICTURE: Image \"C:\\pic.bmp\" is not a path inside the build folder"},
    {"Page1", 0, "PICTURE=1,2,\"Bitmaps\\bad.bmp\"", "Page1:8: error: PICTURE: Image bitmap file \"Bitmaps\\bad.bmp\": not a Windows bitmap file"},
    {"Page1", 0, "LABEL=1,2,30,20,\"SwissA\",10,\"12345G\",1,0,1,\"\"", "Page1:8: error: LABEL: TextColor \"12345G\" is not six hexadecimal digits"},
    {"Page1", 0, "LABEL=1,2,30,20,\"SwissA\",10,\"FFF\",1,0,1,\"\"", "Page1:8: error: LABEL: TextColor \"FFF\" is not six hexadecimal digits"},
    {"Page1", 0, "LABEL=1,2,30,20,\"SwissA\",10,\"000000\",4,0,1,\"\"", "Page1:8: error: LABEL: Align must be 1 to 3, found 4"},
    {"Page1", 0, "LABEL=1,2,30,20,\"SwissA\",10,\"000000\",1,2,1,\"\"", "Page1:8: error: LABEL: Bold must be 0 to 1, found 2"},
    {"Page1", 0, "LABEL=1,2,30,20,\"SwissA\",10,\"000000\",1,0,0,\"@51\"", "Page1:8: error: LABEL: TextArgument is longer than 50 characters (51)"},
    {"Page1", 0, "TODAY=28,240,\"000000\",\"FFFFFF\",\"00000\",70", "Page1:8: error: TODAY: HighlightColor \"00000\" is not six hexadecimal digits"},
    {"Page1", 0, "TODAY=28,240,\"000000\",\"FFFFFF\",\"000000\",70\nTODAY=28,240,\"000000\",\"FFFFFF\",\"000000\",70",
     "Page1:9: error: duplicate TODAY line (the first is line 8)"},
    {"Page1", 0, "BACKGROUND=\"Bitmaps\\pic.bmp\"\nBACKGROUND=\"Bitmaps\\pic.bmp\"", "Page1:9: error: duplicate BACKGROUND line (the first is line 8)"},
    {"Page1", 0, "TODAYINDICATOR=1,1,\"Bitmaps\\pic.bmp\",\"Bitmaps\\pic.bmp\",\"Bitmaps\\pic.bmp\",\"Bitmaps\\pic.bmp\","
                 "\"Bitmaps\\pic.bmp\",\"Bitmaps\\pic.bmp\",7",
     "Page1:8: error: TODAYINDICATOR: Type must be 1 to 6, found 7"},
    {"Page1", 0, "BUTTON=1,2,102,\"XYZ\",\"Bitmaps\\pic.bmp\",\"Bitmaps\\pic.bmp\"",
     "Page1:8: error: BUTTON: CommandUID \"XYZ\" is not an application UID (1 to 8 hexadecimal digits)"},
    {"Page1", 0, "BUTTON_MASKED=1,2,102,\"101F52EB0\",\"Bitmaps\\pic.bmp\",\"Bitmaps\\pic.bmp\",\"Bitmaps\\pic.bmp\",\"Bitmaps\\pic.bmp\"",
     "Page1:8: error: BUTTON_MASKED: CommandUID \"101F52EB0\" is not an application UID (1 to 8 hexadecimal digits)"},
    {"Page1", 0, "BUTTON=1,2,101,\"@51\",\"Bitmaps\\pic.bmp\",\"Bitmaps\\missing.bmp\"",
     "Page1:8: error: BUTTON: CommandUID is longer than 50 characters (51)\n"
     "Page1:8: error: BUTTON: Pressed bitmap file \"Bitmaps\\missing.bmp\" does not exist"},
    {"Page1", 6, "FULLSCREEN=3", "Page1:6: error: FULLSCREEN: SCREENTYPE must be 0 to 2, found 3"},
    {"Page1", 6, "; no screen type", "Page1: error: missing FULLSCREEN line"},
    {"Pop1", 7, "POPUP_BEHAVIOUR=2,1,1,0", "Pop1:7: error: POPUP_BEHAVIOUR: CLOSE_ANYCOMMAND must be 0 to 1, found 2"},
    {"Pop1", 7, "", "Pop1: error: missing POPUP_BEHAVIOUR line"},
    {"Mini", 6, "; TITLE=\"Mini\"", "Mini: error: missing TITLE line"},
    {"Mini", 7, "AUTHOR=\"@51\"", "Mini:7: error: AUTHOR: value is longer than 50 characters (51)"},
    {"Mini", 8, "COMMENT=\"@51\"", "Mini:8: error: COMMENT: value is longer than 50 characters (51)"},
    {"Mini", 0, "UICOLORS=\"FF00FF\",\"GG0000\"", "Mini:11: error: UICOLORS: colour \"GG0000\" is not six hexadecimal digits"},
    {"Mini", 0, "UICOLORS=\"000000\",\"000000\",\"000000\",\"000000\",\"000000\",\"000000\",\"000000\"",
     "Mini:11: error: UICOLORS takes 1 to 6 arguments, found 7"},
    {"Mini", 9, "PAGE=2,\"Page1\",\"First\"", "Mini:9: error: PAGE: number 2 is out of order, expected 1"},
    {"Mini", 9, "PAGE=1,\"Nope\",\"First\"", "Mini:9: error: PAGE: source file \"Nope\" does not exist"},
    {"Mini", 9, "PAGE=1,\"..\",\"First\"", "Mini:9: error: PAGE: FILENAME \"..\" cannot name a file"},
    {"Mini", 10, "POPUP=1,\"Pop 1\",\"\"", "Mini:10: error: POPUP: FILENAME \"Pop 1\" cannot name a file"},
    // A page source read as a popup source fails on the page's own keywords.
    {"Mini", 10, "POPUP=1,\"Page1\",\"\"", "Page1:6: error: FULLSCREEN is not allowed in a popup source\n"
                                           "Page1: error: missing POPUP_BEHAVIOUR line"},
    {"Mini", 9, "PAGE=1,\"Page1\",\"First\",\"extra\"", "Mini:9: error: PAGE takes 3 arguments, found 4"},
    {"Mini", 9, "; no pages", "Mini: error: the skin has no pages"},
};

TEST_F(BrixelRejects, RefusedSourcesGiveFileLineAndMessage)
{
    // Gives the bad.bmp case a file that exists but holds no bitmap.
    FFolder.WriteRaw(QStringLiteral("Bitmaps/bad.bmp"), "hello");
    // Each case starts again from the base sources, so edits never carry over to the next case.
    const auto base = FSources;
    for (const TRejectCase& c : RejectCases) {
        FSources = base;
        QStringList& lines = FSources[QLatin1String(c.File)];
        QString text = QString::fromUtf8(c.Text);
        // "@51" becomes 51 x's here, so the long-text cases stay short to write.
        text.replace(QStringLiteral("@51"), Long51);
        const QStringList added = text.split(u'\n');
        // A replacing case uses only the first part; every replacing case has a single line.
        if (c.Line > 0)
            lines[c.Line - 1] = added.front();
        else
            lines += added;
        // The case text is printed on failure to show which case broke.
        EXPECT_EQ(Compile().join(u'\n').toStdString(), c.Expected) << c.Text;
    }
}

TEST_F(BrixelRejects, EveryProblemOfEverySourceIsReported)
{
    FSources[QStringLiteral("Mini")][6] = QStringLiteral("AUTHOR=\"") + Long51 + u'"';
    FSources[QStringLiteral("Page1")] << QStringLiteral("PICTURE=1,2");
    FSources[QStringLiteral("Pop1")] << QStringLiteral("TODAY=1");
    EXPECT_EQ(Compile(), QStringList({QStringLiteral("Mini:7: error: AUTHOR: value is longer than 50 characters (51)"),
                                      QStringLiteral("Page1:8: error: PICTURE takes 3 arguments, found 2"),
                                      QStringLiteral("Pop1:8: error: TODAY is not allowed in a popup source")}));
}

TEST_F(BrixelRejects, QuotedSemicolonsAndLowerCaseKeywordsAreTaken)
{
    FSources[QStringLiteral("Mini")][7] = QStringLiteral("comment = \"a;b\"");
    const QStringList problems = Compile();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // Compiles once more to read the model itself, not only the problem list.
    EXPECT_EQ(CompileSkinSources(FFolder.File(QStringLiteral("Mini"))).Skin.COMMENT, QStringLiteral("a;b"));
}

TEST_F(BrixelRejects, TitlesThatCannotNameAFileAreRefused)
{
    // Empty and dot-only titles, either path separator, a space and a control character are each
    // refused.
    const QString titles[] = {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("..."),
                              QStringLiteral("a/b"), QStringLiteral("..\\evil"), QStringLiteral("My Skin"),
                              QStringLiteral("a") + QChar(1) + QStringLiteral("b")};
    for (const QString& title : titles) {
        FSources[QStringLiteral("Mini")][5] = QStringLiteral("TITLE=\"") + title + u'"';
        // A control character is shown as "?" in the message.
        QString shown = title;
        shown.replace(QChar(1), u'?');
        EXPECT_EQ(Compile(), QStringList(QStringLiteral("Mini:6: error: TITLE \"%1\" cannot name a file").arg(shown)))
            << title.toStdString();
    }
}

// A text taken from the sources stands in a message with at most 64 characters and "..."
// after it, control characters shown as "?": a word of megabytes where a number belongs
// still gives a message of one short line.
TEST_F(BrixelRejects, MessagesQuoteAtMost64CharactersOfTheInput)
{
    const QString digits64 = QString(64, u'7');
    const QString longName = QString(100, u'P');
    struct TCase {
        QString File;
        QString Line; // appended
        QString Expected;
    };
    // A million-digit X shows 64 digits and "...", while exactly 64 digits show no dots. Keywords
    // are cut the same way, with or without quotes as each message has them. In the bitmap path
    // the cut counts "Bitmaps" and its backslash: 8 characters plus 56 m's make 64. The escape
    // character shows as "?".
    const TCase cases[] = {
        {QStringLiteral("Page1"), QStringLiteral("PICTURE=") + QString(1 << 20, u'7') + QStringLiteral(",2,\"Bitmaps\\pic.bmp\""),
         QStringLiteral("Page1:8: error: PICTURE: X must be a whole number, found \"") + digits64 + QStringLiteral("...\"")},
        {QStringLiteral("Page1"), QStringLiteral("PICTURE=") + digits64 + QStringLiteral(",2,\"Bitmaps\\pic.bmp\""),
         QStringLiteral("Page1:8: error: PICTURE: X must be a whole number, found \"") + digits64 + u'"'},
        {QStringLiteral("Page1"), QString(65, u'K') + QStringLiteral("=1"),
         QStringLiteral("Page1:8: error: unknown keyword \"") + QString(64, u'K') + QStringLiteral("...\"")},
        {QStringLiteral("Page1"), QString(300, u'K') + QStringLiteral(" 1"),
         QStringLiteral("Page1:8: error: \"=\" expected after ") + QString(64, u'K') + QStringLiteral("...")},
        {QStringLiteral("Page1"), QStringLiteral("LABEL=1,2,30,20,\"SwissA\",10,\"") + QString(90, u'G')
             + QStringLiteral("\",1,0,1,\"\""),
         QStringLiteral("Page1:8: error: LABEL: TextColor \"") + QString(64, u'G') + QStringLiteral("...\" is not six hexadecimal digits")},
        {QStringLiteral("Page1"), QStringLiteral("PICTURE=1,2,\"Bitmaps\\") + QString(80, u'm') + QStringLiteral(".bmp\""),
         QStringLiteral("Page1:8: error: PICTURE: Image bitmap file \"Bitmaps\\") + QString(56, u'm')
             + QStringLiteral("...\" does not exist")},
        {QStringLiteral("Page1"), QStringLiteral("BUTTON=1,2,102,\"AB\x1B[2J\",\"Bitmaps\\pic.bmp\",\"Bitmaps\\pic.bmp\""),
         QStringLiteral("Page1:8: error: BUTTON: CommandUID \"AB?[2J\" is not an application UID (1 to 8 hexadecimal digits)")},
        {QStringLiteral("Mini"), QStringLiteral("PAGE=2,\"") + longName + QStringLiteral("\",\"Second\""),
         QStringLiteral("Mini:11: error: PAGE: source file \"") + longName.left(64) + QStringLiteral("...\" does not exist")},
    };
    const auto base = FSources;
    for (const TCase& c : cases) {
        FSources = base;
        FSources[c.File] << c.Line;
        const QStringList problems = Compile();
        // ASSERT ends the test at the first wrong count and keeps front() off an empty list. Only
        // the first 80 characters of the line are printed.
        ASSERT_EQ(problems.size(), 1) << c.Line.left(80).toStdString();
        EXPECT_EQ(problems.front(), c.Expected);
    }
    // A source named by a long FILENAME is named the same way in front of its problems.
    FSources = base;
    FSources[QStringLiteral("Mini")] << QStringLiteral("PAGE=2,\"") + longName + QStringLiteral("\",\"Second\"");
    FSources[longName] = Lines(TSourceHeader::Page, {QStringLiteral("FULLSCREEN=0"), QStringLiteral("FOO=1")});
    EXPECT_EQ(Compile(), QStringList(longName.left(64) + QStringLiteral("...:7: error: unknown keyword \"FOO\"")));
}

TEST(BrixelInputText, SourceTextsAreCutAndMadePrintable)
{
    struct TCase {
        QString Text;
        QString Excerpt;
    };
    // Exactly 64 characters stay whole, and 65 are cut to 64 plus "...". Tab, CR, LF, DEL and a
    // right-to-left override each become one "?", while accented and CJK letters stay. The emoji
    // takes two UTF-16 units but counts as the 64th character, so it stays whole and the "b" after
    // it is cut.
    const TCase cases[] = {
        {QString(), QString()},
        {QStringLiteral("short"), QStringLiteral("short")},
        {QString(64, u'a'), QString(64, u'a')},
        {QString(65, u'a'), QString(64, u'a') + QStringLiteral("...")},
        {QStringLiteral("tab\there\r\n\x7F"), QStringLiteral("tab?here???")},
        {QStringLiteral("bidi\u202Eflip"), QStringLiteral("bidi?flip")},
        {QStringLiteral("J\u00F6rg \u65E5\u672C"), QStringLiteral("J\u00F6rg \u65E5\u672C")},
        // A character outside the basic plane counts once and is never split.
        {QString(63, u'a') + QStringLiteral("\U0001F600") + u'b', QString(63, u'a') + QStringLiteral("\U0001F600...")},
    };
    // Only the first 70 characters of a case are printed on failure.
    for (const TCase& c : cases)
        EXPECT_EQ(InputExcerpt(c.Text), c.Excerpt) << c.Text.left(70).toStdString();
}
}
