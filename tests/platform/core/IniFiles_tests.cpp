/*
 * Tests the in-memory INI store and the INI that writes to its file at once, using only their
 * public calls. TMemIniFile is driven through writes, reads and SetText, and checked through Text:
 * sections in first-seen order, each line ending in CRLF and each section followed by an empty
 * line. Lookups of sections and keys ignore letter case, while the stored text keeps a spelling.
 * The file tests cover Windows-1252 bytes, a save that fails part-way, which TFileSizeLimit forces
 * through the process file-size limit, and a save into a folder that does not exist.
 */
#include "platform/core/IniFiles.h"

#include "platform/core/Exceptions.h"

#include "common/HostileFixtures.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

TEST(MemIniFile, KeepsOrderAndCaseAndFindsWithoutRegardToCase)
{
    TMemIniFile ini;
    ini.WriteString(QStringLiteral("Zeta"), QStringLiteral("Beta"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("Zeta"), QStringLiteral("alpha"), QStringLiteral("Two Words"));
    ini.WriteString(QStringLiteral("ALPHA"), QStringLiteral("k"), QStringLiteral("v"));
    // A rewrite keeps the key's place and takes the letter case of the new write.
    ini.WriteString(QStringLiteral("zeta"), QStringLiteral("BETA"), QStringLiteral("3"));

    // The section keeps the spelling of its first write ("Zeta", not the later "zeta"). The key
    // takes the rewrite's spelling "BETA" and stays first in its section.
    EXPECT_EQ(ini.Text(), QStringLiteral("[Zeta]\r\nBETA=3\r\nalpha=Two Words\r\n\r\n[ALPHA]\r\nk=v\r\n\r\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("ZETA"), QStringLiteral("ALPHA"), {}), QStringLiteral("Two Words"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("zeta"), QStringLiteral("missing"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Zeta"), QStringLiteral("ALPHA")}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("zeta")), (QStringList{QStringLiteral("BETA"), QStringLiteral("alpha")}));

    // Feeding Text back through SetText gives the same text, so the parser and the writer agree on
    // the form.
    TMemIniFile copy;
    copy.SetText(ini.Text());
    EXPECT_EQ(copy.Text(), ini.Text());
}

TEST(MemIniFile, ParsesTheToolkitTextForm)
{
    TMemIniFile ini;
    // LF and CR line ends, blanks around keys and values, comments, a line before any
    // section, a value holding "=", a line without "=", and a section that appears twice.
    ini.SetText(QStringLiteral("stray=1\n; note\n[ One ]\n  key  =  spaced value  \rformula=a=b\nplain line\n"
                               "\n[two]\nx=1\n[ONE]\nlater=2\r\n"));
    // "[ONE]" joins the earlier "[ One ]" under its first, trimmed spelling. The "stray=1" line
    // before any section is not kept, as the expected Text below shows.
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("One"), QStringLiteral("two")}));
    EXPECT_EQ(ini.ReadString(QStringLiteral("one"), QStringLiteral("KEY"), {}), QStringLiteral("spaced value"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("one"), QStringLiteral("formula"), {}), QStringLiteral("a=b"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("one"), QStringLiteral("later"), {}), QStringLiteral("2"));
    // A line without "=" is not a key, although ReadSectionValues and Text still keep it.
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("one"), QStringLiteral("plain line")));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("One")),
              (QStringList{QStringLiteral("key"), QStringLiteral("formula"), QStringLiteral("later")}));
    // The line without "=" is kept and written back in its place.
    EXPECT_EQ(ini.Text(), QStringLiteral("[One]\r\nkey=spaced value\r\nformula=a=b\r\nplain line\r\nlater=2\r\n\r\n"
                                         "[two]\r\nx=1\r\n\r\n"));
}

TEST(MemIniFile, DuplicateKeysKeepTheirOrderAndTheFirstIsTheOneFound)
{
    TMemIniFile ini;
    // "[a]" merges into "[A]", so the section holds k=1, K=2 and k=3 in that order, with "plain"
    // between the first two.
    ini.SetText(QStringLiteral("[A]\nk=1\nplain\nK=2\n[a]\nk=3\n"));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("A")), (QStringList{"k", "K", "k"}));
    EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("K"), {}), QStringLiteral("1"));
    // a write changes the first of them only, and takes the case of the write
    ini.WriteString(QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("4"));
    // Only the first "k" became "K=4". ReadSectionValues also lists the line without "=" in its
    // place.
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("A")), (QStringList{"K=4", "plain", "K=2", "k=3"}));
    // deleting removes the first; the next of that name is then the one found
    ini.DeleteKey(QStringLiteral("a"), QStringLiteral("k"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), {}), QStringLiteral("2"));
    ini.DeleteKey(QStringLiteral("a"), QStringLiteral("k"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), {}), QStringLiteral("3"));
    ini.DeleteKey(QStringLiteral("a"), QStringLiteral("k"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("k")));
    ini.WriteString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("5"));
    // After three deletes only "plain" is left, and the new "k" is added at the end of the
    // section.
    EXPECT_EQ(ini.Text(), QStringLiteral("[A]\r\nplain\r\nk=5\r\n\r\n"));

    // an erased section leaves the others findable, and comes back at the end
    ini.SetText(QStringLiteral("[One]\nx=1\n[Two]\ny=2\n[Three]\nz=3\n"));
    // Erasing the first section must not break lookups of the sections after it.
    ini.EraseSection(QStringLiteral("ONE"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("three"), QStringLiteral("z"), {}), QStringLiteral("3"));
    ini.WriteString(QStringLiteral("one"), QStringLiteral("x"), QStringLiteral("9"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Two", "Three", "one"}));
    EXPECT_EQ(ini.ReadString(QStringLiteral("TWO"), QStringLiteral("y"), {}), QStringLiteral("2"));
}

TEST(MemIniFile, AFileOfFortyThousandEmptySectionsIsReadWhole)
{
    // An image editor settings file with 40,000 empty sections before its own one.
    const QString name = HostileFixtures::Folder("cie_settings") + QStringLiteral("/ini_many_sections.CIE");
    TMemIniFile ini;
    ini.LoadFromFile(name);
    const QStringList sections = ini.ReadSections();
    ASSERT_EQ(sections.size(), 40001);
    for (int i = 0; i < 40000; ++i)
        ASSERT_EQ(sections[i], QStringLiteral("s") + QString::number(i));
    EXPECT_EQ(sections.back(), QStringLiteral("ImageEditor"));
    // After 40,000 other sections, the last one is still found by a name in other case.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("imageeditor"), QStringLiteral("WIDTH"), 0), 301);
    // each section is found by its own name, and holds nothing
    for (const QString& section : sections.mid(0, 40000))
        ASSERT_TRUE(ini.ReadSectionValues(section.toUpper()).isEmpty());
    // Writing into the last empty section adds a key to it rather than a new section, so the count
    // stays 40001.
    ini.WriteString(QStringLiteral("S39999"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(ini.ReadSections().size(), 40001);
    EXPECT_EQ(ini.ReadSection(QStringLiteral("s39999")), QStringList{QStringLiteral("k")});
}

TEST(MemIniFile, IntegersAndBooleans)
{
    TMemIniFile ini;
    // "$1F" is read as hex 31 and "0x10" as 16. "12a" is not a whole number, so the default 7
    // comes back.
    ini.SetText(QStringLiteral("[S]\ndec=-12\nhex=$1F\ncx=0x10\nbad=12a\nzero=0\ntwo=2\nminus=-1\nword=yes\n"));
    const QString s = QStringLiteral("S");
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("dec"), 7), -12);
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("hex"), 7), 31);
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("cx"), 7), 16);
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("bad"), 7), 7);
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("missing"), 7), 7);

    // Any integer other than 0 is true, including -1. "yes" is not a number, so the default comes
    // back whatever it is.
    EXPECT_FALSE(ini.ReadBool(s, QStringLiteral("zero"), true));
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("two"), false));
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("minus"), false));
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("word"), true));
    EXPECT_FALSE(ini.ReadBool(s, QStringLiteral("word"), false));
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("missing"), true));

    // Booleans are stored as "1" and "0", which ReadBool reads back as true and false.
    ini.WriteBool(s, QStringLiteral("on"), true);
    ini.WriteBool(s, QStringLiteral("off"), false);
    ini.WriteInteger(s, QStringLiteral("n"), -40000);
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("on"), {}), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("off"), {}), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("n"), {}), QStringLiteral("-40000"));
}

TEST(MemIniFile, ErasingAndDeleting)
{
    TMemIniFile ini;
    ini.SetText(QStringLiteral("[A]\nx=1\ny=2\n[Empty]\n[B]\nz=3\n"));
    // As in the toolkit, a section without keys does not count as existing.
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("empty")));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("a")));
    ini.DeleteKey(QStringLiteral("a"), QStringLiteral("X"));
    ini.EraseSection(QStringLiteral("b"));
    // Deleting from a section that does not exist does nothing and does not throw.
    ini.DeleteKey(QStringLiteral("nowhere"), QStringLiteral("x"));
    EXPECT_EQ(ini.Text(), QStringLiteral("[A]\r\ny=2\r\n\r\n[Empty]\r\n\r\n"));
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("A")), QStringList{QStringLiteral("y=2")});
    ini.Clear();
    EXPECT_TRUE(ini.ReadSections().isEmpty());
}

TEST(MemIniFile, FilesAreWindows1252WithCrLf)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("settings.ini"));
    TMemIniFile ini;
    // "é" and "€" are bytes $E9 and $80; "Ω" has no byte and becomes "?".
    ini.WriteString(QStringLiteral("Käse"), QStringLiteral("k"), QString::fromUtf8("\xC3\xA9\xE2\x82\xAC\xCE\xA9"));
    ini.SaveToFile(name);
    // "ä" in the section name is byte E4, and each line ends in CRLF.
    EXPECT_EQ(ReadFile(name), QByteArray("[K\xE4se]\r\nk=\xE9\x80?\r\n\r\n"));

    TMemIniFile back(name);
    EXPECT_EQ(back.FileName(), name);
    // The "?" written in place of "Ω" reads back as "?", so the character is lost on save.
    EXPECT_EQ(back.ReadString(QStringLiteral("KÄSE"), QStringLiteral("K"), {}), QString::fromUtf8("\xC3\xA9\xE2\x82\xAC?"));

    // Loading a file that does not exist empties the INI.
    back.LoadFromFile(dir.filePath(QStringLiteral("missing.ini")));
    EXPECT_TRUE(back.ReadSections().isEmpty());
}

/** While it lives, no file of this process may grow beyond bytes: a write past them fails
 *  (EFBIG, as on a full disk) instead of raising the signal that would end the process. */
class TFileSizeLimit {
public:
    // Keeps the old limit and the old SIGXFSZ handling so they can be put back, and ignores the
    // signal. Only the soft limit rlim_cur is lowered; the hard limit is kept.
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FBefore);
        FSignalBefore = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FBefore;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The old limit comes back before the old signal handling, in the reverse order of the
    // constructor.
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FBefore);
        std::signal(SIGXFSZ, FSignalBefore);
    }
    // A copy would put the old limit and handler back a second time when it is destroyed.
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FBefore{};
    // Holds what std::signal returned in the constructor, which the destructor reinstalls.
    void (*FSignalBefore)(int) = SIG_DFL;
};

TEST(MemIniFile, FailedSaveLeavesTheOldFileWhole)
{
    // The save over an old file fails part-way through writing the new text: the old file
    // keeps every byte, and nothing is left beside it.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("settings.ini"));
    const QByteArray old("[Old]\r\nKey=the text saved before\r\n\r\n");
    WriteFile(name, old);
    TMemIniFile ini;
    // The new text is over 200 bytes, far past the 16-byte limit below, so the write has to fail
    // part-way.
    ini.WriteString(QStringLiteral("New"), QStringLiteral("Key"), QString(200, QLatin1Char('n')));
    {
        // The limit lives only in this block, so the checks below read and list files with the
        // normal limit back.
        const TFileSizeLimit limit(16);
        try {
            ini.SaveToFile(name);
            ADD_FAILURE() << "no error";
        } catch (const EFCreateError& e) {
            // The message names the file in quotes, followed by ". " and a reason.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create file \"") + name + QStringLiteral("\". ")))
                << e.what();
        }
    }
    // The old 37-byte file is larger than the limit yet unchanged, and the listing shows that no
    // partial or temporary file is left next to it.
    EXPECT_EQ(ReadFile(name), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("settings.ini")});
}

TEST(MemIniFile, ASaveIntoAMissingFolderNamesTheFile)
{
    QTemporaryDir dir;
    TMemIniFile ini;
    ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    // The folder is never created, so the save cannot open the file at all.
    const QString name = dir.filePath(QStringLiteral("no-such-folder/x.ini"));
    try {
        ini.SaveToFile(name);
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        // The error names the full path asked for, in the same form as a failed write.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create file \"") + name + QStringLiteral("\". ")));
    }
}

TEST(IniFile, WritesGoToTheFileAtOnceKeepingTheOtherSections)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("menu.ini"));
    // The file is written with LF endings, and each write below rewrites all of it with CRLF.
    WriteFile(name, "[Colors]\nBack=clRed\nFore=$00123456\n[Menu]\nItem=1\n[Other]\nKeep=this\n");

    TIniFile ini(name);
    EXPECT_EQ(ini.ReadString(QStringLiteral("colors"), QStringLiteral("back"), {}), QStringLiteral("clRed"));
    ini.WriteString(QStringLiteral("Menu"), QStringLiteral("Item"), QStringLiteral("2"));
    ini.WriteInteger(QStringLiteral("Menu"), QStringLiteral("Count"), 5);
    // The new key "Count" goes to the end of its section, and the sections after it are kept in
    // order.
    EXPECT_EQ(ReadFile(name), QByteArray("[Colors]\r\nBack=clRed\r\nFore=$00123456\r\n\r\n"
                                          "[Menu]\r\nItem=2\r\nCount=5\r\n\r\n[Other]\r\nKeep=this\r\n\r\n"));
    ini.EraseSection(QStringLiteral("other"));
    ini.DeleteKey(QStringLiteral("colors"), QStringLiteral("fore"));
    // A separate reader confirms that the erase and the delete reached the file.
    TMemIniFile reread(name);
    EXPECT_EQ(reread.Text(), QStringLiteral("[Colors]\r\nBack=clRed\r\n\r\n[Menu]\r\nItem=2\r\nCount=5\r\n\r\n"));
}

TEST(IniFile, StartsEmptyWhenTheFileIsMissing)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("new.ini"));
    // A missing file gives an empty INI, and the first write creates the file.
    TIniFile ini(name);
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    ini.WriteBool(QStringLiteral("S"), QStringLiteral("On"), true);
    EXPECT_EQ(ReadFile(name), QByteArray("[S]\r\nOn=1\r\n\r\n"));
}

} // namespace
