/*
 * Tests how skin pages and popups are saved to and loaded from their files. Each file is an
 * 88-byte header naming its kind, then a zlib stream holding the object list, the pictures' bitmap
 * images in object order, and a trailer of the item's own properties. Helpers build headers,
 * payloads and bitmap images byte by byte, so the tests pin exact layouts as well as round trips.
 * Foreign, cut, damaged and hostile input must raise or answer false, leave the item as it was,
 * and stay within memory budgets. Saving must replace the file whole and refuse what loading would
 * refuse; later groups cover object watches and pulled streams.
 */
#include "document/XSkinPage.h"

#include "document/MBaseZIP.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LoadBudget.h"
#include "platform/core/Streams.h"
#include "platform/core/InputText.h"
#include "platform/core/ZlibStreams.h"
#include "common/HostileFixtures.h"
#include "common/RequestsSource.h"
#include "common/ZlibBytes.h"
#include "document/support/DocumentTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>

using namespace DocumentTest;

namespace {

// Builds the expected fixed header: a length byte at offset 0, the text from offset 1, zeros, and
// the eight kind bytes at offset 72. For an 18-character text, offsets 1 to 18 hold it and the
// rest up to 72 stay zero.
QByteArray PageHeader(const char* text, const char* kind)
{
    QByteArray header(88, '\0');
    header[0] = char(qstrlen(text));
    header.replace(1, int(qstrlen(text)), text);
    header.replace(72, 8, Hex(kind));
    return header;
}

// What a page or popup file holds behind its 88-byte header, inflated.
QByteArray Payload(const QByteArray& file) { return Inflated(file.mid(88)); }

// Saves the item into memory through SaveToStream and returns every byte written, header included.
// A failed save is reported as a test failure, but whatever was written is still returned.
QByteArray Saved(const TSkinCollectionItem& item)
{
    TMemoryStream stream;
    EXPECT_TRUE(item.SaveToStream(&stream));
    return stream.Data();
}

/** A hand-written 1 x 1 bitmap file image at 32 bits per pixel: blue, green, red, fourth byte. */
QByteArray OnePixelBmp(const char* bgra)
{
    return Cat({Hex("42 4D 3A 00 00 00 00 00 00 00 36 00 00 00"), // "BM", file size 58, pixels at 54
                Hex("28 00 00 00 01 00 00 00 01 00 00 00 01 00 20 00 00 00 00 00 04 00 00 00"
                    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),
                Hex(bgra)});
}

// The empty image's form: a bitmap file header of zero width and height.
const QByteArray EmptyImageForm = Hex("42 4D 36 00 00 00 00 00 00 00 36 00 00 00"
                                      "28 00 00 00 00 00 00 00 00 00 00 00 01 00 20 00 00 00 00 00 00 00 00 00"
                                      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");

class SkinPageFileTest : public ::testing::Test {
protected:
    // Fails the test at once if the temporary folder could not be made, so PathOf always points
    // into a fresh folder of its own.
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }
    QString PathOf(const char* name) const { return Folder.filePath(QLatin1String(name)); }

    QTemporaryDir Folder;
};

TEST_F(SkinPageFileTest, HeaderOfPagesAndPopups)
{
    TSkinPage page;
    // Only the first 88 bytes are compared; the compressed payload after them is checked by other
    // tests.
    EXPECT_EQ(Saved(page).left(88), PageHeader("Velmoran Page File", "FB 26 01 00 65 00 00 00"));
    TSkinPopUp popup;
    EXPECT_EQ(Saved(popup).left(88), PageHeader("Velmoran PopUp File", "05 27 01 00 65 00 00 00"));
    // 0x78 is the first byte of a zlib stream that uses deflate with a 32 KiB window, so the
    // payload starts right at offset 88.
    EXPECT_EQ(uint8_t(Saved(page)[88]), 0x78) << "a zlib stream follows the header";
}

TEST_F(SkinPageFileTest, EmptyPagePayload)
{
    TSkinPage page;
    page.SetNAME(QStringLiteral("Home"));
    page.SetFILENAME(QStringLiteral("home"));
    page.SetSCREENTYPE(2);
    // NAME is written before FILENAME, both as short texts between fixed leading bytes and a
    // trailer. The trailer's last byte follows the screen type: 2 here, 0 in the unnamed case
    // below.
    EXPECT_EQ(Payload(Saved(page)), Cat({Hex("02 00"), ShortText("Home"), ShortText("home"), Hex("02 02")}));

    // The empty wide text is tag 18 with count 0; a text beyond 7 bits is UTF-8 (tag 20) while
    // that form is shorter than twice its length, else UTF-16 (tag 18).
    TSkinPage other;
    other.SetNAME(QStringLiteral("\u00C9t\u00E9"));
    other.SetFILENAME(QStringLiteral("\u65E5"));
    // Traced: the three-character name takes five bytes as UTF-8, below six, so it goes as tag 20
    // with count 5. The one-character file name takes three UTF-8 bytes, not below two, so it goes
    // as UTF-16, tag 18 with count 1.
    EXPECT_EQ(Payload(Saved(other)), Hex("02 00 14 05 00 00 00 C3 89 74 C3 A9 12 01 00 00 00 E5 65 02 00"));
    TSkinPage unnamed;
    EXPECT_EQ(Payload(Saved(unnamed)), Hex("02 00 12 00 00 00 00 12 00 00 00 00 02 00"));
}

TEST_F(SkinPageFileTest, PopupPayloadTrailer)
{
    TSkinPopUp popup;
    popup.SetFILENAME(QStringLiteral("menu"));
    popup.SetLeft(10);
    popup.SetTop(300);
    popup.SetCLOSE_INDICATOR(1);
    // The trailer follows the published order Left, Top, Width, Height and then the four close
    // flags. 10 fits one byte after tag 02, 300 takes the two little-endian bytes 2C 01 after tag
    // 03, and the default width and height of 80 are written as 50.
    EXPECT_EQ(Payload(Saved(popup)),
              Cat({Hex("02 00"), ShortText("menu"), Hex("02 0A 03 2C 01 02 50 02 50 02 01 02 01 02 01 02 01")}));
}

TEST_F(SkinPageFileTest, PicturesFollowTheListInObjectOrder)
{
    TSkinPage page;
    page.Objects().Add(TPageLABEL::StaticClass());
    page.Objects().Add(TPageTODAY::StaticClass());
    auto* picture = static_cast<TPagePicture*>(page.Objects().Add(TPagePicture::StaticClass()));
    // The 1 x 1 pattern is overwritten by one pixel of known value, so the bytes of the written
    // image can be checked exactly.
    FillPattern(picture->Bitmap, 1, 1, 3);
    picture->Bitmap.SetPixel(0, 0, 0x80112233);

    TMemoryStream stream;
    page.WriteObjects(stream);
    const QByteArray list = WrittenItems(page.Objects());
    // WrittenItems gives the object list alone, so whatever follows it in the stream is the
    // picture block.
    ASSERT_TRUE(stream.Data().startsWith(list));
    const QByteArray block = stream.Data().mid(list.size());
    // 58 bytes is the 54-byte bitmap header plus 4 bytes for the single 32-bit pixel.
    ASSERT_EQ(block.size(), 58) << "exactly one image: a label and a TODAY list have none";
    EXPECT_EQ(block.left(2), QByteArray("BM"));
    EXPECT_EQ(block.mid(54), Hex("33 22 11 80")) << "blue, green, red, alpha";
}

TEST_F(SkinPageFileTest, HandWrittenBitmapImageReadsWithItsAlpha)
{
    TSkinPage page;
    auto* picture = static_cast<TPagePicture*>(page.Objects().Add(TPagePicture::StaticClass()));
    // The stream is built by hand: the list as the page writes it, then one bitmap image. The
    // reader must give that image to the list's only picture.
    TMemoryStream stream(Cat({WrittenItems(page.Objects()), OnePixelBmp("33 22 11 80")}));
    TSkinPage read;
    read.ReadObjects(stream);
    ASSERT_EQ(read.Objects().Count(), 1);
    const auto* back = static_cast<TPagePicture*>(read.Objects().Items(0));
    ASSERT_EQ(back->Bitmap.Width(), 1);
    EXPECT_EQ(back->Bitmap.Pixel(0, 0), 0x80112233u);
    // Nothing is left over, so the reader took exactly the 58 bytes of the image and no more.
    EXPECT_EQ(stream.Remaining(), 0);
    (void)picture;
}

TEST_F(SkinPageFileTest, RoundTripKeepsObjectsPositionsPixelsAndAlpha)
{
    TSkinPage page;
    page.SetNAME(QStringLiteral("Main"));
    page.SetFILENAME(QStringLiteral("main"));
    page.SetSCREENTYPE(1);
    auto* label = static_cast<TPageLABEL*>(page.Objects().Add(TPageLABEL::StaticClass()));
    label->SetX(12);
    label->SetY(34);
    label->SetTextArgument(QStringLiteral("Hello"));
    auto* button = static_cast<TUserMaskedButton*>(page.Objects().Add(TUserMaskedButton::StaticClass()));
    button->SetX(50);
    button->SetCommand(101);
    // Each of the button's four images gets its own size and seed, so an image read into the wrong
    // slot fails SamePixels.
    FillPattern(button->Bitmap, 5, 3, 10);
    FillPattern(button->PressedBitmap, 4, 4, 11);
    FillPattern(button->MaskBitmap, 3, 2, 12);
    FillPattern(button->MaskPressedBitmap, 2, 7, 13);
    auto* indicator = static_cast<TPageTODAYINDICATOR*>(page.Objects().Add(TPageTODAYINDICATOR::StaticClass()));
    std::vector<TBitmap32*> stages = indicator->Pictures();
    // The indicator's images get widths 1, 2, 3 and so on, each with its own seed, for the same
    // reason.
    for (size_t i = 0; i < stages.size(); ++i)
        FillPattern(*stages[i], int(i) + 1, 2, uint32_t(20 + i));

    const QString path = PathOf("main.Spf");
    // Goes through a real file, so the header, the compression and the trailer are all part of the
    // round trip.
    ASSERT_TRUE(page.SaveToFile(path));
    TSkinPage read;
    ASSERT_TRUE(read.LoadFromFile(path));
    EXPECT_EQ(read.NAME(), QStringLiteral("Main"));
    EXPECT_EQ(read.FILENAME(), QStringLiteral("main"));
    EXPECT_EQ(read.SCREENTYPE(), 1);
    ASSERT_EQ(read.Objects().Count(), 3);
    const auto* label2 = ClassCast<TPageLABEL>(read.Objects().Items(0));
    ASSERT_NE(label2, nullptr);
    EXPECT_EQ(label2->X(), 12);
    EXPECT_EQ(label2->Y(), 34);
    EXPECT_EQ(label2->TextArgument(), QStringLiteral("Hello"));
    auto* button2 = ClassCast<TUserMaskedButton>(read.Objects().Items(1));
    ASSERT_NE(button2, nullptr);
    EXPECT_EQ(button2->X(), 50);
    EXPECT_EQ(button2->Command(), 101);
    // The images are compared in the order Pictures returns them on both buttons.
    const std::vector<TBitmap32*> before = button->Pictures(), after = button2->Pictures();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(SamePixels(*before[i], *after[i])) << "button image " << i;
    auto* indicator2 = ClassCast<TPageTODAYINDICATOR>(read.Objects().Items(2));
    ASSERT_NE(indicator2, nullptr);
    const std::vector<TBitmap32*> stages2 = indicator2->Pictures();
    for (size_t i = 0; i < stages.size(); ++i)
        EXPECT_TRUE(SamePixels(*stages[i], *stages2[i])) << "stage image " << i;
}

TEST_F(SkinPageFileTest, EmptyImagesKeepLaterPicturesInPlace)
{
    TSkinPopUp popup;
    auto* first = static_cast<TPageMaskedPicture*>(popup.Objects().Add(TPageMaskedPicture::StaticClass()));
    FillPattern(first->Bitmap, 2, 2, 1); // the mask stays empty
    auto* second = static_cast<TPagePicture*>(popup.Objects().Add(TPagePicture::StaticClass()));
    FillPattern(second->Bitmap, 3, 1, 2);

    TMemoryStream stream;
    popup.WriteObjects(stream);
    const QByteArray list = WrittenItems(popup.Objects());
    const QByteArray block = stream.Data().mid(list.size());
    // The first picture's image is the 54-byte header plus 2 x 2 pixels of 4 bytes, so the empty
    // mask's image starts at offset 70.
    const int firstImage = 54 + 2 * 2 * 4;
    // An empty image is still written in its zero-sized form, so the second picture's image stays
    // where the reader expects it.
    EXPECT_EQ(block.mid(firstImage, 54), EmptyImageForm);

    // The same stream is rewound and read back from its start: list, then images.
    stream.SetPosition(0);
    TSkinPopUp read;
    read.ReadObjects(stream);
    const auto* first2 = ClassCast<TPageMaskedPicture>(read.Objects().Items(0));
    const auto* second2 = ClassCast<TPagePicture>(read.Objects().Items(1));
    ASSERT_TRUE(first2 && second2);
    EXPECT_TRUE(SamePixels(first2->Bitmap, first->Bitmap));
    // The zero-sized form reads back as an empty mask, and the image after it still reaches the
    // second picture.
    EXPECT_TRUE(first2->MaskBitmap.Empty());
    EXPECT_TRUE(SamePixels(second2->Bitmap, second->Bitmap));
    EXPECT_EQ(stream.Remaining(), 0);
}

TEST_F(SkinPageFileTest, ShortOrForeignFilesAnswerFalseAndChangeNothing)
{
    TSkinPopUp popup;
    popup.SetFILENAME(QStringLiteral("pop"));
    popup.Objects().Add(TPageLABEL::StaticClass());
    const QByteArray popupFile = Saved(popup);

    TSkinPage page;
    page.SetNAME(QStringLiteral("Keep"));
    page.Objects().Add(TPagePicture::StaticClass());

    TMemoryStream foreign(popupFile);
    // A popup file offered to a page is refused after its header has been read.
    EXPECT_FALSE(page.LoadFromStream(&foreign));
    // The position of 88 shows that the header was consumed and the payload never touched.
    EXPECT_EQ(foreign.Position(), 88);

    TMemoryStream shortFile(popupFile.left(87));
    EXPECT_FALSE(page.LoadFromStream(&shortFile));
    // An input shorter than the header is refused before anything is consumed.
    EXPECT_EQ(shortFile.Position(), 0);

    EXPECT_FALSE(page.LoadFromStream(nullptr));
    EXPECT_FALSE(page.SaveToStream(nullptr));
    EXPECT_FALSE(page.LoadFromFile(QString()));
    EXPECT_FALSE(page.LoadFromFile(PathOf("missing.Spf")));
    EXPECT_FALSE(page.SaveToFile(QString()));

    // None of the refusals above changed the page's name or its object list.
    EXPECT_EQ(page.NAME(), QStringLiteral("Keep"));
    ASSERT_EQ(page.Objects().Count(), 1);
    EXPECT_NE(ClassCast<TPagePicture>(page.Objects().Items(0)), nullptr);
}

// A file the user chose that cannot be taken is refused with its name and why: the other
// kind's file, no item file at all, one cut inside its header, a damaged one, a missing one.
// The item keeps what it had.
TEST_F(SkinPageFileTest, ReadFromFileNamesTheFileAndSaysWhyItIsRefused)
{
    TSkinPage pageSource;
    pageSource.SetNAME(QStringLiteral("FromFile"));
    pageSource.Objects().Add(TPageLABEL::StaticClass());
    TSkinPopUp popupSource;
    popupSource.SetLeft(7);
    popupSource.Objects().Add(TPageLABEL::StaticClass());
    const QByteArray pageFile = Saved(pageSource);
    const QByteArray popupFile = Saved(popupSource);
    // Writes the bytes to a file in the test folder and returns its full name, which each case
    // uses both as its input and inside the expected message.
    const auto write = [this](const char* name, const QByteArray& bytes) {
        QFile file(PathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    struct TCase {
        const char* Label;
        bool AsPage;
        QString File;
        QString Reason; // empty: it reads
    };
    // When Reason is empty the load must succeed and replace the TODAY object with the file's
    // label. Every other row must raise EReadError naming the file and that reason.
    const TCase cases[] = {
        {"a page file as page", true, write("good.Spf", pageFile), QString()},
        {"a popup file as popup", false, write("good.Suf", popupFile), QString()},
        {"a popup file as page", true, write("popup.Suf", popupFile), QStringLiteral("it is a popup file, not a page file.")},
        {"a page file as popup", false, write("page.Spf", pageFile), QStringLiteral("it is a page file, not a popup file.")},
        {"no item file", true, write("text.Spf", QByteArray("Just some text, not a page at all; long enough for a header.").repeated(2)),
         QStringLiteral("it is not a page file.")},
        {"a short foreign file", false, write("short.Suf", QByteArray("BM")), QStringLiteral("it is not a popup file.")},
        {"an empty file", true, write("empty.Spf", QByteArray()), QStringLiteral("it is not a page file.")},
        {"cut inside the header", true, write("cut.Spf", pageFile.left(40)),
         QStringLiteral("the page file is damaged (it ends inside its header).")},
        {"damaged zlib data", true, write("damaged.Spf", pageFile.left(88) + QByteArray(40, '\x55')),
         QStringLiteral("the page file is damaged (data error).")},
        {"payload cut short", false, write("trailer.Suf", popupFile.left(88) + Deflated(Hex("02 00"))),
         QStringLiteral("the popup file is damaged (Stream read error).")},
        {"a missing file", true, PathOf("missing.Spf"), QStringLiteral("there is no such file.")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        std::unique_ptr<TSkinCollectionItem> item;
        if (c.AsPage) {
            auto page = std::make_unique<TSkinPage>();
            page->SetNAME(QStringLiteral("Keep"));
            item = std::move(page);
        } else {
            item = std::make_unique<TSkinPopUp>();
        }
        // Kept as a pointer so a refused load can be shown to leave this very object in the list.
        auto* kept = item->Objects().Add(TPageTODAY::StaticClass());
        QString message;
        try {
            // Only EReadError is caught here; any other exception escapes and fails the test.
            item->ReadFromFile(c.File);
        } catch (const EReadError& e) {
            message = e.Message();
        }
        if (c.Reason.isEmpty()) {
            EXPECT_EQ(message, QString());
            ASSERT_EQ(item->Objects().Count(), 1);
            EXPECT_NE(ClassCast<TPageLABEL>(item->Objects().Items(0)), nullptr);
            continue;
        }
        // CannotOpenText builds the full message from the file name and the reason.
        EXPECT_EQ(message, CannotOpenText(c.File, c.Reason));
        ASSERT_EQ(item->Objects().Count(), 1);
        EXPECT_EQ(item->Objects().Items(0), kept);
        // The popup source had Left 7, so a Left of 0 shows nothing from the file reached the
        // popup.
        if (auto* page = ClassCast<TSkinPage>(item.get()))
            EXPECT_EQ(page->NAME(), QStringLiteral("Keep"));
        else
            EXPECT_EQ(static_cast<TSkinPopUp&>(*item).Left(), 0);
    }
}

TEST_F(SkinPageFileTest, DamagedPayloadRaisesAndLeavesThePageWhole)
{
    TSkinPage source;
    source.SetNAME(QStringLiteral("Other"));
    source.Objects().Add(TPageLABEL::StaticClass());
    auto* picture = static_cast<TPagePicture*>(source.Objects().Add(TPagePicture::StaticClass()));
    FillPattern(picture->Bitmap, 4, 4, 5);
    const QByteArray file = Saved(source);
    const QByteArray payload = Payload(file);
    const QByteArray header = file.left(88);

    struct Case {
        const char* Label;
        QByteArray File;
        QString Message; // empty: any error
    };
    // A case with an empty Message only needs some Exception; the others must match its text
    // exactly.
    const Case cases[] = {
        {"zlib data cut short", file.left(file.size() - 6), QString()},
        {"zlib data damaged", header + QByteArray(40, '\x55'), QString()},
        {"picture block cut inside the image", header + Deflated(payload.left(payload.size() - 20)),
         QStringLiteral("Stream read error")},
        {"unknown class", header + Deflated(Cat({Hex("02 01"), ShortText("TFoo")})),
         QStringLiteral("Class TFoo unknown. Add the relevant unit to your \"uses\".")},
        {"trailer missing", header + Deflated(Hex("02 00")), QStringLiteral("Stream read error")},
        {"image too large for the data",
         header + Deflated(Cat({WrittenItems(source.Objects()),
                                Hex("42 4D 00 00 00 00 00 00 00 00 36 00 00 00 28 00 00 00 00 80 00 00 00 80 00 00"
                                    "01 00 20 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                    "00 00")})),
         QStringLiteral("Stream read error")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        TSkinPage page;
        page.SetNAME(QStringLiteral("Keep"));
        page.SetSCREENTYPE(2);
        auto* kept = page.Objects().Add(TPageTODAY::StaticClass());
        QString message;
        try {
            page.LoadFromBytes(c.File);
            // The marker is set only when LoadFromBytes returns without raising, which the check
            // below turns into a failure.
            message = QStringLiteral("<no exception>");
        } catch (const Exception& e) {
            message = e.Message();
        }
        EXPECT_NE(message, QStringLiteral("<no exception>"));
        if (!c.Message.isEmpty()) {
            EXPECT_EQ(message, c.Message);
        }
        EXPECT_EQ(page.NAME(), QStringLiteral("Keep"));
        EXPECT_EQ(page.SCREENTYPE(), 2);
        ASSERT_EQ(page.Objects().Count(), 1);
        EXPECT_EQ(page.Objects().Items(0), kept);
        // The same bytes given to LoadPageFileFromBytes must answer false instead of raising.
        EXPECT_FALSE(LoadPageFileFromBytes(c.File));
    }
}

TEST_F(SkinPageFileTest, LoadingTakesTheTrailerButNotTheChangeFlag)
{
    TSkinPagesList list;
    list.Add();
    // The target is the list's second item, index 1, which decides the file name that setter gives
    // it below.
    TSkinPage* target = list.Add();
    target->SetHasChange(true);
    target->SetFULLSCREEN(true);
    TSkinPage source;
    source.SetNAME(QStringLiteral("N"));
    source.SetSCREENTYPE(1);
    EXPECT_TRUE(target->LoadFromBytes(Saved(source)));
    EXPECT_EQ(target->NAME(), QStringLiteral("N"));
    // The source has an empty FILENAME; loading passes it through the setter, which gives the
    // target at index 1 the name File_Page2.
    EXPECT_EQ(target->FILENAME(), QStringLiteral("File_Page2")) << "an empty name passes the setter";
    EXPECT_EQ(target->SCREENTYPE(), 1);
    // HasChange and FULLSCREEN keep the values set on the target instead of taking the source's.
    EXPECT_TRUE(target->HasChange());
    EXPECT_TRUE(target->FULLSCREEN());
    EXPECT_TRUE(LoadPageFileFromBytes(Saved(source)));
}

TEST_F(SkinPageFileTest, SavingReplacesTheFileWholeOrNotAtAll)
{
    const QString path = PathOf("page.Spf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old content differs from the new file, so the equality check below shows the file
        // was replaced and not left as it was.
        old.write("old content that is longer than nothing");
    }
    TSkinPage page;
    ASSERT_TRUE(page.SaveToFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Saved(page));
    // The folder holds only the target file afterwards.
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("page.Spf")})
        << "no temporary file left behind";

    // A folder that does not exist makes SaveToFile raise EFCreateError.
    EXPECT_THROW(page.SaveToFile(PathOf("missing-folder/page.Spf")), EFCreateError);
}

TEST(SkinPage, SetFILENAME)
{
    TSkinPagesList pages;
    pages.Add();
    TSkinPage* second = pages.Add();
    second->SetFILENAME(QStringLiteral(" my page 2 "));
    // Spaces are removed from the name wherever they stand.
    EXPECT_EQ(second->FILENAME(), QStringLiteral("mypage2"));
    second->SetFILENAME(QStringLiteral("   "));
    // A name of spaces only falls back to the default, built from the list position plus one:
    // index 1 gives File_Page2.
    EXPECT_EQ(second->FILENAME(), QStringLiteral("File_Page2"));

    TSkinPopUpsList popups;
    popups.Add();
    TSkinPopUp* popup = popups.Add();
    popup->SetFILENAME(QString());
    // Popups use the same rule with their own prefix: index 1 gives Popup_2.
    EXPECT_EQ(popup->FILENAME(), QStringLiteral("Popup_2"));

    TSkinPage alone;
    alone.SetFILENAME(QString());
    EXPECT_EQ(alone.FILENAME(), QStringLiteral("File_Page0")) << "without a list the position is -1";
}

TEST(SkinPage, AssignAndReset)
{
    TSkinPage source;
    source.SetNAME(QStringLiteral("A"));
    source.SetFILENAME(QStringLiteral("a"));
    source.SetSCREENTYPE(2);
    source.SetHasChange(true);
    auto* picture = static_cast<TPagePicture*>(source.Objects().Add(TPagePicture::StaticClass()));
    FillPattern(picture->Bitmap, 2, 2, 9);

    TSkinPage copy;
    copy.Objects().Add(TPageLABEL::StaticClass());
    // Assign drops the copy's label and takes the source's picture.
    copy.Assign(&source);
    EXPECT_EQ(copy.NAME(), QStringLiteral("A"));
    EXPECT_EQ(copy.FILENAME(), QStringLiteral("a"));
    EXPECT_EQ(copy.SCREENTYPE(), 2);
    // HasChange is not copied with the other properties.
    EXPECT_FALSE(copy.HasChange());
    ASSERT_EQ(copy.Objects().Count(), 1);
    const auto* copied = ClassCast<TPagePicture>(copy.Objects().Items(0));
    ASSERT_NE(copied, nullptr);
    // The picture is a new object, not the source's, and holds the same pixels.
    EXPECT_NE(copied, picture);
    EXPECT_TRUE(SamePixels(copied->Bitmap, picture->Bitmap));

    TSkinPopUp popup;
    // Assigning a popup to a page raises EConvertError.
    EXPECT_THROW(copy.Assign(&popup), EConvertError);

    copy.SetFULLSCREEN(true);
    copy.SetHasChange(true);
    // Reset empties the objects and clears FULLSCREEN, SCREENTYPE and HasChange, but keeps NAME.
    copy.Reset();
    EXPECT_EQ(copy.Objects().Count(), 0);
    EXPECT_FALSE(copy.FULLSCREEN());
    EXPECT_EQ(copy.SCREENTYPE(), 0);
    EXPECT_FALSE(copy.HasChange());
    EXPECT_EQ(copy.NAME(), QStringLiteral("A"));

    popup.SetHasChange(true);
    popup.SetWidth(5);
    popup.Reset();
    // Unlike a page's Reset, a popup's Reset keeps HasChange and sets its own defaults for width
    // and the close flags.
    EXPECT_TRUE(popup.HasChange()) << "a popup's Reset keeps the flag";
    EXPECT_EQ(popup.Width(), 80);
    EXPECT_EQ(popup.CLOSE_ANYCOMMAND(), 1);
    EXPECT_EQ(popup.CLOSE_INDICATOR(), 0);
}

TEST(SkinPage, PublishedPropertiesAndWhatIsStored)
{
    QStringList names;
    for (const TPropInfo* p : TSkinPage::StaticClass().Properties())
        names << p->Name;
    // The published properties come in this order, Objects first.
    EXPECT_EQ(names, QStringList({"Objects", "NAME", "FILENAME", "FULLSCREEN", "SCREENTYPE", "HasChange"}));
    names.clear();
    for (const TPropInfo* p : TSkinPopUp::StaticClass().Properties())
        names << p->Name;
    EXPECT_EQ(names, QStringList({"Objects", "FILENAME", "HasChange", "Left", "Top", "Width", "Height",
                                  "CLOSE_ANYCOMMAND", "CLOSE_FOCUSLOST", "CLOSE_OTHERPOPUPS", "CLOSE_INDICATOR"}));

    TSkinPage page;
    const TClassRef& cls = TSkinPage::StaticClass();
    // NAME is stored here while empty and after it is set; FULLSCREEN false is not stored, while
    // SCREENTYPE at 0 still is.
    EXPECT_FALSE(cls.FindProperty(QStringLiteral("NAME"))->IsStored(page));
    page.SetNAME(QStringLiteral("x"));
    EXPECT_TRUE(cls.FindProperty(QStringLiteral("NAME"))->IsStored(page));
    EXPECT_FALSE(cls.FindProperty(QStringLiteral("FULLSCREEN"))->IsStored(page));
    EXPECT_TRUE(cls.FindProperty(QStringLiteral("SCREENTYPE"))->IsStored(page));
    EXPECT_TRUE(cls.FindProperty(QStringLiteral("Objects"))->ReadOnly());
    EXPECT_EQ(cls.FindProperty(QStringLiteral("Objects"))->GetObject(page), &page.Objects());
    // Setting through the property runs the same setter, so the space is removed.
    cls.FindProperty(QStringLiteral("FILENAME"))->Set(page, QStringLiteral("a b"));
    EXPECT_EQ(page.FILENAME(), QStringLiteral("ab"));
}

} // namespace

namespace {

// Every byte of a small payload damaged, and every truncation of it: the reader answers or
// raises, never crashes, and never reads beyond its data (the sanitizers watch).
TEST(PageFileFromBytes, DamagedPayloadSweep)
{
    TSkinPage page;
    page.SetNAME(QStringLiteral("Sweep"));
    auto* label = static_cast<TPageLABEL*>(page.Objects().Add(TPageLABEL::StaticClass()));
    label->SetTextArgument(QStringLiteral("x"));
    auto* button = static_cast<TUserMaskedButton*>(page.Objects().Add(TUserMaskedButton::StaticClass()));
    FillPattern(button->Bitmap, 2, 2, 1);
    FillPattern(button->PressedBitmap, 1, 3, 2);
    page.Objects().Add(TPageLABEL::StaticClass());
    const QByteArray file = Saved(page);
    const QByteArray header = file.left(88);
    const QByteArray payload = Payload(file);
    ASSERT_TRUE(LoadPageFileFromBytes(file));

    // Each payload byte is replaced by 0, 0x7F, 0xFF and by itself with its low bit flipped. Only
    // the absence of a crash or an over-read is checked here, not the answer.
    for (int i = 0; i < payload.size(); ++i)
        for (char value : {'\x00', '\x7F', '\xFF', char(payload[i] ^ 0x01)}) {
            QByteArray damaged = payload;
            damaged[i] = value;
            LoadPageFileFromBytes(header + Deflated(damaged));
        }
    // Every payload shorter than the whole, from empty up, must be refused.
    for (int size = 0; size < payload.size(); ++size)
        EXPECT_FALSE(LoadPageFileFromBytes(header + Deflated(payload.left(size)))) << size;
    // Every cut of the whole file, header included, must be refused too.
    for (int size = 0; size < file.size(); ++size)
        EXPECT_FALSE(LoadPageFileFromBytes(file.left(size))) << size;
}

// --- hostile files ----------------------------------------------------------------------------

QString LoadError(TSkinCollectionItem& item, const std::function<void()>& load)
{
    (void)item;
    // Answers the message of any Exception the load raises, or an empty string when it succeeds.
    try {
        load();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

/** A page with one label and a name, to see that a refused load leaves it whole. */
void FillKeptPage(TSkinPage& page)
{
    page.SetNAME(QStringLiteral("Keep"));
    page.SetSCREENTYPE(2);
    page.Objects().Add(TPageLABEL::StaticClass());
}

void ExpectKeptPage(const TSkinPage& page, const QString& what)
{
    EXPECT_EQ(page.NAME(), QStringLiteral("Keep")) << what.toStdString();
    EXPECT_EQ(page.SCREENTYPE(), 2) << what.toStdString();
    ASSERT_EQ(page.Objects().Count(), 1) << what.toStdString();
    EXPECT_NE(ClassCast<TPageLABEL>(page.Objects().Items(0)), nullptr) << what.toStdString();
}

/** Loads a hostile page file into a page that holds something: answers the error, and checks
 *  that the page is as it was and that the peak memory rose less than limit. */
QString LoadHostilePageFile(const char* file, int64_t limit)
{
    const QString name = QLatin1String(file);
    const QByteArray bytes = HostileFixtures::Bytes("page_file", name);
    TSkinPage page;
    FillKeptPage(page);
    QString error;
    // PeakGrowth reports how far peak memory rose while the load ran, including any allocation
    // made before the refusal.
    const int64_t growth = HostileFixtures::PeakGrowth([&] { error = LoadError(page, [&] { page.LoadFromBytes(bytes); }); });
    EXPECT_LT(growth, limit) << file;
    ExpectKeptPage(page, name);
    return error;
}

TEST(HostilePageFiles, EachGivesItsErrorInBoundedMemoryAndLeavesThePage)
{
    // The RLE pictures claim 8192 x 8192 canvases from a few bytes each: with a budget smaller
    // than one canvas the first is refused before it is allocated.
    TScopedLoadBudgetDefaults budget(int64_t(32) << 20, TLoadBudget::DefaultObjects);
    const struct {
        const char* File;
        QString Error;
    } rows[] = {
        {"huge_count.Spf", QStringLiteral("Stream read error")},
        {"page_rowbytes_overflow.Spf", QStringLiteral("Stream read error")},
        {"rle_bomb_page_4.Spf", TLoadBudget::TooManyPixelsText(int64_t(32) << 20)},
    };
    for (const auto& row : rows) {
        // Each file must give its exact error while peak memory grows by less than 64 MiB, and the
        // page must still hold what FillKeptPage put in it.
        EXPECT_EQ(LoadHostilePageFile(row.File, int64_t(64) << 20), row.Error) << row.File;
        EXPECT_FALSE(LoadPageFileFromBytes(HostileFixtures::Bytes("page_file", QLatin1String(row.File)))) << row.File;
    }
    // With the load's own budget four such canvases are too many.
    EXPECT_GT(4 * int64_t(8192) * 8192, TLoadBudget::DefaultPixels);
}

TEST(HostilePageFiles, AListWhosePicturesCannotFollowIsRefusedBeforeItsObjectsAreMade)
{
    // 2.6 million TODAY indicators whose six pictures each are missing: the list is refused
    // while it is read into scratch objects, before one object is made for it.
    EXPECT_EQ(LoadHostilePageFile("indicators_64MiB.Spf", int64_t(160) << 20), QStringLiteral("Stream read error"));
}

TEST(PageObjectsList, TheLeastAnObjectTakesIsTheTodayListsTwentyTwoBytes)
{
    // Class, version, name, X, Y, width, height, opacity (two bytes each) and three colour
    // texts (two each): every other kind writes more or has pictures to follow.
    EXPECT_EQ(TPageObjectsList().MinItemBytes(), 22);
}

TEST(HostilePageFiles, NamesAreLoadedAsTheyAre)
{
    // Names that would leave a folder or hold NUL bytes are a builder's concern: the file reads.
    TSkinPage page;
    // Loading must succeed: names pointing outside a folder or holding a NUL byte are taken as
    // they are.
    ASSERT_TRUE(page.LoadFromBytes(HostileFixtures::Bytes("page_file", QStringLiteral("bad_names.Spf"))));
    ASSERT_GE(page.Objects().Count(), 1);
    QStringList names;
    for (int i = 0; i < page.Objects().Count(); ++i)
        if (auto* picture = ClassCast<TPagePicture>(page.Objects().Items(i)))
            names << picture->ImageName();
    EXPECT_TRUE(names.contains(QStringLiteral("../../../../tmp/fuzz/hostile/escaped"))) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("/tmp/fuzz/hostile/absolute")));
    // The NUL byte survives inside the QString instead of cutting the name short.
    EXPECT_TRUE(names.contains(QStringLiteral("nul") + QChar(0) + QStringLiteral("byte")));
}

TEST(HostilePagePayloads, OverflowingRowBytesAreRefused)
{
    // Each payload is tried against a page, a popup and the free function; each must refuse it
    // with the same error.
    for (const char* file : {"page_rowbytes_overflow.payload", "popup_rowbytes_overflow_fuzzer.payload"}) {
        const QByteArray bytes = HostileFixtures::Bytes("page_payload", QLatin1String(file));
        TSkinPage page;
        FillKeptPage(page);
        EXPECT_EQ(LoadError(page, [&] { page.LoadPayload(bytes); }), QStringLiteral("Stream read error")) << file;
        // The page keeps its name, screen type and label after the refusal.
        ExpectKeptPage(page, QLatin1String(file));
        TSkinPopUp popup;
        EXPECT_EQ(LoadError(popup, [&] { popup.LoadPayload(bytes); }), QStringLiteral("Stream read error")) << file;
        EXPECT_FALSE(LoadPayloadFromBytes(bytes)) << file;
    }
    // Pins the number of fixtures in the page_payload folder, so a fixture added without a test
    // here shows up.
    EXPECT_EQ(HostileFixtures::Names("page_payload").size(), 4);
}

/** The payload an item writes: objects, pictures, trailer. */
QByteArray WrittenPayload(const TSkinCollectionItem& item) { return Payload(Saved(item)); }

TEST(HostilePagePayloads, AnImageNameOutsideWindows1252SurvivesSaving)
{
    const QByteArray bytes = HostileFixtures::Bytes("page_payload", QStringLiteral("page_imagename_cjk.payload"));
    TSkinPage page;
    // LoadPayload takes the inflated payload alone, without the 88-byte header.
    page.LoadPayload(bytes);
    ASSERT_EQ(page.Objects().Count(), 1);
    const QString cjk = QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC");
    // The name outside Windows-1252 comes back whole, not replaced.
    EXPECT_EQ(static_cast<TPagePicture*>(page.Objects().Items(0))->ImageName(), cjk);
    EXPECT_EQ(page.NAME(), QStringLiteral("P"));
    EXPECT_EQ(page.FILENAME(), QStringLiteral("F"));
    // The name goes as UTF-8 text (tag 20), the empty picture as its zero-sized form, the
    // one-character wide texts as short texts.
    EXPECT_EQ(WrittenPayload(page), Cat({Hex("02 01"), ShortText("TPagePicture"), Hex("02 00 06 00 02 00 02 00"),
                                         Hex("14 06 00 00 00 E6 97 A5 E6 9C AC"), EmptyImageForm,
                                         Hex("06 01 50 06 01 46 02 00")}));
    // The free function accepts the same payload.
    EXPECT_TRUE(LoadPayloadFromBytes(bytes));
}

TEST(HostilePagePayloads, ALoneSurrogateReadsAndIsSavedAsAQuestionMark)
{
    const QByteArray bytes = HostileFixtures::Bytes("page_payload", QStringLiteral("popup_lone_surrogate.payload"));
    TSkinPopUp popup;
    popup.LoadPayload(bytes);
    // The lone low surrogate is kept in the file name as it was read.
    EXPECT_EQ(popup.FILENAME(), QStringLiteral("A") + QChar(0xDC00));
    EXPECT_EQ(popup.Width(), 0);
    // On saving, the surrogate becomes 3F, a question mark, after the A (41), so the short text
    // still has length 2.
    EXPECT_EQ(WrittenPayload(popup), Cat({Hex("02 00 06 02 41 3F"), Hex("02 00").repeated(8)}));
    TSkinPage page;
    // The same payload that a popup takes is refused when loaded into a page.
    EXPECT_EQ(LoadError(page, [&] { page.LoadPayload(bytes); }), QStringLiteral("Invalid property value"));
    EXPECT_TRUE(LoadPayloadFromBytes(bytes));
}

// --- what a save refuses -----------------------------------------------------------------------

QString SaveError(const TSkinCollectionItem& item, const QString& path)
{
    // Only ESaveRefusedError is caught, so any other failure escapes and fails the test.
    try {
        item.SaveToFile(path);
    } catch (const ESaveRefusedError& e) {
        return e.Message();
    }
    return QString();
}

TEST_F(SkinPageFileTest, SaveRefusesBeforeWritingWhatOpeningWouldRefuse)
{
    TSkinPage page;
    auto* picture = static_cast<TPagePicture*>(page.Objects().Add(TPagePicture::StaticClass()));
    FillPattern(picture->Bitmap, 100, 100, 3);
    // The size is of the inflated payload, the amount a later load would have to inflate.
    const int64_t payloadSize = WrittenPayload(page).size();
    const QString path = PathOf("refused.Spf");
    const auto writeOld = [&] {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old");
    };
    const auto fileContent = [&] {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };

    // A payload just above the cap is refused; at the cap it saves and opens again.
    writeOld();
    {
        // A cap one byte below the payload size must refuse the save, naming both sizes.
        TScopedInflateCap cap(payloadSize - 1);
        EXPECT_EQ(SaveError(page, path),
                  QStringLiteral("Cannot save \"%1\": Its data (%2 bytes) is more than the %3 bytes that opening a file "
                                 "may inflate.")
                      .arg(path)
                      .arg(payloadSize)
                      .arg(payloadSize - 1));
        // The refused save left the old file untouched.
        EXPECT_EQ(fileContent(), QByteArray("old"));
    }
    {
        // At exactly the payload size the save succeeds and the file loads back with the same
        // pixels.
        TScopedInflateCap cap(payloadSize);
        ASSERT_EQ(SaveError(page, path), QString());
        TSkinPage read;
        ASSERT_TRUE(read.LoadFromFile(path));
        EXPECT_TRUE(SamePixels(static_cast<TPagePicture*>(read.Objects().Items(0))->Bitmap, picture->Bitmap));
    }

    // More pixels or objects than a load's budget, or a picture the bitmap file cannot hold.
    writeOld();
    {
        // The 100 x 100 picture has 10000 pixels, one more than this budget of 9999.
        TScopedLoadBudgetDefaults budget(100 * 100 - 1, 10);
        EXPECT_EQ(SaveError(page, path), CannotSaveText(path, TLoadBudget::TooManyPixelsText(100 * 100 - 1)));
    }
    {
        TScopedLoadBudgetDefaults budget(TLoadBudget::DefaultPixels, 1);
        // A label makes two objects against a budget of one.
        page.Objects().Add(TPageLABEL::StaticClass());
        EXPECT_EQ(SaveError(page, path), CannotSaveText(path, TLoadBudget::TooManyObjectsText(1)));
    }
    // 32769 pixels wide is one more than a side may have, though the 32769 pixels in all are well
    // under the total limit.
    picture->Bitmap.SetSize(32769, 1);
    EXPECT_EQ(SaveError(page, path),
              CannotSaveText(path, QStringLiteral("A picture of 32769 x 1 pixels is larger than a file can hold (at most "
                                                  "32768 pixels a side and 67108864 pixels in all).")));
    // None of the refused saves touched the old file.
    EXPECT_EQ(fileContent(), QByteArray("old"));
}

// --- watches -----------------------------------------------------------------------------------

TEST(PageObjectWatch, LetsGoWhenItsObjectIsFreedWhicheverWayItGoes)
{
    TPageObjectsList list;
    auto* deleted = static_cast<TPageObject*>(list.Add(TPagePicture::StaticClass()));
    auto* cleared = static_cast<TPageObject*>(list.Add(TUserButton::StaticClass()));
    auto* kept = static_cast<TPageObject*>(list.Add(TPageLABEL::StaticClass()));
    // Two watches on the same object check that both are told. onKept is used below to check that
    // moving a watch drops its earlier object.
    TPageObjectWatch onDeleted, twice, onCleared, onKept;
    std::vector<const TPageObject*> gone;
    for (TPageObjectWatch* w : {&onDeleted, &twice, &onCleared, &onKept})
        w->OnGone = [&gone, w](const TPageObject* object) {
            // Each handler checks that its watch has already let go before it is told.
            EXPECT_EQ(w->Object(), nullptr);   // already let go when told
            gone.push_back(object);
        };
    onDeleted.SetObject(deleted);
    twice.SetObject(deleted);
    onCleared.SetObject(cleared);
    onKept.SetObject(kept);

    // Deleting index 0 frees the first picture, so both watches on it are told, in the order they
    // were set.
    list.Delete(0);
    EXPECT_EQ(gone, (std::vector<const TPageObject*>{deleted, deleted}));
    EXPECT_EQ(onDeleted.Object(), nullptr);
    // The watch on an object still in the list is unaffected.
    EXPECT_EQ(onCleared.Object(), cleared);

    // A watch moved to another object before its first one goes hears nothing of that one.
    onKept.SetObject(cleared);
    onKept.SetObject(kept);
    // Extract takes the label out of the list and reset frees it, so onKept is told. onKept no
    // longer watches the button, so only onCleared is told when Clear frees it.
    list.Extract(kept).reset();
    list.Clear();
    EXPECT_EQ(gone, (std::vector<const TPageObject*>{deleted, deleted, kept, cleared}));
    EXPECT_EQ(onCleared.Object(), nullptr);
}

TEST(PageObjectWatch, AHandlerMayFreeAnotherWatchOfTheSameObject)
{
    auto object = std::make_unique<TPagePicture>();
    auto first = std::make_unique<TPageObjectWatch>();
    auto second = std::make_unique<TPageObjectWatch>();
    int told = 0;
    // The first handler frees the second watch while the object is still being freed.
    first->OnGone = [&](const TPageObject*) {
        ++told;
        second.reset();
    };
    second->OnGone = [&](const TPageObject*) { ++told; };
    first->SetObject(object.get());
    second->SetObject(object.get());
    object.reset();
    // A count of one means the first watch was told and the freed second watch was not told
    // afterwards.
    EXPECT_EQ(told, 1);
}

} // namespace

namespace {

// Encodes the value as four little-endian bytes.
QByteArray Le32(uint32_t value)
{
    QByteArray bytes;
    LE::Append32(bytes, value);
    return bytes;
}

/** A 32-bit bitmap file image of width x height, rows bottom-up (height > 0) or top-down, the
 *  pixel at (x, y) 0xAARRGGBB = y << 16 | x | 0x80000000, written by hand from the layout. */
QByteArray PlainBmp32(int width, int height)
{
    // A negative height marks a top-down image, so the row count is its absolute value.
    const int rows = height < 0 ? -height : height;
    // The file size is the 54-byte header plus 4 bytes a pixel. For 300 x 40 that is 54 + 48000 =
    // 48054.
    QByteArray bmp = Cat({QByteArray("BM"), Le32(54 + 4 * width * rows), Le32(0), Le32(54), Le32(40), Le32(width),
                          Le32(height), Hex("01 00 20 00"), Le32(0), Le32(4 * width * rows), Le32(0), Le32(0), Le32(0),
                          Le32(0)});
    for (int r = 0; r < rows; ++r) {
        // Rows go in file order: top-down files store y = 0 first, bottom-up files store the last
        // row first.
        const int y = height < 0 ? r : rows - 1 - r;
        for (int x = 0; x < width; ++x)
            bmp += Le32(0x80000000u | uint32_t(y) << 16 | uint32_t(x));
    }
    return bmp;
}
} // namespace

TEST_F(SkinPageFileTest, PulledPicturesGoStraightIntoTheirBitmapsRowsInPlace)
{
    // Two pictures, bottom-up and top-down, read from a stream that is pulled (as an inflating
    // project's is): each picture's pixels come in one request, straight into the bitmap.
    TSkinPage page;
    page.Objects().Add(TPagePicture::StaticClass());
    page.Objects().Add(TPagePicture::StaticClass());
    const QByteArray block = Cat({WrittenItems(page.Objects()), PlainBmp32(300, 40), PlainBmp32(200, -30)});
    TRequestsSource source(block);
    // The memory stream takes its bytes from the source in pulls, and the source records the size
    // of each pull.
    TMemoryStream stream(source);
    // BoundTo gives the stream its total length, as a pulled stream does not know where its data
    // ends.
    stream.BoundTo(block.size());
    TSkinPage read;
    read.ReadObjects(stream);
    ASSERT_EQ(read.Objects().Count(), 2);
    const TBitmap32& first = static_cast<const TPagePicture*>(read.Objects().Items(0))->Bitmap;
    const TBitmap32& second = static_cast<const TPagePicture*>(read.Objects().Items(1))->Bitmap;
    ASSERT_EQ(first.Width(), 300);
    ASSERT_EQ(first.Height(), 40);
    ASSERT_EQ(second.Height(), 30);
    for (const auto& [bitmap, x, y] : {std::tuple{&first, 0, 0}, {&first, 299, 0}, {&first, 17, 39}, {&second, 0, 0},
                                       {&second, 199, 29}, {&second, 5, 13}})
        EXPECT_EQ(bitmap->Pixel(x, y), 0x80000000u | uint32_t(y) << 16 | uint32_t(x)) << x << ", " << y;
    // The whole block is consumed and no more.
    EXPECT_EQ(stream.Position(), block.size());
    int straight = 0;
    for (int64_t request : source.Requests)
        straight += request >= 200 * 30 * 4 - 4096;
    EXPECT_EQ(straight, 2) << "each picture's pixels in one pull of about their size";

    // The same bytes from memory read the same.
    TMemoryStream memory(block);
    TSkinPage fromMemory;
    // The same block read from plain memory gives the same pixels as the pulled read.
    fromMemory.ReadObjects(memory);
    EXPECT_EQ(static_cast<const TPagePicture*>(fromMemory.Objects().Items(1))->Bitmap.Pixel(5, 13), second.Pixel(5, 13));
}
