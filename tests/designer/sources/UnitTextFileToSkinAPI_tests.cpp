// The text-source reader: the tokenizer, the line readers, writer-to-reader round trips, the
// refusal texts, bad inputs, and imports that fail without changing the project.

#include "designer/sources/UnitTextFileToSkinAPI.h"

#include "designer/sources/SkinSourceFormat.h"
#include "designer/sources/UnitSkinToTextFileAPI.h"
#include "designer/support/SkinSourceTestSupport.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "imaging/files/XGR32_Procedures.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <optional>

using namespace SkinSourceTest;

namespace {

QStringList Tokens(const QString& text)
{
    TSkinParser parser;
    parser.SetText(text);
    QStringList tokens;
    for (QString token = parser.NextToken(); !token.isEmpty(); token = parser.NextToken())
        tokens.append(token);
    return tokens;
}

TEST(SkinParserTokens, TokenTable)
{
    struct TCase {
        const char* Text;
        QStringList Tokens;
    } const cases[] = {
        {"PICTURE=10,-5;", {"PICTURE", "=", "10", ",", "-", "5", ";"}},
        {"  \r\n  word_9 _x", {"word_9", "_x"}},
        {"1.5.2abc", {"1.5.2", "abc"}},
        {"9a", {"9", "a"}},
        {"\"Bitmaps\\a b.bmp\"", {"\"", "Bitmaps", "\\", "a", "b", ".", "bmp", "\""}},
        {"a\tb", {"a", "\t", "b"}},
        {"$FF+x", {"$", "FF", "+", "x"}},
        {"\xC4rger", {QString(QChar(0xC4)), "rger"}},
        {"", {}},
        {"   \r\n", {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Tokens(QString::fromLatin1(c.Text)), c.Tokens) << c.Text;
}

TEST(SkinParserTokens, AccumulatorAndLastToken)
{
    TSkinParser parser;
    parser.SetText(QStringLiteral("A = 1"));
    parser.NextToken();
    parser.NextToken();
    EXPECT_EQ(parser.Accumulator(), QStringLiteral("A="));
    EXPECT_TRUE(parser.TokenIs(QStringLiteral("=")));
    parser.NextToken();
    EXPECT_TRUE(parser.NextToken().isEmpty());
    EXPECT_TRUE(parser.TokenIs(QString()));
}

TEST(SkinParserLines, PrepareLinesDropsCommentsOnlyAndMarksLineEnds)
{
    QStringList lines = {"; comment", "   ; indented comment", "COMMENT=\"a;b\"", "", "TITLE=\"T\" ; after", "x"};
    TSkinParser::PrepareLines(lines);
    EXPECT_EQ(lines, (QStringList{"COMMENT=\"a;b\";", "", "TITLE=\"T\" ; after;", "x;"}));
}

TEST(SkinParserLines, KeywordsCountOnlyAtTheStartOfALine)
{
    TSkinParser parser;
    parser.SetText(QStringLiteral("BACKGROUND=\"Bitmaps\\Today.bmp\";\r\n  today=1;\r\n\tTODAY=2;"));
    ASSERT_TRUE(parser.FindKeyword(QStringLiteral("TODAY")));
    EXPECT_EQ(parser.NextToken(), QStringLiteral("="));
    EXPECT_EQ(parser.ReadInteger(), 1);
    // After a tab the word is not at the start of its line.
    EXPECT_FALSE(parser.FindKeyword(QStringLiteral("TODAY")));
}

TEST(SkinParserLines, QuotedTextsOfOneHundredTokensAndMore)
{
    const QString hundred = QStringLiteral("ab ").repeated(50); // 100 tokens
    TSkinParser parser;
    parser.SetText(QStringLiteral("X=\"") + hundred + QStringLiteral("\",7;"));
    ASSERT_TRUE(parser.FindKeyword(QStringLiteral("X")));
    EXPECT_EQ(parser.ReadValue(), hundred);
    EXPECT_EQ(parser.ReadInteger(), 7);

    parser.SetText(QStringLiteral("X=\"") + hundred + QStringLiteral("c\";"));
    ASSERT_TRUE(parser.FindKeyword(QStringLiteral("X")));
    EXPECT_THROW(parser.ReadValue(), ESkinSourceError);
}

TEST(SkinParserLines, QuotedTextKeepsBlanksAndSigns)
{
    TSkinParser parser;
    parser.SetText(QStringLiteral("T=\"  a;b\t=,\\ 1.5 \";"));
    ASSERT_TRUE(parser.FindKeyword(QStringLiteral("t")));
    EXPECT_EQ(parser.ReadValue(), QStringLiteral("  a;b\t=,\\ 1.5 "));
}

// --- fixture with a source folder ---------------------------------------------------------------

class SkinSourceReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterFormatsOnce();
        ASSERT_TRUE(FDir.isValid());
    }
    QString Path(const QString& name) const { return FDir.path() + u'/' + name; }
    /** A page source "P" with the lines given. */
    QString WritePage(const QStringList& lines) const
    {
        WriteFile(Path(QStringLiteral("P")), PageSource(lines));
        return Path(QStringLiteral("P"));
    }
    void WritePicture(const QString& name, uint32_t rgb, int w = 4, int h = 3) const
    {
        TBitmap32 bitmap;
        FillOpaque(bitmap, w, h, rgb);
        QDir().mkpath(Path(QStringLiteral("Bitmaps")));
        SaveBitmapWithPixelFormat(&bitmap, Path(QStringLiteral("Bitmaps/") + name + QStringLiteral(".bmp")),
                                  TPixelFormat::pf24bit);
    }
    QStringList Warnings()
    {
        QStringList texts;
        for (const auto& call : FDialogs->Calls()) {
            EXPECT_EQ(call.Kind, QStringLiteral("MessageDlg"));
            EXPECT_EQ(call.Type, TMsgDlgType::mtWarning);
            EXPECT_EQ(call.Buttons, TMsgDlgButtons(mbOK));
            texts.append(call.Text);
        }
        return texts;
    }

    QTemporaryDir FDir;
    TScriptedDialogsGuard FDialogs;
};

QStringList ClassNames(const TPageObjectsList& list)
{
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names.append(list.Items(i)->ClassName());
    return names;
}

TEST_F(SkinSourceReader, WrittenSkinReadsBackGroupedByKind)
{
    TSkinComponent original;
    FillDemoSkin(original);
    WriteSkinSources(&original, FDir.path());

    TSkinComponent skin;
    ASSERT_TRUE(ImportSkinTextFile(skin, Path(QStringLiteral("Demo/Demo")), QStringLiteral("/skins/")));
    EXPECT_TRUE(Warnings().isEmpty());
    EXPECT_EQ(skin.TITLE(), QStringLiteral("Demo"));
    EXPECT_EQ(skin.AUTHOR(), original.AUTHOR());
    EXPECT_EQ(skin.COMMENT(), original.COMMENT());
    EXPECT_EQ(skin.ColorForBackground(), TColor(0x00332211));
    EXPECT_EQ(skin.ColorForForeground(), clNone);
    EXPECT_EQ(skin.ColorForHighlight(), clRed);
    EXPECT_EQ(skin.ColorForHighlightText(), clNone);
    EXPECT_EQ(skin.ColorForButtonFace(), clNone);
    EXPECT_EQ(skin.SkinDirectory(), QStringLiteral("/skins/"));
    EXPECT_TRUE(skin.HasChange());

    ASSERT_EQ(skin.SkinPagesList().Count(), 1);
    const TSkinPage& page = *skin.SkinPagesList().Items(0);
    const TSkinPage& sourcePage = *original.SkinPagesList().Items(0);
    EXPECT_EQ(page.NAME(), QStringLiteral("Main"));
    EXPECT_EQ(page.FILENAME(), QStringLiteral("MainPage"));
    EXPECT_EQ(page.SCREENTYPE(), 1);
    EXPECT_TRUE(page.HasChange());
    // Background, TODAY, trash icon, lock icon, pictures, masked pictures, buttons, masked
    // buttons, labels, TODAY indicators: the original list positions in that order.
    const int pageOrder[] = {0, 3, 8, 6, 4, 7, 2, 5, 1, 9};
    ASSERT_EQ(page.Objects().Count(), 10) << ClassNames(page.Objects()).join(u' ').toStdString();
    const TPageObject* popupButton = original.SkinPopUpsList().Items(0)->Objects().Items(2);
    for (int i = 0; i < 10; ++i) {
        const TPageObject& read = *page.Objects().Items(i);
        const TPageObject& written = *sourcePage.Objects().Items(pageOrder[i]);
        if (pageOrder[i] == 2) {
            // The popup's button names the same pictures and was written later: its images remain.
            EXPECT_EQ(ObjectData(read), ObjectData(written));
            EXPECT_EQ(read.ConstPictures()[0]->Pixel(0, 0), popupButton->ConstPictures()[0]->Pixel(0, 0));
            EXPECT_EQ(read.ConstPictures()[1]->Pixel(0, 0), popupButton->ConstPictures()[1]->Pixel(0, 0));
        } else {
            EXPECT_TRUE(SameObject(read, written)) << "page object " << i << " " << read.ClassName().toStdString();
        }
    }

    ASSERT_EQ(skin.SkinPopUpsList().Count(), 1);
    const TSkinPopUp& popup = *skin.SkinPopUpsList().Items(0);
    const TSkinPopUp& sourcePopUp = *original.SkinPopUpsList().Items(0);
    EXPECT_EQ(popup.FILENAME(), QStringLiteral("MenuPopUp"));
    EXPECT_EQ((std::array{popup.Left(), popup.Top(), popup.Width(), popup.Height()}), (std::array{20, 60, 168, 120}));
    EXPECT_EQ((std::array{popup.CLOSE_ANYCOMMAND(), popup.CLOSE_FOCUSLOST(), popup.CLOSE_OTHERPOPUPS(),
                          popup.CLOSE_INDICATOR()}),
              (std::array{1, 0, 1, 0}));
    ASSERT_EQ(popup.Objects().Count(), 3);
    // Background, buttons, labels; the popup's button pictures are the ones that remained.
    const int popupOrder[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SameObject(*popup.Objects().Items(i), *sourcePopUp.Objects().Items(popupOrder[i])))
            << "popup object " << i;
    EXPECT_EQ(static_cast<const TPageLABEL*>(popup.Objects().Items(2))->TextArgument(), QStringLiteral("Menu; more"));
}

TEST_F(SkinSourceReader, MenuColoursFillByPositionAndEmptyTextsKeepThem)
{
    struct TCase {
        const char* Line;
        TColor Expected[6];
    } const cases[] = {
        {"UICOLORS=\"FF0000\"", {clRed, clNone, clNone, clNone, clNone, clNone}},
        {"UICOLORS=\"\",\"00FF00\"", {clNone, clLime, clNone, clNone, clNone, clNone}},
        {"UICOLORS = \"\" , \"\" , \"\" , \"0000ff\"", {clNone, clNone, clNone, clBlue, clNone, clNone}},
        {"UICOLORS=\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\"",
         {0x010000, 0x020000, 0x030000, 0x040000, 0x050000, 0x060000}},
    };
    for (const TCase& c : cases) {
        WriteFile(Path(QStringLiteral("S")),
                  Ansi(QStringLiteral("TITLE=\"S\"\r\n") + QLatin1String(c.Line) + QStringLiteral("\r\n")));
        TSkinComponent skin;
        ASSERT_TRUE(ReadSkinTextFile(&skin, Path(QStringLiteral("S")))) << c.Line;
        const TColor read[6] = {skin.ColorForBackground(), skin.ColorForForeground(), skin.ColorForHighlight(),
                                skin.ColorForHighlightText(), skin.ColorForDialogBackground(), skin.ColorForButtonFace()};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(read[i], c.Expected[i]) << c.Line << " colour " << i;
    }

    // Some colours set: written with "" for the others, read back into the same properties.
    TSkinComponent some;
    some.SetTITLE(QStringLiteral("Some"));
    some.SetColorForHighlight(0x00123456);
    some.SetColorForButtonFace(clBlack);
    WriteSkinTextFile(&some, Path(QStringLiteral("Some")));
    TSkinComponent back;
    ASSERT_TRUE(ReadSkinTextFile(&back, Path(QStringLiteral("Some"))));
    EXPECT_EQ(back.ColorForBackground(), clNone);
    EXPECT_EQ(back.ColorForHighlight(), TColor(0x00123456));
    EXPECT_EQ(back.ColorForDialogBackground(), clNone);
    EXPECT_EQ(back.ColorForButtonFace(), clBlack);
}

// --- refusal texts --------------------------------------------------------------------------------

TEST_F(SkinSourceReader, RefusalTexts)
{
    const QString cr = QStringLiteral("\r");
    WriteFile(Path(QStringLiteral("Skin.txt")), "TITLE=\"T\"\r\n");
    WriteFile(Path(QStringLiteral("NoTitle")), "AUTHOR=\"A\"\r\nPAGE=1,\"P\",\"N\"\r\n");
    WriteFile(Path(QStringLiteral("NoName")), "TITLE=\"noNameSkin\"\r\n");
    WriteFile(Path(QStringLiteral("EmptyTitle")), "TITLE=\"  \"\r\n");
    WriteFile(Path(QStringLiteral("NoFull")), "PICTURE=1,2,\"Bitmaps\\a.bmp\"\r\n");
    WriteFile(Path(QStringLiteral("NoBehaviour")), "LOCATION=1,2,3,4\r\n");
    const QString ext = Path(QStringLiteral("Skin.txt"));
    const QString missing = Path(QStringLiteral("Missing"));

    struct TCase {
        std::function<bool()> Read;
        QString Warning;
    } const cases[] = {
        {[&] { TSkinComponent s; return ReadSkinTextFile(&s, ext); },
         "Error:" + cr + "File: \"" + ext + "\"" + cr + "is NOT \"Skin\" Source File."},
        {[&] { TSkinComponent s; return ReadSkinTextFile(&s, missing); },
         "Error:" + cr + "\"Skin\" Source File:" + cr + "\"" + missing + "\"" + cr + "NOT Found"},
        {[&] { TSkinComponent s; return ReadSkinTextFile(&s, Path(QStringLiteral("NoTitle"))); },
         "Error:" + cr + "File: \"" + Path(QStringLiteral("NoTitle")) + "\"" + cr + "is NOT Skin Source File."},
        {[&] { TSkinComponent s; return ReadSkinTextFile(&s, Path(QStringLiteral("NoName"))); },
         "Error:" + cr + "File: \"" + Path(QStringLiteral("NoName")) + "\"" + cr + "is NOT Skin Source File."},
        {[&] { TSkinComponent s; return ReadSkinTextFile(&s, Path(QStringLiteral("EmptyTitle"))); },
         "Error:" + cr + "File: \"" + Path(QStringLiteral("EmptyTitle")) + "\"" + cr + "is NOT Skin Source File."},
        {[&] { TSkinPage p; return ReadPageTextFile(&p, ext); },
         "Error:" + cr + "File: \"" + ext + "\"" + cr + "is NOT \"Skin Page\" Source File."},
        {[&] { TSkinPage p; return ReadPageTextFile(&p, missing); },
         "Error:" + cr + "\"Skin Page\" Source File:" + cr + "\"" + missing + "\"" + cr + "NOT Found"},
        {[&] { TSkinPage p; return ReadPageTextFile(&p, Path(QStringLiteral("NoFull"))); },
         "Error:" + cr + "File: \"" + Path(QStringLiteral("NoFull")) + "\"" + cr + "is NOT \"Skin Page\" Source File."},
        {[&] { TSkinPopUp p; return ReadPopUpTextFile(&p, ext); },
         "Error:" + cr + "File: \"" + ext + "\"" + cr + "is NOT \"Skin PopUp\" Source File."},
        {[&] { TSkinPopUp p; return ReadPopUpTextFile(&p, missing); },
         "Error:" + cr + "\"Skin PopUp\" Source File:" + cr + "\"" + missing + "\"" + cr + "NOT Found"},
        {[&] { TSkinPopUp p; return ReadPopUpTextFile(&p, Path(QStringLiteral("NoBehaviour"))); },
         "Error:" + cr + "File: \"" + Path(QStringLiteral("NoBehaviour")) + "\"" + cr +
             "is NOT \"Skin PopUp\" Source File."},
    };
    for (const TCase& c : cases) {
        FDialogs->ClearCalls();
        EXPECT_FALSE(c.Read());
        EXPECT_EQ(Warnings(), QStringList{c.Warning});
    }
}

TEST_F(SkinSourceReader, UnsafeNamesAreRefusedOnImport)
{
    struct TCase {
        const char* Index;
        const char* Reason;
    } const cases[] = {
        {"TITLE=\"../Up\"", "The skin's TITLE \"../Up\" cannot name a file: it must be one name without folders."},
        {"TITLE=\"a\\b\"", "The skin's TITLE \"a\\b\" cannot name a file: it must be one name without folders."},
        {"TITLE=\"Bitmaps\"", "The skin's TITLE \"Bitmaps\" is the name of the picture folder beside the sources."},
        {"TITLE=\"T\"\r\nPAGE=1,\"..\",\"N\"",
         "The FILENAME of page 1 \"..\" cannot name a file: it must be one name without folders."},
        {"TITLE=\"T\"\r\nPOPUP=1,\"../../etc\",\"\"",
         "The FILENAME of popup 1 \"../../etc\" cannot name a file: it must be one name without folders."},
        {"TITLE=\"T\r\n\"", "The quoted text \"T\" is not closed on its line."},
    };
    for (const TCase& c : cases) {
        FDialogs->ClearCalls();
        WriteFile(Path(QStringLiteral("S")), QByteArray(c.Index) + "\r\n");
        TSkinComponent skin;
        skin.SetTITLE(QStringLiteral("Before"));
        EXPECT_FALSE(ReadSkinTextFile(&skin, Path(QStringLiteral("S")))) << c.Index;
        EXPECT_EQ(Warnings(), QStringList{QStringLiteral("Error:\rFile: \"%1\"\r%2")
                                              .arg(Path(QStringLiteral("S")), QString::fromLatin1(c.Reason))})
            << c.Index;
        EXPECT_EQ(skin.TITLE(), QStringLiteral("Before"));
        EXPECT_EQ(skin.SkinPagesList().Count() + skin.SkinPopUpsList().Count(), 0);
    }

    // A picture path that leaves the source's folder.
    FDialogs->ClearCalls();
    WriteFile(Path(QStringLiteral("secret.bmp")), "BM");
    TSkinPage page;
    EXPECT_FALSE(ReadPageTextFile(&page, WritePage({"FULLSCREEN=0", "PICTURE=1,2,\"..\\secret.bmp\""})));
    EXPECT_EQ(Warnings(), QStringList{QStringLiteral("Error:\rFile: \"%1\"\rThe picture path \"..\\secret.bmp\" does "
                                                     "not stay inside the folder of the source.")
                                          .arg(Path(QStringLiteral("P")))});
    EXPECT_EQ(page.Objects().Count(), 0);
}

// --- bad inputs -----------------------------------------------------------------------------------

TEST_F(SkinSourceReader, BadInputs)
{
    WritePicture(QStringLiteral("a"), 0x102030);
    struct TCase {
        const char* Name;
        QStringList Lines;
        const char* ConvertError; // the raised conversion error, or null
        const char* Warning;      // the reason of the warning, or null
        int Objects;              // objects read when neither
    } const cases[] = {
        {"decimal point", {"FULLSCREEN=0", "PICTURE=1.5,2,\"Bitmaps\\a.bmp\""}, "'1.5' is not a valid integer value",
         nullptr, 0},
        {"word for a number", {"FULLSCREEN=0", "PICTURE=abc,2,\"Bitmaps\\a.bmp\""}, "'abc' is not a valid integer value",
         nullptr, 0},
        {"quotation mark for a number", {"FULLSCREEN=0", "PICTURE=\"1\",2,\"Bitmaps\\a.bmp\""},
         "'\"' is not a valid integer value", nullptr, 0},
        {"end of the text for a number", {"FULLSCREEN=0", "PICTURE=10"}, "'' is not a valid integer value", nullptr, 0},
        {"number too large", {"FULLSCREEN=0", "PICTURE=99999999999,2,\"Bitmaps\\a.bmp\""},
         "'99999999999' is not a valid integer value", nullptr, 0},
        // A message quotes at most 64 characters of what it found.
        {"a 1 MB word for a number", {"FULLSCREEN=0", "PICTURE=" + QString(1 << 20, u'w') + ",2,\"Bitmaps\\a.bmp\""},
         "'wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww...' is not a valid integer value", nullptr, 0},
        {"a 1 MB word for a separator", {"FULLSCREEN=0", "PICTURE=1 " + QString(1 << 20, u'w') + ",2,\"Bitmaps\\a.bmp\""},
         nullptr,
         "A \",\" or the end of the line was expected, found "
         "\"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww...\".", 0},
        // A message shows only printable characters of the input.
        {"tab before a number", {"FULLSCREEN=0", "PICTURE=\t1,2,\"Bitmaps\\a.bmp\""}, "'?' is not a valid integer value",
         nullptr, 0},
        {"missing comma", {"FULLSCREEN=0", "PICTURE=10 20,\"Bitmaps\\a.bmp\""}, nullptr,
         "A \",\" or the end of the line was expected, found \"20\".", 0},
        {"missing comma before a text", {"FULLSCREEN=0", "PICTURE=10,20 \"Bitmaps\\a.bmp\""}, nullptr,
         "A \",\" or the end of the line was expected, found \"\"\".", 0},
        {"extra argument", {"FULLSCREEN=0", "PICTURE=1,2,3,\"Bitmaps\\a.bmp\""}, nullptr,
         "A text in quotation marks was expected, found \"3\".", 0},
        {"unclosed text", {"FULLSCREEN=0", "PICTURE=1,2,\"Bitmaps\\a.bmp", "LABEL=1,1,1,1,\"SwissA\",1,\"000000\",1,0,1,\"\""},
         nullptr, "The quoted text \"Bitmaps\\a.bmp\" is not closed on its line.", 0},
        {"tab before the keyword", {"FULLSCREEN=0", "\tPICTURE=1,2,\"Bitmaps\\a.bmp\""}, nullptr, nullptr, 0},
        {"tab before the equals sign", {"FULLSCREEN=0", "PICTURE\t=1,2,\"Bitmaps\\a.bmp\""}, nullptr, nullptr, 0},
        {"blanks and small letters", {"fullscreen = 2", "  picture = 1 , -2 , \"Bitmaps\\a.bmp\" "}, nullptr, nullptr, 1},
        {"semicolon in a text", {"FULLSCREEN=0", "LABEL=1,2,3,4,\"SwissA\",10,\"000000\",1,0,0,\"a;b\""}, nullptr, nullptr,
         1},
        {"100 tokens", {"FULLSCREEN=0", "LABEL=1,2,3,4,\"SwissA\",10,\"000000\",1,0,0,\"" + QStringLiteral("x ").repeated(50) + "\""},
         nullptr, nullptr, 1},
        {"101 tokens", {"FULLSCREEN=0", "LABEL=1,2,3,4,\"SwissA\",10,\"000000\",1,0,0,\"" + QStringLiteral("x ").repeated(50) + "y\""},
         nullptr, "The quoted text \"x x x x x x x x x x x x x x x x x x x x ...\" is longer than 100 words, numbers, blanks and signs.", 0},
    };
    for (const TCase& c : cases) {
        FDialogs->ClearCalls();
        TSkinPage page;
        page.SetSCREENTYPE(1);
        const QString file = WritePage(c.Lines);
        std::optional<bool> read;
        QString error;
        try {
            read = ReadPageTextFile(&page, file);
        } catch (const EConvertError& e) {
            error = e.Message();
        }
        if (c.ConvertError) {
            EXPECT_EQ(error, QString::fromLatin1(c.ConvertError)) << c.Name;
        } else if (c.Warning) {
            EXPECT_EQ(read, false) << c.Name;
            EXPECT_EQ(Warnings(), QStringList{QStringLiteral("Error:\rFile: \"%1\"\r%2").arg(file, QString::fromLatin1(c.Warning))})
                << c.Name;
        } else {
            EXPECT_EQ(read, true) << c.Name << " " << error.toStdString();
            EXPECT_EQ(page.Objects().Count(), c.Objects) << c.Name;
        }
        if (!read.value_or(false)) {
            // A failed read leaves the page as it was.
            EXPECT_EQ(page.Objects().Count(), 0) << c.Name;
            EXPECT_EQ(page.SCREENTYPE(), 1) << c.Name;
            EXPECT_FALSE(page.HasChange()) << c.Name;
        }
    }
}

TEST_F(SkinSourceReader, SemicolonInACommentReadsBack)
{
    WriteFile(Path(QStringLiteral("S")), "; header\r\nTITLE=\"S\"\r\nCOMMENT=\"one; two\"\r\n");
    TSkinComponent skin;
    ASSERT_TRUE(ReadSkinTextFile(&skin, Path(QStringLiteral("S"))));
    EXPECT_EQ(skin.COMMENT(), QStringLiteral("one; two"));
}

TEST_F(SkinSourceReader, WordsInNamesAndTextsNeverStandForALine)
{
    WritePicture(QStringLiteral("Today"), 0x445566);
    WritePicture(QStringLiteral("LABEL"), 0x778899);
    TSkinPage page;
    ASSERT_TRUE(ReadPageTextFile(&page, WritePage({
        "FULLSCREEN=0",
        "BACKGROUND=\"Bitmaps\\Today.bmp\"",
        "PICTURE=1,2,\"Bitmaps\\LABEL.bmp\"",
        "LABEL=1,2,3,4,\"SwissA\",10,\"000000\",1,0,0,\"TODAY PICTURE LABEL\"",
        "TODAY=40,100,\"111111\",\"222222\",\"333333\",9",
        "TODAY=1,1,\"\",\"\",\"\",1",
    })));
    EXPECT_EQ(ClassNames(page.Objects()),
              (QStringList{"TPageBackGround", "TPageTODAY", "TPagePicture", "TPageLABEL"}));
    const auto* today = static_cast<const TPageTODAY*>(page.Objects().Items(1));
    EXPECT_EQ(today->Y(), 40);
    EXPECT_EQ(today->Height(), 100);
    EXPECT_EQ(today->HighlightColor(), QStringLiteral("333333"));
    EXPECT_EQ(today->HighlightOpacity(), 9);
    EXPECT_EQ(today->X(), 0);
    EXPECT_EQ(today->Width(), 208);
}

TEST_F(SkinSourceReader, LabelCodesAndKeywordsWithoutEquals)
{
    TSkinPage page;
    ASSERT_TRUE(ReadPageTextFile(&page, WritePage({
        "FULLSCREEN=0",
        "LABEL=1,2,3,4,\"Digital\",12,\"ABCDEF\",0,2,6,\"arg\"",
        "LABEL=1,2,3,4,\"SwissA\",10,\"000000\",4,1,3,\"gone\"",
        "LABEL",
        "TODAYINDICATOR",
    })));
    ASSERT_EQ(page.Objects().Count(), 4);
    const auto* first = static_cast<const TPageLABEL*>(page.Objects().Items(0));
    EXPECT_EQ(first->Align(), TLabelAlign::taLeftAligned);
    EXPECT_FALSE(first->IsBold());
    EXPECT_EQ(first->FontName(), QStringLiteral("Digital"));
    EXPECT_EQ(first->FontSize(), 12); // the number read, whatever the font setter chose
    EXPECT_EQ(first->LabelType(), 6);
    EXPECT_EQ(first->TextArgument(), QStringLiteral("arg"));
    const auto* second = static_cast<const TPageLABEL*>(page.Objects().Items(1));
    EXPECT_EQ(second->Align(), TLabelAlign::taLeftAligned);
    EXPECT_TRUE(second->IsBold());
    EXPECT_EQ(second->TextArgument(), QStringLiteral("gone")); // set after the type
    // Without "=": the class defaults, empty texts.
    const auto* bare = static_cast<const TPageLABEL*>(page.Objects().Items(2));
    EXPECT_EQ((std::array{bare->X(), bare->Y(), bare->Width(), bare->Height(), bare->FontSize()}),
              (std::array{0, 0, 30, 20, 10}));
    EXPECT_EQ(bare->TextColor(), QString());
    const auto* indicator = static_cast<const TPageTODAYINDICATOR*>(page.Objects().Items(3));
    EXPECT_EQ(indicator->TodayIndicatorType(), 1);
    EXPECT_EQ(indicator->SelBitmap.Width(), 20);
}

TEST_F(SkinSourceReader, BackgroundBeforeFullScreenAndPopUpWithoutLocation)
{
    WritePicture(QStringLiteral("b"), 0x010203);
    TSkinPage page;
    ASSERT_TRUE(ReadPageTextFile(&page, WritePage({"BACKGROUND=\"Bitmaps\\b.bmp\"", "FULLSCREEN=2"})));
    EXPECT_EQ(page.Objects().Count(), 0);
    EXPECT_EQ(page.SCREENTYPE(), 2);
    EXPECT_TRUE(page.HasChange());

    WriteFile(Path(QStringLiteral("U")), "POPUP_BEHAVIOUR=0,1,0,1\r\nBACKGROUND=\"Bitmaps\\b.bmp\"\r\n"
                                         "TODAY=1,1,\"\",\"\",\"\",1\r\nLOCKICON=1,1,\"Bitmaps\\b.bmp\",\"Bitmaps\\b.bmp\"\r\n");
    TSkinPopUp popup;
    ASSERT_TRUE(ReadPopUpTextFile(&popup, Path(QStringLiteral("U"))));
    EXPECT_EQ((std::array{popup.Left(), popup.Top(), popup.Width(), popup.Height()}), (std::array{0, 0, 80, 80}));
    EXPECT_EQ((std::array{popup.CLOSE_ANYCOMMAND(), popup.CLOSE_FOCUSLOST(), popup.CLOSE_OTHERPOPUPS(),
                          popup.CLOSE_INDICATOR()}),
              (std::array{0, 1, 0, 1}));
    // TODAY and LOCKICON are not read from popup sources.
    EXPECT_EQ(ClassNames(popup.Objects()), QStringList{"TPageBackGround"});
    EXPECT_EQ(popup.Objects().Items(0)->ConstPictures()[0]->Pixel(0, 0), 0xFF010203u);
}

TEST_F(SkinSourceReader, MissingPicturesGetTheModelsDefaultsAndSaveWhole)
{
    TSkinPage page;
    ASSERT_TRUE(ReadPageTextFile(&page, WritePage({
        "FULLSCREEN=0",
        "BACKGROUND=\"Bitmaps\\none.bmp\"",
        "PICTURE_MASKED=1,2,\"Bitmaps\\none.bmp\",\"Bitmaps\\nomask.bmp\"",
        "BUTTON=3,4,1,\"1\",\"Bitmaps\\none.bmp\",\"Bitmaps\\none.bmp\"",
        "PICTURE=5,6,\"Bitmaps\\none.bmp\"",
    })));
    // The background without its file makes no object.
    ASSERT_EQ(ClassNames(page.Objects()), (QStringList{"TPagePicture", "TPageMaskedPicture", "TUserButton"}));
    for (int i = 0; i < page.Objects().Count(); ++i) {
        const auto pictures = page.Objects().Items(i)->ConstPictures();
        for (size_t n = 0; n < pictures.size(); ++n) {
            ASSERT_EQ(pictures[n]->Width(), 20);
            ASSERT_EQ(pictures[n]->Height(), 20);
        }
    }
    const auto* masked = static_cast<const TPageMaskedPicture*>(page.Objects().Items(1));
    EXPECT_EQ(masked->Bitmap.Pixel(7, 7), 0x00FFFFFFu);
    EXPECT_EQ(masked->MaskBitmap.Pixel(7, 7), 0xFF000000u);
    EXPECT_EQ(masked->MaskedName(), QStringLiteral("nomask"));

    // The page file saves and loads back with every image in its place.
    TMemoryStream stream;
    ASSERT_TRUE(page.SaveToStream(&stream));
    stream.SetPosition(0);
    TSkinPage loaded;
    ASSERT_TRUE(loaded.LoadFromStream(&stream));
    ASSERT_EQ(loaded.Objects().Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SameObject(*loaded.Objects().Items(i), *page.Objects().Items(i)));
}

// --- failed imports ---------------------------------------------------------------------------------

class SkinSourceImport : public SkinSourceReader {
protected:
    void SetUp() override
    {
        SkinSourceReader::SetUp();
        FSkin.SetTITLE(QStringLiteral("Previous"));
        FSkin.SetCOMMENT(QStringLiteral("kept"));
        TSkinPage* page = FSkin.SkinPagesList().Add();
        page->SetNAME(QStringLiteral("Old"));
        page->SetFILENAME(QStringLiteral("OldFile"));
        page->Objects().Add(TPageLABEL::StaticClass());
        FSkin.SetHasChange(false);
    }
    void ExpectPrevious()
    {
        EXPECT_EQ(FSkin.TITLE(), QStringLiteral("Previous"));
        EXPECT_EQ(FSkin.COMMENT(), QStringLiteral("kept"));
        ASSERT_EQ(FSkin.SkinPagesList().Count(), 1);
        EXPECT_EQ(FSkin.SkinPagesList().Items(0)->NAME(), QStringLiteral("Old"));
        EXPECT_EQ(FSkin.SkinPagesList().Items(0)->Objects().Count(), 1);
        EXPECT_EQ(FSkin.SkinPopUpsList().Count(), 0);
        EXPECT_FALSE(FSkin.HasChange());
    }

    TSkinComponent FSkin;
};

TEST_F(SkinSourceImport, WholeSkinKeepsRefusedPagesAndPopUpsWithWhatWasRead)
{
    WriteFile(Path(QStringLiteral("Index")), "TITLE=\"New\"\r\nCOMMENT=\"c\"\r\nPAGE=1,\"Good\",\"G\"\r\n"
                                             "PAGE=2,\"Missing\",\"M\"\r\nPAGE=3,\"NoFull\",\"N\"\r\n"
                                             "PAGE=4,\"Half\",\"H\"\r\nPOPUP=1,\"U\",\"\"\r\n");
    WriteFile(Path(QStringLiteral("Good")), PageSource({"FULLSCREEN=1", "LABEL"}));
    WriteFile(Path(QStringLiteral("NoFull")), PageSource({"LABEL"}));
    // Labels are read before TODAY indicators: the label stays, the broken line refuses the rest.
    WriteFile(Path(QStringLiteral("Half")), PageSource({"FULLSCREEN=2", "LABEL", "TODAYINDICATOR=1,2,\"Bitmaps"}));
    EXPECT_TRUE(ImportSkinTextFile(FSkin, Path(QStringLiteral("Index")), QStringLiteral("/skins/")));
    EXPECT_EQ(Warnings(),
              (QStringList{QStringLiteral("Error:\r\"Skin Page\" Source File:\r\"%1\"\rNOT Found").arg(Path(QStringLiteral("Missing"))),
                           QStringLiteral("Error:\rFile: \"%1\"\ris NOT \"Skin Page\" Source File.").arg(Path(QStringLiteral("NoFull"))),
                           QStringLiteral("Error:\rFile: \"%1\"\rThe quoted text \"Bitmaps\" is not closed on its line.")
                               .arg(Path(QStringLiteral("Half"))),
                           QStringLiteral("Error:\r\"Skin PopUp\" Source File:\r\"%1\"\rNOT Found").arg(Path(QStringLiteral("U")))}));
    EXPECT_EQ(FSkin.TITLE(), QStringLiteral("New"));
    EXPECT_EQ(FSkin.SkinDirectory(), QStringLiteral("/skins/"));
    struct TExpected {
        const char* Name;
        int ScreenType;
        int Objects;
    } const expected[] = {{"G", 1, 1}, {"M", 0, 0}, {"N", 0, 0}, {"H", 2, 1}};
    ASSERT_EQ(FSkin.SkinPagesList().Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const TSkinPage* page = FSkin.SkinPagesList().Items(i);
        EXPECT_EQ(page->NAME(), QLatin1String(expected[i].Name));
        EXPECT_EQ(page->SCREENTYPE(), expected[i].ScreenType) << expected[i].Name;
        EXPECT_EQ(page->Objects().Count(), expected[i].Objects) << expected[i].Name;
        EXPECT_TRUE(page->HasChange()) << expected[i].Name;
    }
    ASSERT_EQ(FSkin.SkinPopUpsList().Count(), 1);
    EXPECT_EQ(FSkin.SkinPopUpsList().Items(0)->FILENAME(), QStringLiteral("U"));
    EXPECT_TRUE(FSkin.HasChange());
}

TEST_F(SkinSourceImport, WholeSkinThatFailsLeavesThePreviousSkin)
{
    WriteFile(Path(QStringLiteral("Index")), "TITLE=\"New\"\r\nCOMMENT=\"c\"\r\nPAGE=1,\"Good\",\"G\"\r\n"
                                             "PAGE=2,\"Missing\",\"M\"\r\nPOPUP=1,\"U\",\"\"\r\n");
    WriteFile(Path(QStringLiteral("Good")), PageSource({"FULLSCREEN=0", "LABEL"}));

    // A conversion error in a page source ends the whole import and changes nothing.
    WriteFile(Path(QStringLiteral("Missing")), PageSource({"FULLSCREEN=x"}));
    EXPECT_THROW(ImportSkinTextFile(FSkin, Path(QStringLiteral("Index")), QString()), EConvertError);
    ExpectPrevious();

    // No TITLE (a reset skin keeps "NoNameSkin"): the PAGE lines read before the refusal do
    // not stay.
    WriteFile(Path(QStringLiteral("Index")), "PAGE=1,\"Good\",\"G\"\r\n");
    TSkinComponent reset;
    EXPECT_FALSE(ReadSkinTextFile(&reset, Path(QStringLiteral("Index"))));
    EXPECT_EQ(reset.SkinPagesList().Count(), 0);
    EXPECT_FALSE(ImportSkinTextFile(FSkin, Path(QStringLiteral("Index")), QString()));
    ExpectPrevious();
}

TEST_F(SkinSourceImport, PageAndPopUpImportsAddOnlyWhatWasRead)
{
    EXPECT_EQ(ImportPageTextFile(FSkin, Path(QStringLiteral("nothing"))), nullptr);
    WriteFile(Path(QStringLiteral("Bad")), PageSource({"FULLSCREEN=0", "LABEL=1,2,x"}));
    EXPECT_THROW(ImportPageTextFile(FSkin, Path(QStringLiteral("Bad"))), EConvertError);
    WriteFile(Path(QStringLiteral("BadPopUp")), "POPUP_BEHAVIOUR=1,1,1,0\r\nPICTURE=1,2,\"Bitmaps\\a.bmp\r\n");
    EXPECT_EQ(ImportPopUpTextFile(FSkin, Path(QStringLiteral("BadPopUp"))), nullptr);
    ExpectPrevious();

    WriteFile(Path(QStringLiteral("Good")), PageSource({"FULLSCREEN=1", "LABEL"}));
    TSkinPage* page = ImportPageTextFile(FSkin, Path(QStringLiteral("Good")));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->NAME(), QStringLiteral("Page2"));
    EXPECT_EQ(page->FILENAME(), QStringLiteral("Page2_File"));
    EXPECT_EQ(page->SCREENTYPE(), 1);
    EXPECT_EQ(page->Objects().Count(), 1);
    EXPECT_TRUE(FSkin.HasChange());

    WriteFile(Path(QStringLiteral("U")), "POPUP_BEHAVIOUR=1,1,1,0\r\n");
    TSkinPopUp* popup = ImportPopUpTextFile(FSkin, Path(QStringLiteral("U")));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->FILENAME(), QStringLiteral("PopUp1_File"));
}

} // namespace
