/*
 * Checks how colours are turned into ini text and back, and how TSuperMemINI reads, writes, loads
 * and saves values. ColorToIniString is expected to give a dollar sign and eight upper-case hex
 * digits. IniStringToColor accepts hex in either case, colour identifiers in any letter case and
 * signed decimal. Any other text raises EConvertError with the integer message. The TSuperMemINI
 * tests store raw strings and read them back as colours, check that lookups ignore letter case,
 * and round-trip files inside a temporary folder.
 */
#include "kernel/MBaseSuperMemINI.h"

#include "platform/core/Exceptions.h"
#include "kernel/support/KernelTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorToIniString, WritesDollarAndEightUpperCaseDigits)
{
    struct Case {
        TColor Color;
        const char* Text;
    };
    // Colours with high bits set, such as clBtnFace and the all-ones value, must still come out as
    // exactly eight digits.
    const Case cases[] = {
        {clBtnFace, "$FF00000F"},
        {clBlack, "$00000000"},
        {clNavy, "$00800000"},
        {clRed, "$000000FF"},
        {0x00E4C9C9, "$00E4C9C9"},
        {clNone, "$1FFFFFFF"},
        {TColor(0xFFFFFFFFu), "$FFFFFFFF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToIniString(c.Color), QString::fromLatin1(c.Text)) << c.Text;
}

TEST(IniStringToColor, ReadsHexIdentifiersAndDecimal)
{
    struct Case {
        const char* Text;
        TColor Color;
    };
    // The same colour is reached by upper-case or lower-case hex, by its identifier in any case,
    // and by decimal 255. "-1" shows that decimal text is read as a signed integer whose bits
    // become the colour.
    const Case cases[] = {
        {"$FF00000F", clBtnFace},
        {"$ff00000f", clBtnFace},
        {"clRed", clRed},
        {"CLRED", clRed},
        {"clBtnFace", clBtnFace},
        {"$000000FF", clRed},
        {"255", clRed},
        {"-1", TColor(0xFFFFFFFFu)},
        {"$FFFFFFFF", TColor(0xFFFFFFFFu)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniStringToColor(QString::fromLatin1(c.Text)), c.Color) << c.Text;
}

TEST(IniStringToColor, RaisesTheConversionErrorForOtherText)
{
    // The message quotes each text exactly as it was given, including a nine-digit hex value that
    // does not fit.
    for (const char* text : {"red", "", "$", "12px", "clNotAColour", "$1FFFFFFFF"}) {
        try {
            IniStringToColor(QString::fromLatin1(text));
            // This line is reached only when nothing was thrown, so each accepted text is reported
            // on its own and the loop goes on.
            ADD_FAILURE() << "no error for " << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(text)));
        }
    }
}

TEST(TSuperMemINI, ReadColorTakesEveryTextFormAndTheDefaultForAMissingKey)
{
    TSuperMemINI ini;
    ini.WriteString(QStringLiteral("S"), QStringLiteral("Name"), QStringLiteral("clRed"));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("Hex"), QStringLiteral("$000000FF"));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("Dec"), QStringLiteral("255"));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("Bad"), QStringLiteral("reddish"));
    // Values are written under "S" and read under "s", and key "name" finds "Name", so sections
    // and keys ignore letter case. All three text forms give clRed.
    for (const char* key : {"Name", "Hex", "Dec", "name"})
        EXPECT_EQ(ini.ReadColor(QStringLiteral("s"), QString::fromLatin1(key), clBlack), clRed) << key;
    // A missing key, or a missing section, returns the passed default unchanged.
    EXPECT_EQ(ini.ReadColor(QStringLiteral("S"), QStringLiteral("Missing"), clBtnFace), clBtnFace);
    EXPECT_EQ(ini.ReadColor(QStringLiteral("Nowhere"), QStringLiteral("Hex"), clNone), clNone);
    // A key that is present but holds text that is no colour does not fall back to the default; it
    // throws.
    EXPECT_THROW(ini.ReadColor(QStringLiteral("S"), QStringLiteral("Bad"), clBlack), EConvertError);
}

TEST(TSuperMemINI, WriteColorAlwaysUsesTheDollarForm)
{
    TSuperMemINI ini;
    ini.WriteColor(QStringLiteral("S"), QStringLiteral("A"), clRed);
    ini.WriteColor(QStringLiteral("S"), QStringLiteral("B"), clBtnFace);
    // Reading the value back as a plain string shows that the stored form is dollar hex, even for
    // colours that have an identifier.
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("A"), QString()), QStringLiteral("$000000FF"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("B"), QString()), QStringLiteral("$FF00000F"));
}

TEST(TSuperMemINI, LoadFromFileNamesTheFileAndReplacesTheContent)
{
    TTempProgramFolder folder;
    const QString name = folder.File(QStringLiteral("a.ini"));
    WriteTextFile(name, {QStringLiteral("[One]"), QStringLiteral("K=1")});

    TSuperMemINI ini;
    ini.WriteString(QStringLiteral("Old"), QStringLiteral("X"), QStringLiteral("gone"));
    // Loading replaces the earlier "Old" section rather than merging with it.
    ini.LoadFromFile(name);
    EXPECT_EQ(ini.FileName(), name);
    EXPECT_EQ(ini.ReadSections(), QStringList{QStringLiteral("One")});
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("one"), QStringLiteral("k"), 0), 1);

    const QString missing = folder.File(QStringLiteral("missing.ini"));
    // Loading a file that does not exist raises nothing here; it still records the name and leaves
    // the content empty.
    ini.LoadFromFile(missing);
    EXPECT_EQ(ini.FileName(), missing);
    EXPECT_TRUE(ini.ReadSections().isEmpty());
}

TEST(TSuperMemINI, SaveToFileNamesTheFileAndWritesEverything)
{
    TTempProgramFolder folder;
    const QString name = folder.File(QStringLiteral("b.ini"));
    TSuperMemINI ini;
    ini.WriteString(QStringLiteral("First"), QStringLiteral("A"), QStringLiteral("x"));
    ini.WriteColor(QStringLiteral("Second"), QStringLiteral("C"), clBtnFace);
    ini.SaveToFile(name);
    EXPECT_EQ(ini.FileName(), name);
    // Blank lines are ignored, so only the order of sections and keys and the dollar form of the
    // colour are checked.
    EXPECT_EQ(NonBlankLines(name), (QStringList{QStringLiteral("[First]"), QStringLiteral("A=x"),
                                       QStringLiteral("[Second]"), QStringLiteral("C=$FF00000F")}));
}

} // namespace
