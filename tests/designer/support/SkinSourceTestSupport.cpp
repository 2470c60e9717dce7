/*
 * Fixtures for the skin source tests: a demo skin with one page and one popup holding objects of
 * many page-object kinds, each picture a 3 x 2 opaque fill in a pseudo-random colour. Helpers
 * serialise objects and lists, compare objects by class, data and pixels, list a folder's files
 * and build page-source bytes. The colour generator keeps its state in a static, so the colours
 * depend on how many pictures the same process filled before.
 */
#include "designer/support/SkinSourceTestSupport.h"

#include "common/PixelChecks.h"

#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "imageeditor/APIForImagesReg.h"
#include "platform/core/Streams.h"
#include "platform/core/ValueStream.h"
#include "platform/core/Win1252.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace SkinSourceTest {

void RegisterFormatsOnce()
{
    // The comma expression calls RegisterImageFormats while the static is initialised, which C++
    // does once and thread-safely, so later calls do nothing.
    static const bool registered = (RegisterImageFormats(), true);
    (void)registered;
}

void FillOpaque(TBitmap32& bitmap, int width, int height, uint32_t rgb)
{
    // The top byte is forced to 0xFF: rgb 0x112233 fills every pixel with 0xFF112233. Bits of rgb
    // above 24 have no effect, because that byte is already all ones.
    bitmap.SetSize(width, height, 0xFF000000u | rgb);
}

namespace {
template <typename T>
T* Add(TPageObjectsList& list)
{
    // The static_cast relies on list.Add creating an instance of the class reference passed to it.
    return static_cast<T*>(list.Add(T::StaticClass()));
}

uint32_t NextColour()
{
    static uint32_t seed = 0x102030;
    // A linear congruential step masked to 24 bits; the state persists across calls and tests, so
    // the sequence continues instead of restarting.
    seed = (seed * 1103515245u + 12345u) & 0xFFFFFFu;
    return seed;
}

void Picture(TBitmap32& bitmap) { FillOpaque(bitmap, 3, 2, NextColour()); }
}

void FillDemoSkin(TSkinComponent& skin)
{
    skin.SetTITLE(QStringLiteral("Demo"));
    // The author holds characters outside ASCII, the u-umlaut and the euro sign.
    skin.SetAUTHOR(QStringLiteral("J\u00FCrgen \u20AC"));
    skin.SetCOMMENT(QStringLiteral("A small skin"));
    skin.SetColorForBackground(0x00332211);
    skin.SetColorForHighlight(clRed);

    TSkinPage* page = skin.SkinPagesList().Add();
    page->SetNAME(QStringLiteral("Main"));
    page->SetFILENAME(QStringLiteral("MainPage"));
    page->SetSCREENTYPE(1);
    TPageObjectsList& objects = page->Objects();

    // Each Add appends to the page's list, so the order here is the objects' order on the page.
    auto* background = Add<TPageBackGround>(objects);
    background->SetImageName(QStringLiteral("Back"));
    Picture(background->Bitmap);

    auto* label = Add<TPageLABEL>(objects);
    label->SetX(10);
    label->SetY(20);
    label->SetWidth(60);
    label->SetHeight(16);
    label->SetTextColor(QStringLiteral("00FF00"));
    label->SetAlign(TLabelAlign::taCentered);
    label->SetLabelType(0);
    label->SetTextArgument(QStringLiteral("Hello"));

    auto* button = Add<TUserButton>(objects);
    button->SetX(5);
    button->SetY(200);
    button->SetCommand(1);
    button->SetCommandUID(QStringLiteral("2"));
    button->SetImageName(QStringLiteral("Btn"));
    button->SetPressedName(QStringLiteral("BtnDown"));
    Picture(button->Bitmap);
    Picture(button->PressedBitmap);

    auto* today = Add<TPageTODAY>(objects);
    today->SetHeight(150);
    today->SetHighlightColor(QStringLiteral("0000FF"));
    today->SetHighlightOpacity(50);

    auto* picture = Add<TPagePicture>(objects);
    // A negative X places the picture partly left of the screen.
    picture->SetX(-3);
    picture->SetY(2);
    picture->SetImageName(QStringLiteral("Pic"));
    Picture(picture->Bitmap);

    auto* maskedButton = Add<TUserMaskedButton>(objects);
    maskedButton->SetX(30);
    maskedButton->SetY(210);
    maskedButton->SetCommand(102);
    maskedButton->SetCommandUID(QStringLiteral("1A2B3C4D"));
    maskedButton->SetImageName(QStringLiteral("MBtn"));
    maskedButton->SetMaskedName(QStringLiteral("MBtnMask"));
    maskedButton->SetPressedName(QStringLiteral("MBtnDown"));
    maskedButton->SetMaskedPressedName(QStringLiteral("MBtnDownMask"));
    // Pictures() yields all of the object's bitmaps, so each one gets its own fill however many
    // the kind has.
    for (TBitmap32* bitmap : maskedButton->Pictures())
        Picture(*bitmap);

    auto* lock = Add<TPageLockIcon>(objects);
    lock->SetX(180);
    lock->SetY(5);
    lock->SetImageName(QStringLiteral("Lock"));
    lock->SetMaskedName(QStringLiteral("LockMask"));
    for (TBitmap32* bitmap : lock->Pictures())
        Picture(*bitmap);

    auto* masked = Add<TPageMaskedPicture>(objects);
    masked->SetX(40);
    masked->SetY(50);
    masked->SetImageName(QStringLiteral("MPic"));
    masked->SetMaskedName(QStringLiteral("MPicMask"));
    for (TBitmap32* bitmap : masked->Pictures())
        Picture(*bitmap);

    auto* trash = Add<TPageTrashIcon>(objects);
    trash->SetX(150);
    trash->SetY(5);
    trash->SetImageName(QStringLiteral("Trash"));
    trash->SetMaskedName(QStringLiteral("TrashMask"));
    for (TBitmap32* bitmap : trash->Pictures())
        Picture(*bitmap);

    auto* indicator = Add<TPageTODAYINDICATOR>(objects);
    indicator->SetX(60);
    indicator->SetY(240);
    indicator->SetSelImageName(QStringLiteral("Sel"));
    indicator->SetSelMaskedImageName(QStringLiteral("SelMask"));
    indicator->SetDeSelImageName(QStringLiteral("DeSel"));
    indicator->SetDeSelMaskedImageName(QStringLiteral("DeSelMask"));
    indicator->SetPressedImageName(QStringLiteral("Prs"));
    indicator->SetPressedMaskedImageName(QStringLiteral("PrsMask"));
    indicator->SetTodayIndicatorType(3);
    for (TBitmap32* bitmap : indicator->Pictures())
        Picture(*bitmap);

    TSkinPopUp* popup = skin.SkinPopUpsList().Add();
    popup->SetFILENAME(QStringLiteral("MenuPopUp"));
    popup->SetLeft(20);
    popup->SetTop(60);
    popup->SetWidth(168);
    popup->SetHeight(120);
    popup->SetCLOSE_FOCUSLOST(0);

    auto* popLabel = Add<TPageLABEL>(popup->Objects());
    popLabel->SetX(4);
    popLabel->SetY(4);
    popLabel->SetWidth(100);
    popLabel->SetHeight(14);
    popLabel->SetTextColor(QStringLiteral("FFFFFF"));
    popLabel->SetAlign(TLabelAlign::taRightAligned);
    popLabel->SetIsBold(true);
    popLabel->SetLabelType(0);
    // The text argument contains a semicolon, the same character that starts the sources' comment
    // lines.
    popLabel->SetTextArgument(QStringLiteral("Menu; more"));

    auto* popBack = Add<TPageBackGround>(popup->Objects());
    popBack->SetImageName(QStringLiteral("PopBack"));
    Picture(popBack->Bitmap);

    // The same picture names as the page's button: one bitmap file, the later one remains.
    auto* popButton = Add<TUserButton>(popup->Objects());
    popButton->SetX(10);
    popButton->SetY(30);
    popButton->SetCommand(1);
    popButton->SetCommandUID(QStringLiteral("1"));
    popButton->SetImageName(QStringLiteral("Btn"));
    popButton->SetPressedName(QStringLiteral("BtnDown"));
    Picture(popButton->Bitmap);
    Picture(popButton->PressedBitmap);
}

QByteArray Ansi(const QString& text) { return ToAnsi(text); }

QByteArray ObjectData(const TPageObject& object)
{
    // The object serialises itself with WriteData into a memory stream, and those bytes are
    // returned; ListData does the same for a whole list through WriteItems.
    TMemoryStream stream;
    TWriter writer(stream);
    object.WriteData(writer);
    return stream.Data();
}

QByteArray ListData(const TPageObjectsList& list)
{
    TMemoryStream stream;
    TWriter writer(stream);
    list.WriteItems(writer);
    return stream.Data();
}

bool SameObject(const TPageObject& a, const TPageObject& b)
{
    // Classes are compared by the address of their class reference, so a subclass with equal data
    // counts as different; then the data bytes, then the pictures pairwise in order with
    // SamePixels.
    if (&a.ClassType() != &b.ClassType() || ObjectData(a) != ObjectData(b))
        return false;
    const auto pa = a.ConstPictures();
    const auto pb = b.ConstPictures();
    if (pa.size() != pb.size())
        return false;
    for (size_t i = 0; i < pa.size(); ++i)
        if (!SamePixels(*pa[i], *pb[i]))
            return false;
    return true;
}

QStringList FileTree(const QString& folder)
{
    QStringList files;
    // Only files are listed, recursing into subfolders; the paths are relative to folder and
    // sorted, so the result does not depend on the iteration order.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QByteArray PageSource(const QStringList& lines)
{
    // Only two header lines precede the given lines; each line gets CR LF and the whole text is
    // converted with ToAnsi.
    QString text = QStringLiteral("; This is Zentrel \"Skin Page\" File\r\n; \r\n");
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return ToAnsi(text);
}

} // namespace SkinSourceTest
