/*
 * Tests reading and writing skin project files, which consist of a 352-byte header followed by a
 * zlib stream holding the skin component as a TPF0 property stream. Expected bytes are built with
 * Short, Hex, Cat, Inflated and Deflated. Files are saved through TProgramSettings::SaveProject
 * and read back through LoadProject or ReadProjectFile, and results are compared as raw bytes or
 * as the stream WriteSkinComponentStream writes again. Damaged and hostile inputs must each raise
 * one exact message and leave the skin, the header and LastProjectFile as they were. Saves must
 * either replace the file or refuse before writing. Each test gets freshly registered object
 * classes and new settings, working inside the folder that FFolder provides.
 */
#include "designer/app/SkinProjectFile.h"

#include "designer/app/FVelmoranProgramVars.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/Streams.h"
#include "designer/sources/UnitSkinToTextFileAPI.h"
#include "designer/sources/SkinSourceFormat.h"
#include "platform/core/InputText.h"
#include "platform/core/LoadBudget.h"
#include "common/HostileFixtures.h"
#include "common/TestFiles.h"
#include "designer/support/DesignerTestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <optional>
#include <zlib.h>

using namespace DesignerTest;

namespace {

QByteArray FileBytes(const QString& fileName) { return ReadWholeFile(fileName); }

// Copies the header array into a QByteArray, so two headers compare as byte strings and print
// readably in assertion messages.
QByteArray HeaderBytes(const TProjectHeader& header)
{
    return QByteArray(reinterpret_cast<const char*>(header.data()), qsizetype(header.size()));
}

// The header of a new project, from its table: everything not listed is 0.
QByteArray NewProjectHeader()
{
    // Starts as all zeros and then writes four fields. The title goes at 0 as a short string: one
    // length byte plus 17 characters fills 18 bytes. The other values go at 52, at six slots from
    // 68 to 91, and at 92.
    QByteArray h(352, '\0');
    h.replace(0, 18, Short(QStringLiteral("Skin Project File")));
    h.replace(52, 4, Hex("A1 86 01 00"));                    // 100001
    for (int i = 0; i < 6; ++i)
        h.replace(68 + 4 * i, 4, Hex("F1 D8 FF FF"));        // -9999
    h.replace(92, 4, Hex("89 79 00 00"));                    // 31113
    return h;
}

// Builds property-stream values. An identifier is tag 07 plus a short string, a text is tag 06
// plus a short string, and a property or class name is a bare short string.
QByteArray Ident(const char* text) { return Cat({Hex("07"), Short(QLatin1String(text))}); }
QByteArray Text(const QString& text) { return Cat({Hex("06"), Short(text)}); }
QByteArray Name(const char* text) { return Short(QLatin1String(text)); }

class ProjectFile : public ::testing::Test {
protected:
    // Registering the page object classes lets object blocks be read back by class name. Creating
    // new settings for each test keeps skin state from carrying over between tests.
    void SetUp() override
    {
        RegisterPageObjectClasses();
        FSettings = TProgramSettings::Create();
    }

    TSkinComponent& Skin() { return *FSettings->Skin; }

    TProgramFolderScope FFolder;
    std::unique_ptr<TProgramSettings> FSettings;
};

TEST_F(ProjectFile, NewProjectGoldenBytes)
{
    // Resets the header to the new-project layout that NewProjectHeader spells out, so the whole
    // file can be compared byte for byte.
    FSettings->InitProjectHeader();
    const QString file = FFolder.File(QStringLiteral("New.Qvx"));
    FSettings->SaveProject(file);
    // A successful save records its file name as the last project file.
    EXPECT_EQ(FSettings->LastProjectFile, file);

    const QByteArray bytes = FileBytes(file);
    // The compressed stream starts right at offset 352, so the file must be longer than the
    // header.
    ASSERT_GT(bytes.size(), 352);
    EXPECT_EQ(bytes.left(352), NewProjectHeader());
    // A zlib stream: CMF 78, then the flags of level 9.
    EXPECT_EQ(uint8_t(bytes.at(352)), 0x78);
    EXPECT_EQ(uint8_t(bytes.at(353)), 0xDA);

    // Lists the default skin's stream in order: the signature, the class name, and an empty
    // component name (the 00). Then come each stored property, the two collections as tag 0E
    // followed at once by their end byte, and two closing zero bytes. SkinDirectory holds
    // FFolder's path, and properties such as AUTHOR and COMMENT are not written at all.
    const QByteArray expected = Cat({
        QByteArray("TPF0"), Name("TSkinComponent"), Hex("00"),
        Name("TITLE"), Text(QStringLiteral("NoNameSkin")),
        Name("ColorForBackground"), Ident("clNone"),
        Name("ColorForForeground"), Ident("clNone"),
        Name("ColorForHighlight"), Ident("clNone"),
        Name("ColorForHighlightText"), Ident("clNone"),
        Name("ColorForDialogBackground"), Ident("clNone"),
        Name("ColorForButtonFace"), Ident("clNone"),
        Name("SkinDirectory"), Text(FFolder.Path()),
        Name("SkinPagesList"), Hex("0E 00"),
        Name("SkinPopUpsList"), Hex("0E 00"),
        Name("PixelFormat"), Ident("pf24bit"),
        Hex("00 00"),
    });
    // Inflated decompresses everything after the header. An exact match shows that nothing else is
    // in the stream.
    EXPECT_EQ(Inflated(bytes.mid(352)), expected);
}

TEST(ProjectHeader, InitKeepsReservedBytesAndCutsTheShortText)
{
    // Fills every byte with a nonzero pattern (0xC0 plus i mod 50), so any byte that
    // InitProjectHeader writes can be told apart from the bytes it keeps.
    TProjectHeader header{};
    for (size_t i = 0; i < header.size(); ++i)
        header[i] = uint8_t(0xC0 + i % 50);
    header[56] = 9; // a short text longer than its five characters
    // expected starts as a copy of the untouched input. The loops below overwrite exactly the
    // ranges that the function writes, using the new-project values.
    TProjectHeader expected = header;
    InitProjectHeader(header);

    const QByteArray fresh = NewProjectHeader();
    // Written fields: the title's 18 bytes, 52..55, the length at 56, 62..96.
    for (int i : {0, 17, 52, 55, 62, 67, 68, 91, 92, 95, 96})
        expected[size_t(i)] = uint8_t(fresh.at(i));
    for (int i = 0; i < 18; ++i)
        expected[size_t(i)] = uint8_t(fresh.at(i));
    for (int i = 52; i < 56; ++i)
        expected[size_t(i)] = uint8_t(fresh.at(i));
    for (int i = 62; i < 97; ++i)
        expected[size_t(i)] = uint8_t(fresh.at(i));
    // Byte 56 is a length. In a new header it is 0, but the existing length of 9 is cut to 5, the
    // field's capacity, instead of being reset. The characters at 57 to 61 are kept as they were.
    expected[56] = 5;
    EXPECT_EQ(HeaderBytes(header), HeaderBytes(expected));
}

// A skin that holds every kind of object on a page and in a popup.
void FillSkin(TSkinComponent& skin)
{
    // This title contains spaces and reads back as MyPhoneSkin. The page FILENAME below also loses
    // its space.
    skin.SetTITLE(QStringLiteral("My Phone Skin"));
    skin.SetAUTHOR(QStringLiteral("Zoë Author")); // beyond 7 bits: a UTF-8 text
    skin.SetCOMMENT(QString(300, QLatin1Char('c'))); // longer than 255: a long text
    skin.SetColorForBackground(clRed);
    skin.SetColorForForeground(0x00123456); // no identifier: an integer
    skin.SetColorForHighlight(clBtnFace);
    skin.SetColorForHighlightText(clWhite);
    skin.SetColorForDialogBackground(0x00ABCDEF);
    skin.SetColorForButtonFace(clBlack);
    skin.SetSkinDirectory(QStringLiteral("/skins/out/"));
    skin.SetPixelFormat(TSkinPixelFormat::pf8bit);

    // The first page gets one object of every class that GetWItemClasses returns. Their positions
    // and picture pixels are derived from seed, so each object differs.
    TSkinPage* page = skin.SkinPagesList().Add();
    page->SetNAME(QStringLiteral("Main"));
    page->SetFILENAME(QStringLiteral("main page"));
    page->SetSCREENTYPE(2);
    // seed goes up once per picture and once per object, so no two pictures share their pixel
    // values.
    uint32_t seed = 1;
    for (const TWItemClassRef* cls : GetWItemClasses(nullptr)) {
        auto* object = static_cast<TPageObject*>(page->Objects().Add(*cls));
        object->SetX(int(seed));
        object->SetY(int(seed * 3));
        for (TBitmap32* picture : object->Pictures()) {
            picture->SetSize(3, 2);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    picture->SetPixel(x, y, TColor32(0x01020304u * (seed + uint32_t(x + 3 * y))));
            ++seed;
        }
        ++seed;
    }
    // Gives the label a text argument, so its stored form carries one.
    if (auto* label = ClassCast<TPageLABEL>(page->Objects().Items(page->Objects().IndexOfClass(TPageLABEL::StaticClass()))))
        label->SetTextArgument(QStringLiteral("Hello"));

    // This second page has no objects, which tests that an item without objects writes no object
    // block.
    TSkinPage* empty = skin.SkinPagesList().Add();
    empty->SetNAME(QStringLiteral("Second"));

    // The popup has a negative Top and a Height above 255, and it copies the page's objects, so
    // both one-byte and two-byte integers and a full object block are written.
    TSkinPopUp* popup = skin.SkinPopUpsList().Add();
    popup->SetFILENAME(QStringLiteral("pop"));
    popup->SetLeft(10);
    popup->SetTop(-20);
    popup->SetWidth(150);
    popup->SetHeight(1000);
    popup->SetCLOSE_ANYCOMMAND(0);
    popup->SetCLOSE_FOCUSLOST(0);
    popup->SetCLOSE_OTHERPOPUPS(1);
    popup->SetCLOSE_INDICATOR(1);
    popup->Objects().Assign(&page->Objects());
}

// Writes only an item's object block, so the objects can be compared as bytes without checking
// each property one by one.
QByteArray ObjectsBytes(const TSkinCollectionItem& item)
{
    TMemoryStream stream;
    item.WriteObjects(stream);
    return stream.Data();
}

TEST_F(ProjectFile, RoundTripOfEveryKindCarriesTheHeaderByteForByte)
{
    FillSkin(Skin());
    // Sets each header byte to (i*7) xor 0x5A, cut to one byte. The load must then copy all 352
    // bytes, including the ones that InitProjectHeader would rewrite.
    for (size_t i = 0; i < FSettings->ProjectHeader.size(); ++i)
        FSettings->ProjectHeader[i] = uint8_t(i * 7 ^ 0x5A);
    const QString file = FFolder.File(QStringLiteral("Full.Qvx"));
    FSettings->SaveProject(file);

    // A second settings object loads the file, so no value can come from the memory of the object
    // that saved it.
    auto other = TProgramSettings::Create();
    other->LoadProject(file);
    const TSkinComponent& back = *other->Skin;
    EXPECT_EQ(HeaderBytes(other->ProjectHeader), HeaderBytes(FSettings->ProjectHeader));
    EXPECT_EQ(other->LastProjectFile, file);

    EXPECT_EQ(back.TITLE(), QStringLiteral("MyPhoneSkin"));
    EXPECT_EQ(back.AUTHOR(), QStringLiteral("Zoë Author"));
    EXPECT_EQ(back.COMMENT(), Skin().COMMENT());
    EXPECT_EQ(back.ColorForBackground(), clRed);
    EXPECT_EQ(back.ColorForForeground(), 0x00123456);
    EXPECT_EQ(back.ColorForHighlight(), clBtnFace);
    EXPECT_EQ(back.ColorForHighlightText(), clWhite);
    EXPECT_EQ(back.ColorForDialogBackground(), 0x00ABCDEF);
    EXPECT_EQ(back.ColorForButtonFace(), clBlack);
    EXPECT_EQ(back.SkinDirectory(), QStringLiteral("/skins/out/"));
    EXPECT_EQ(back.PixelFormat(), TSkinPixelFormat::pf8bit);

    ASSERT_EQ(back.SkinPagesList().Count(), 2);
    const TSkinPage& page = *back.SkinPagesList().Items(0);
    EXPECT_EQ(page.NAME(), QStringLiteral("Main"));
    EXPECT_EQ(page.FILENAME(), QStringLiteral("mainpage"));
    EXPECT_EQ(page.SCREENTYPE(), 2);
    // Ten objects, one for each class that GetWItemClasses returned when the skin was filled.
    ASSERT_EQ(page.Objects().Count(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(page.Objects().Items(i)->ClassName(), Skin().SkinPagesList().Items(0)->Objects().Items(i)->ClassName());
    // The object blocks, pictures included, must match byte for byte.
    EXPECT_EQ(ObjectsBytes(page), ObjectsBytes(*Skin().SkinPagesList().Items(0)));
    EXPECT_EQ(back.SkinPagesList().Items(1)->Objects().Count(), 0);

    ASSERT_EQ(back.SkinPopUpsList().Count(), 1);
    const TSkinPopUp& popup = *back.SkinPopUpsList().Items(0);
    EXPECT_EQ(popup.FILENAME(), QStringLiteral("pop"));
    EXPECT_EQ(popup.Left(), 10);
    EXPECT_EQ(popup.Top(), -20);
    EXPECT_EQ(popup.Width(), 150);
    EXPECT_EQ(popup.Height(), 1000);
    EXPECT_EQ(popup.CLOSE_ANYCOMMAND(), 0);
    EXPECT_EQ(popup.CLOSE_FOCUSLOST(), 0);
    EXPECT_EQ(popup.CLOSE_OTHERPOPUPS(), 1);
    EXPECT_EQ(popup.CLOSE_INDICATOR(), 1);
    EXPECT_EQ(ObjectsBytes(popup), ObjectsBytes(*Skin().SkinPopUpsList().Items(0)));

    // Saved again, the same component stream.
    EXPECT_EQ(WriteSkinComponentStream(back), WriteSkinComponentStream(Skin()));
    // A freshly loaded skin is not marked as changed.
    EXPECT_FALSE(back.HasChange());
}

TEST_F(ProjectFile, OnlyItemsWithObjectsCarryXObjects)
{
    FillSkin(Skin());
    // Counts the name followed by tag 0A.
    const QByteArray stream = WriteSkinComponentStream(Skin());
    // The first page and the popup have objects, the second page none.
    EXPECT_EQ(stream.count(Name("xObjects") + Hex("0A")), 2);
    // The second page: NAME, no FILENAME (empty), SCREENTYPE, and the item ends.
    const QByteArray secondPage
        = Cat({Hex("01"), Name("NAME"), Text(QStringLiteral("Second")), Name("SCREENTYPE"), Hex("02 00"), Hex("00 00")});
    // A result above 0 means this byte sequence occurs after the start of the stream.
    EXPECT_GT(stream.indexOf(secondPage), 0);
}

TEST_F(ProjectFile, PageAndPopupItemsWriteTheirPropertiesInOrder)
{
    // Builds one page and two popups with fixed values, so their exact property bytes can be
    // spelled out below.
    TSkinPage* page = Skin().SkinPagesList().Add();
    page->SetNAME(QStringLiteral("Main"));
    page->SetFILENAME(QStringLiteral("main"));
    page->SetSCREENTYPE(1);
    page->Objects().Add(TPagePicture::StaticClass());
    TSkinPopUp* popup = Skin().SkinPopUpsList().Add();
    popup->SetFILENAME(QStringLiteral("pop"));
    popup->SetLeft(10);
    popup->SetTop(-20);
    popup->SetWidth(150);
    popup->SetHeight(1000);
    popup->SetCLOSE_ANYCOMMAND(0);
    popup->SetCLOSE_FOCUSLOST(1);
    popup->SetCLOSE_OTHERPOPUPS(0);
    popup->SetCLOSE_INDICATOR(1);
    popup->Objects().Add(TPageMaskedPicture::StaticClass());
    // This popup has every value zero and no FILENAME. It shows that zero integers are still
    // written while an empty FILENAME is left out.
    TSkinPopUp* bare = Skin().SkinPopUpsList().Add();
    bare->SetLeft(0);
    bare->SetTop(0);
    bare->SetWidth(0);
    bare->SetHeight(0);
    bare->SetCLOSE_ANYCOMMAND(0);
    bare->SetCLOSE_FOCUSLOST(0);
    bare->SetCLOSE_OTHERPOPUPS(0);
    bare->SetCLOSE_INDICATOR(0);

    // "xObjects": tag 10, the int32 byte count, then the block.
    const auto objects = [](const TSkinCollectionItem& item) {
        // The count is the block length as a little-endian 32-bit value. For example, a 300-byte
        // block gives 2C 01 00 00.
        const QByteArray block = ObjectsBytes(item);
        QByteArray count(4, '\0');
        LE::Put32(reinterpret_cast<uint8_t*>(count.data()), uint32_t(block.size()));
        return Cat({Name("xObjects"), Hex("0A"), count, block});
    };
    // In a collection, the name and tag 0E come first. Each item is then written as 01, its
    // properties and a closing 00, and a final 00 ends the list. SCREENTYPE 1 is tag 02 with one
    // byte.
    const QByteArray pages = Cat({Name("SkinPagesList"), Hex("0E"),
                                  Hex("01"), Name("NAME"), Text(QStringLiteral("Main")),
                                  Name("FILENAME"), Text(QStringLiteral("main")), Name("SCREENTYPE"), Hex("02 01"),
                                  objects(*page), Hex("00"),
                                  Hex("00")});
    // Each integer is written in the shortest signed form that holds it. 10 and -20 fit in one
    // byte (02 0A and 02 EC). 150 would read as negative in one signed byte, so it takes tag 03
    // (03 96 00), as does 1000 (03 E8 03).
    const QByteArray popups = Cat({Name("SkinPopUpsList"), Hex("0E"),
                                   Hex("01"), Name("FILENAME"), Text(QStringLiteral("pop")),
                                   Name("Left"), Hex("02 0A"), Name("Top"), Hex("02 EC"),
                                   Name("Width"), Hex("03 96 00"), Name("Height"), Hex("03 E8 03"),
                                   Name("CLOSE_ANYCOMMAND"), Hex("02 00"), Name("CLOSE_FOCUSLOST"), Hex("02 01"),
                                   Name("CLOSE_OTHERPOPUPS"), Hex("02 00"), Name("CLOSE_INDICATOR"), Hex("02 01"),
                                   objects(*popup), Hex("00"),
                                   Hex("01"), Name("Left"), Hex("02 00"), Name("Top"), Hex("02 00"),
                                   Name("Width"), Hex("02 00"), Name("Height"), Hex("02 00"),
                                   Name("CLOSE_ANYCOMMAND"), Hex("02 00"), Name("CLOSE_FOCUSLOST"), Hex("02 00"),
                                   Name("CLOSE_OTHERPOPUPS"), Hex("02 00"), Name("CLOSE_INDICATOR"), Hex("02 00"),
                                   Hex("00"),
                                   Hex("00")});
    const QByteArray stream = WriteSkinComponentStream(Skin());
    // The popups list must follow the pages list directly, and PixelFormat must come right after
    // it.
    EXPECT_GT(stream.indexOf(pages + popups + Name("PixelFormat")), 0);
}

TEST_F(ProjectFile, LoadKeepsWhatTheStreamLeavesOut)
{
    Skin().SetAUTHOR(QStringLiteral("kept"));
    Skin().SkinPagesList().Add()->SetNAME(QStringLiteral("old page"));
    Skin().SetHasChange(true);
    // The stream has a component name, property names in different letter case (title,
    // COLORFORBACKGROUND) and an empty page list. Tag 04 is a four-byte integer, here 0xFF.
    const QByteArray stream = Cat({QByteArray("TPF0"), Name("TSkinComponent"), Name("Loaded"),
                                   Name("title"), Text(QStringLiteral("New Title")),
                                   Name("COLORFORBACKGROUND"), Hex("04 FF 00 00 00"),
                                   Name("SkinPagesList"), Hex("0E 00"), Hex("00 00")});
    const QString file = FFolder.File(QStringLiteral("Partial.Qvx"));
    // Writes the header and the deflated stream directly, without going through SaveProject.
    WriteFile(file, NewProjectHeader() + Deflated(stream));
    FSettings->LoadProject(file);
    EXPECT_EQ(Skin().Name(), QStringLiteral("Loaded"));
    EXPECT_EQ(Skin().TITLE(), QStringLiteral("NewTitle"));
    EXPECT_EQ(Skin().ColorForBackground(), 0xFF);
    EXPECT_EQ(Skin().AUTHOR(), QStringLiteral("kept"));
    // An empty SkinPagesList in the stream leaves the existing page where it is. AUTHOR does not
    // appear in the stream and keeps its value.
    ASSERT_EQ(Skin().SkinPagesList().Count(), 1);
    EXPECT_EQ(Skin().SkinPagesList().Items(0)->NAME(), QStringLiteral("old page"));
    // Loading does not clear the change flag that was set before it.
    EXPECT_TRUE(Skin().HasChange());
}

// One damaged file: a label for failure messages, the file's bytes, and the exact message that
// loading must raise.
struct DamagedCase {
    const char* what;
    QByteArray file;
    QString error;
};

// Wraps property bytes in a minimal component stream: the signature, the class name, an empty
// component name, the properties, and two closing zero bytes.
QByteArray Stream(std::initializer_list<QByteArray> properties)
{
    QByteArray out = Cat({QByteArray("TPF0"), Name("TSkinComponent"), Hex("00")});
    for (const QByteArray& p : properties)
        out += p;
    return out + Hex("00 00");
}

// Builds a SkinPagesList with one item holding the given properties, closed by the item's end byte
// and the list's end byte.
QByteArray PageWith(const QByteArray& properties)
{
    return Cat({Name("SkinPagesList"), Hex("0E 01"), properties, Hex("00 00")});
}

TEST_F(ProjectFile, DamagedFilesGiveTheirErrorAndChangeNothing)
{
    // A good file is saved first, so LastProjectFile points at it. Every failed load must leave it
    // there.
    FillSkin(Skin());
    FSettings->InitProjectHeader();
    const QString good = FFolder.File(QStringLiteral("Good.Qvx"));
    FSettings->SaveProject(good);
    FSettings->ProjectHeader[200] = 0x77; // differs from any header below
    // These snapshots are taken after the header change and are compared after each failed load.
    const QByteArray skinBefore = WriteSkinComponentStream(Skin());
    const QByteArray headerBefore = HeaderBytes(FSettings->ProjectHeader);

    const QByteArray header = NewProjectHeader();
    const QByteArray goodFile = FileBytes(good);
    const QByteArray goodStream = Inflated(goodFile.mid(352));
    const QByteArray onePage = PageWith(Cat({Name("NAME"), Text(QStringLiteral("P")), Name("SCREENTYPE"), Hex("02 00")}));
    // The cases run in order against the same settings. They cover damage to the file (too short,
    // missing or broken compression), damage to the stream (signature, unknown property, wrong
    // tag, unknown identifier), and length fields larger than the bytes that follow. In the case
    // where a page is read before the unknown property, a load that fails partway must still leave
    // the skin untouched.
    const std::vector<DamagedCase> cases = {
        {"shorter than the header", goodFile.left(100), QStringLiteral("Stream read error")},
        {"header only", header, QStringLiteral("Stream read error")},
        {"compressed data cut short", goodFile.left(goodFile.size() - 40), QStringLiteral("data error")},
        {"not compressed", header + goodStream, QStringLiteral("data error")},
        {"component stream cut short", header + Deflated(goodStream.left(goodStream.size() / 2)),
         QStringLiteral("Stream read error")},
        {"wrong signature", header + Deflated(QByteArray("TPF1") + goodStream.mid(4)), QStringLiteral("Invalid stream format")},
        {"unknown property after a page was read", header + Deflated(Stream({onePage, Name("COLOUR"), Hex("02 01")})),
         QStringLiteral("Property COLOUR does not exist")},
        {"unknown page property", header + Deflated(Stream({PageWith(Cat({Name("Depth"), Hex("02 01")}))})),
         QStringLiteral("Property Depth does not exist")},
        {"wrong tag for a text", header + Deflated(Stream({Name("TITLE"), Hex("02 05")})),
         QStringLiteral("Invalid property value")},
        {"unknown colour", header + Deflated(Stream({Name("ColorForHighlight"), Ident("clPlaid")})),
         QStringLiteral("Invalid property value")},
        {"unknown pixel format", header + Deflated(Stream({Name("PixelFormat"), Ident("pf99bit")})),
         QStringLiteral("Invalid property value")},
        {"huge object block", header + Deflated(Stream({PageWith(Cat({Name("xObjects"), Hex("0A FF FF FF 7F 02 00")}))})),
         QStringLiteral("Stream read error")},
        {"huge text", header + Deflated(Stream({Name("AUTHOR"), Hex("14 00 00 00 80 41")})), QStringLiteral("Stream read error")},
        {"unregistered object class",
         header + Deflated(Stream({PageWith(Cat({Name("xObjects"), Hex("0A 08 00 00 00 02 01 06 04"), QByteArray("TFoo")}))})),
         QStringLiteral("Class TFoo unknown. Add the relevant unit to your \"uses\".")},
        {"object list without its pictures",
         header + Deflated(Stream({PageWith(Cat({Name("xObjects"), Hex("0A 02 00 00 00 02 01")}))})),
         QStringLiteral("Stream read error")},
    };
    const QString damaged = FFolder.File(QStringLiteral("Damaged.Qvx"));
    // Every Exception is caught. A load that raises nothing leaves error empty, so the comparison
    // fails.
    for (const DamagedCase& c : cases) {
        WriteFile(damaged, c.file);
        QString error;
        try {
            FSettings->LoadProject(damaged);
        } catch (const Exception& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(WriteSkinComponentStream(Skin()), skinBefore) << c.what;
        EXPECT_EQ(HeaderBytes(FSettings->ProjectHeader), headerBefore) << c.what;
        EXPECT_EQ(FSettings->LastProjectFile, good) << c.what;
    }
}

/** The error a file gives when its stream is inflated whole first and then read from memory:
 *  the order of errors a project file's reader keeps. */
QString WholeInflateError(const QByteArray& file)
{
    try {
        // A file too short for the header is a read error, raised before any inflating.
        if (file.size() < SkinProjectFile::HeaderSize)
            RaiseStreamReadError();
        TMemoryStream packed(file.mid(SkinProjectFile::HeaderSize));
        TMemoryStream stream;
        // Inflates everything into memory before the first byte is read, so damage anywhere in the
        // compressed data is reported ahead of any stream error.
        DecompressStream(packed, stream);
        // The read runs under a new load budget, so budget errors also show up in this reference.
        TLoadBudget budget;
        TLoadBudgetScope scope(budget);
        TSkinComponent skin;
        TReader reader(stream);
        ReadComponentStream(reader, skin, SkinStreamClasses());
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// Returns the message that ReadProjectFile raises on the bytes, or an empty string when it
// succeeds.
QString ReadError(const QByteArray& file)
{
    try {
        ReadProjectFile(file);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

TEST_F(ProjectFile, ReadAsInflatedAFileGivesTheErrorOfAWholeInflateFirst)
{
    // A reading error early in the stream gives way to damage of the compressed data after it,
    // and an object block that the stream does not hold whole to its length, as when the stream
    // was inflated whole before a byte of it was read.
    FillSkin(Skin());
    const QByteArray header = NewProjectHeader();
    const QByteArray good = WriteSkinComponentStream(Skin());
    // indexOf finds the characters, which come after the name's length byte. Eight characters plus
    // the tag byte put the 32-bit count at objects + 9.
    const qsizetype objects = good.indexOf("xObjects");
    ASSERT_GT(objects, 0);
    const qsizetype count = objects + 9; // the name, then tag 10
    // Finds the first bitmap in the block. Offset 14 from BM is the info header's size field and
    // offset 18 is the width, as the BMP format lays them out.
    const qsizetype picture = good.indexOf("BM", count);
    ASSERT_GT(picture, count);
    const auto changed = [&good](qsizetype at, const QByteArray& bytes) {
        QByteArray stream = good;
        stream.replace(at, bytes.size(), bytes);
        return stream;
    };
    const auto le32 = [](uint32_t v) {
        QByteArray b;
        LE::Append32(b, v);
        return b;
    };
    // The block's real byte count, read from the stream, is the base for the length changes below.
    const uint32_t blockBytes = LE::U32(reinterpret_cast<const uint8_t*>(good.constData()) + count);
    // Each case changes the stream, deflates it, and may cut the compressed tail. When Error is
    // unset, only the agreement between the two readers is checked.
    const struct {
        const char* What;
        QByteArray Stream;
        int CutCompressed; // bytes cut off the compressed data's end
        std::optional<QString> Error; // none: whatever the whole inflate gives
    } cases[] = {
        {"whole", good, 0, QString()},
        {"cut short after its end", good, 2, QStringLiteral("data error")},
        {"wrong signature, the data cut short after it", changed(0, "TPF1"), 30, QStringLiteral("data error")},
        {"unknown property, the data cut short after it", changed(good.indexOf("SkinPagesList"), "Zkin"), 30,
         QStringLiteral("data error")},
        {"a picture's width beyond the block", changed(picture + 18, le32(100000)), 0, QStringLiteral("Stream read error")},
        {"a picture's header size unknown", changed(picture + 14, le32(12)), 0,
         QStringLiteral("Bitmap image is not valid")},
        {"a picture's header size unknown, the data cut short after it", changed(picture + 14, le32(12)), 30,
         QStringLiteral("data error")},
        {"a block one byte longer than the stream holds", changed(count, le32(blockBytes + 1)), 0, std::nullopt},
        {"a block longer than the stream holds", changed(count, le32(blockBytes + 100000)), 0,
         QStringLiteral("Stream read error")},
        {"a block shorter than its objects", changed(count, le32(blockBytes - 10)), 0, QStringLiteral("Stream read error")},
        {"the stream cut inside a picture", good.left(picture + 200), 0, QStringLiteral("Stream read error")},
    };
    // chop removes CutCompressed bytes from the file's end. Cutting 2 bytes reaches into zlib's
    // 4-byte Adler-32 checksum, so even an intact stream gives "data error".
    for (const auto& c : cases) {
        QByteArray file = header + Deflated(c.Stream);
        file.chop(c.CutCompressed);
        const QString whole = WholeInflateError(file);
        if (c.Error) {
            EXPECT_EQ(whole, *c.Error) << c.What;
        }
        // In every case, ReadProjectFile must give the same message as the whole-inflate
        // reference, keeping its order of errors.
        EXPECT_EQ(ReadError(file), whole) << c.What;
    }
    // Bytes after the compressed stream are not read, as before.
    EXPECT_EQ(ReadError(header + Deflated(good) + QByteArray("trailing")), QString());
}

TEST_F(ProjectFile, InflatingIsCapped)
{
    // A COMMENT with tag 0C and 0x1000 bytes of 'x'. This makes the stream large enough for a cap
    // to be set exactly at its size or one byte below.
    const QByteArray stream = Stream({Name("COMMENT"), Hex("0C 00 10 00 00"), QByteArray(0x1000, 'x')});
    const QByteArray file = NewProjectHeader() + Deflated(stream);
    // The second argument caps the inflated size. A cap equal to the stream size passes, and one
    // byte less raises a message naming the limit.
    EXPECT_NO_THROW(ReadProjectFile(file, stream.size()));
    try {
        ReadProjectFile(file, stream.size() - 1);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Decompressed data exceeds %1 bytes").arg(stream.size() - 1));
    }
}

TEST_F(ProjectFile, SaveReplacesWholeOrFailsWithoutChange)
{
    const QString file = FFolder.File(QStringLiteral("Saved.Qvx"));
    // A file that already exists with other content must be replaced whole.
    WriteFile(file, QByteArray("previous content"));
    FSettings->SaveProject(file);
    EXPECT_EQ(FileBytes(file).left(352), HeaderBytes(FSettings->ProjectHeader));
    // Only the saved file remains in the folder, with no temporary or extra file left behind.
    EXPECT_EQ(QDir(FFolder.Path()).entryList(QDir::Files), QStringList{QStringLiteral("Saved.Qvx")});

    // The path runs through a folder that does not exist, so the file cannot be created.
    const QString blocked = FFolder.File(QStringLiteral("no such folder/x.Qvx"));
    try {
        FSettings->SaveProject(blocked);
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
        // The message must start with the file name. What follows it is not checked.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(blocked)));
    }
    // The failed save leaves LastProjectFile at the last successful save.
    EXPECT_EQ(FSettings->LastProjectFile, file);
}

TEST_F(ProjectFile, NothingWithoutANameOrAFile)
{
    // An empty name saves nothing and leaves the project untitled.
    FSettings->SaveProject(QString());
    EXPECT_EQ(FSettings->LastProjectFile, TProgramSettings::UntitledProject);
    // Loading a missing file or an empty name raises nothing and changes neither the skin nor
    // LastProjectFile.
    FSettings->LoadProject(FFolder.File(QStringLiteral("missing.Qvx")));
    FSettings->LoadProject(QString());
    EXPECT_EQ(FSettings->LastProjectFile, TProgramSettings::UntitledProject);
    EXPECT_EQ(Skin().TITLE(), TSkinComponent::DefaultTitle);
}

// --- what a save refuses -----------------------------------------------------------------------

QString SaveError(TProgramSettings& settings, const QString& file)
{
    // Only refusals are caught here. Any other exception passes up and fails the test.
    try {
        settings.SaveProject(file);
    } catch (const ESaveRefusedError& e) {
        return e.Message();
    }
    return QString();
}

TEST_F(ProjectFile, TheSavedStreamIsOneZlibStreamThatZlibItselfInflates)
{
    FillSkin(Skin());
    const QString file = FFolder.File(QStringLiteral("Saved.Qvx"));
    FSettings->SaveProject(file);
    const QByteArray packed = FileBytes(file).mid(SkinProjectFile::HeaderSize);
    const QByteArray stream = WriteSkinComponentStream(Skin());
    // The buffer has room for the stream plus 16 bytes. uncompress reports an error if its output
    // would not fit, and otherwise sets size to the number of bytes it wrote.
    QByteArray inflated(stream.size() + 16, '\0');
    uLongf size = uLongf(inflated.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size, reinterpret_cast<const Bytef*>(packed.constData()),
                         uLong(packed.size())),
              Z_OK);
    inflated.resize(qsizetype(size));
    EXPECT_EQ(inflated, stream);
    EXPECT_EQ(packed.left(2).toHex(), QByteArray("78da")) << "level 9, as before";
}

TEST_F(ProjectFile, SaveRefusesBeforeWritingAProjectThatWouldNotOpen)
{
    FillSkin(Skin());
    // The size of the uncompressed component stream, which is the amount the inflate cap is
    // compared with.
    const int64_t streamSize = WriteSkinComponentStream(Skin()).size();
    const QString file = FFolder.File(QStringLiteral("Big.Qvx"));
    WriteFile(file, QByteArray("previous"));
    const QString before = FSettings->LastProjectFile;
    {
        // A stream just above the cap of the open that would follow.
        TScopedInflateCap cap(streamSize - 1);
        // The message gives the stream size and the cap. For example, a 5000-byte stream under a
        // 4999-byte cap reads "(5000 bytes) is more than the 4999 bytes".
        EXPECT_EQ(SaveError(*FSettings, file),
                  CannotSaveText(file, QStringLiteral("Its data (%1 bytes) is more than the %2 bytes that opening a file may "
                                                      "inflate.")
                                           .arg(streamSize)
                                           .arg(streamSize - 1)));
        // The existing file and LastProjectFile are left untouched.
        EXPECT_EQ(FileBytes(file), QByteArray("previous"));
        EXPECT_EQ(FSettings->LastProjectFile, before);
        // Refused once its stream was compressed into the temporary file: that file is gone.
        EXPECT_EQ(QDir(FFolder.Path()).entryList({QStringLiteral("Big.Qvx*")}, QDir::Files),
                  QStringList{QStringLiteral("Big.Qvx")});
    }
    {
        // Right at the cap it saves, and opens again.
        TScopedInflateCap cap(streamSize);
        // At exactly the cap the save goes through, and loading under the same cap gives the same
        // stream back.
        ASSERT_EQ(SaveError(*FSettings, file), QString());
        auto other = TProgramSettings::Create();
        other->LoadProject(file);
        EXPECT_EQ(WriteSkinComponentStream(*other->Skin), WriteSkinComponentStream(Skin()));
    }
    WriteFile(file, QByteArray("previous"));
    {
        // Pages, popups and objects count against the budget of the load.
        const int items = Skin().SkinPagesList().Count() + Skin().SkinPopUpsList().Count();
        // The object budget equals the count of pages and popups alone. The page objects come on
        // top of that, so the save is refused with the object message.
        TScopedLoadBudgetDefaults budget(TLoadBudget::DefaultPixels, items);
        EXPECT_EQ(SaveError(*FSettings, file), CannotSaveText(file, TLoadBudget::TooManyObjectsText(items)));
    }
    {
        // The pictures FillSkin makes hold more than 10 pixels in total, so the pixel check
        // refuses the save.
        TScopedLoadBudgetDefaults budget(10, TLoadBudget::DefaultObjects);
        EXPECT_EQ(SaveError(*FSettings, file), CannotSaveText(file, TLoadBudget::TooManyPixelsText(10)));
    }
    // None of the refused saves wrote to the file.
    EXPECT_EQ(FileBytes(file), QByteArray("previous"));
}

// --- hostile files ----------------------------------------------------------------------------

TEST_F(ProjectFile, HostileFilesGiveTheirErrorInBoundedMemoryAndChangeNothing)
{
    // The RLE pictures claim 8192 x 8192 canvases: a budget below one refuses the first
    // before it is allocated (the default one refuses the fourth).
    TScopedLoadBudgetDefaults budget(int64_t(32) << 20, TLoadBudget::DefaultObjects);
    // Each fixture file is paired with its exact message. The RLE cases name the 32 MiB pixel
    // budget set above.
    const struct {
        const char* File;
        QString Error;
    } rows[] = {
        // 33 million pages of two bytes each: the first is shorter than any page.
        {"empty_pages_16MiB.Qvx", QStringLiteral("Stream read error")},
        {"empty_pages_64MiB.Qvx", QStringLiteral("Stream read error")},
        {"huge_binary_len.Qvx", QStringLiteral("Stream read error")},
        {"huge_lstring_len.Qvx", QStringLiteral("Stream read error")},
        {"huge_wstring_len.Qvx", QStringLiteral("Stream read error")},
        {"rle_bomb_project_4.Qvx", TLoadBudget::TooManyPixelsText(int64_t(32) << 20)},
        {"rle_bomb_project_12.Qvx", TLoadBudget::TooManyPixelsText(int64_t(32) << 20)},
    };
    FillSkin(Skin());
    const QString good = FFolder.File(QStringLiteral("Good.Qvx"));
    FSettings->SaveProject(good);
    const QByteArray skinBefore = WriteSkinComponentStream(Skin());
    const QString file = FFolder.File(QStringLiteral("Hostile.Qvx"));
    for (const auto& row : rows) {
        WriteFile(file, HostileFixtures::Bytes("project_file", QLatin1String(row.File)));
        QString error;
        // PeakGrowth measures the largest memory growth while the load runs. It must stay under
        // 200 MiB.
        const int64_t growth = HostileFixtures::PeakGrowth([&] {
            try {
                FSettings->LoadProject(file);
            } catch (const Exception& e) {
                error = e.Message();
            }
        });
        EXPECT_EQ(error, row.Error) << row.File;
        EXPECT_LT(growth, int64_t(200) << 20) << row.File;
        EXPECT_EQ(WriteSkinComponentStream(Skin()), skinBefore) << row.File;
        EXPECT_EQ(FSettings->LastProjectFile, good) << row.File;
        // The loader that works on bytes must also reject each of these files.
        EXPECT_FALSE(LoadProjectFileFromBytes(HostileFixtures::Bytes("project_file", QLatin1String(row.File)))) << row.File;
    }
    // The set holds three more files than these rows: the three name fixtures of the next test.
    EXPECT_EQ(HostileFixtures::Names("project_file").size(), int(std::size(rows)) + 3);
}

TEST_F(ProjectFile, HostileNamesLoadAsTheyAreAndTheBuildRefusesThemBeforeWriting)
{
    const struct {
        const char* File;
        const char* Problem;
    } rows[] = {
        {"names_title.Qvx", "The skin's TITLE \"../x\" cannot name a file: it must be one name without folders."},
        {"names_filename.Qvx", "The FILENAME of page 1 \"../../escaped\" cannot name a file: it must be one name without folders."},
        {"names_pictures.Qvx", nullptr},
    };
    // Each file loads without error and keeps its names as stored. The problem appears only when
    // the sources are written.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.File);
        const QString file = FFolder.File(QLatin1String(row.File));
        WriteFile(file, HostileFixtures::Bytes("project_file", QLatin1String(row.File)));
        auto settings = TProgramSettings::Create();
        settings->LoadProject(file);
        EXPECT_EQ(settings->LastProjectFile, file);
        ASSERT_EQ(settings->Skin->SkinPagesList().Count(), 1);
        // Each row writes into its own new folder, so the folder can be checked for emptiness.
        const QString out = FFolder.MakeFolder(QStringLiteral("out_") + QLatin1String(row.File));
        try {
            WriteSkinSources(settings->Skin.get(), out);
            ADD_FAILURE() << "written";
        } catch (const ESkinSourceError& e) {
            // names_pictures has no fixed message. The test only checks that writing is refused.
            if (row.Problem) {
                EXPECT_EQ(e.Message(), QStringLiteral("The text sources were not written: ") + QString::fromUtf8(row.Problem));
            }
        }
        // The refusal comes before any file is written.
        EXPECT_TRUE(QDir(out).isEmpty()) << "nothing is written";
        // The byte loader accepts these files, because the names are checked only when sources are
        // written.
        EXPECT_TRUE(LoadProjectFileFromBytes(HostileFixtures::Bytes("project_file", QLatin1String(row.File))));
    }
}

/** A component stream read into a fresh skin. */
std::unique_ptr<TSkinComponent> ReadStreamFixture(const char* file)
{
    // Reads a bare component stream, with no project header and no compression, into a new default
    // skin.
    auto skin = std::make_unique<TSkinComponent>();
    ReadSkinComponentStream(HostileFixtures::Bytes("component_stream", QLatin1String(file)), *skin);
    return skin;
}

TEST_F(ProjectFile, AnAuthorOutsideWindows1252SurvivesSaveAndOpen)
{
    const QString cjk = QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC");
    const auto skin = ReadStreamFixture("author_cjk.stream");
    EXPECT_EQ(skin->AUTHOR(), cjk);
    // Written as UTF-8 text (tag 20), byte for byte.
    const QByteArray author = Cat({Name("AUTHOR"), Hex("14 06 00 00 00 E6 97 A5 E6 9C AC")});
    // Writing the stream again must produce the same bytes, found anywhere after the start of the
    // stream.
    const QByteArray stream = WriteSkinComponentStream(*skin);
    EXPECT_GT(stream.indexOf(author), 0);
    TSkinComponent back;
    ReadSkinComponentStream(stream, back);
    EXPECT_EQ(back.AUTHOR(), cjk);
    EXPECT_TRUE(LoadSkinComponentStreamFromBytes(HostileFixtures::Bytes("component_stream", QStringLiteral("author_cjk.stream"))));
}

TEST_F(ProjectFile, AnEmptyTitleOrFolderIsNotStoredAndReadsBackAsTheDefault)
{
    const struct {
        const char* File;
        const char* Property;
        std::function<QString(const TSkinComponent&)> Value;
    } rows[] = {
        {"title_empty.stream", "TITLE", [](const TSkinComponent& s) { return s.TITLE(); }},
        {"skindir_empty.stream", "SkinDirectory", [](const TSkinComponent& s) { return s.SkinDirectory(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.File);
        const auto skin = ReadStreamFixture(row.File);
        // The fixture stores an empty value, and reading it sets the property to empty.
        EXPECT_EQ(row.Value(*skin), QString());
        const QByteArray stream = WriteSkinComponentStream(*skin);
        // An empty property is left out of the stream when it is written.
        EXPECT_EQ(stream.indexOf(Name(row.Property)), -1);
        TSkinComponent back;
        ReadSkinComponentStream(stream, back);
        // Reading that stream leaves the property at a new skin's default, so across a save the
        // value goes from empty to the default.
        EXPECT_EQ(row.Value(back), row.Value(TSkinComponent()));
    }
    // The component_stream set holds exactly the three fixtures used in this file.
    EXPECT_EQ(HostileFixtures::Names("component_stream").size(), 3);
}

} // namespace
