/*
 * Checks the page object kinds: their defaults, the setters that normalise the font, label type
 * and indicator type, Assign between kinds, the byte order in which each kind streams its fields,
 * and the class answers and registry records that decide where each kind may go. WrittenData and
 * ReadBack stream the data of one item on its own, and ReadBack also requires the read to consume
 * every byte. The last test fills empty images with defaults, so no picture of an object is left
 * empty.
 */
#include "document/XSkinPageObjects.h"

#include "platform/core/Streams.h"
#include "platform/core/ValueStream.h"
#include "document/support/DocumentTestSupport.h"

#include <gtest/gtest.h>

using namespace DocumentTest;

namespace {

// Writes one object's data without a list's count or class tag, so the bytes start with Base.
QByteArray WrittenData(const TWCollectionItem& item)
{
    TMemoryStream stream;
    TWriter writer(stream);
    item.WriteData(writer);
    return stream.Data();
}

template <typename T>
std::unique_ptr<T> ReadBack(const QByteArray& bytes)
{
    auto item = std::make_unique<T>();
    TMemoryStream stream(bytes);
    TReader reader(stream);
    item->ReadData(reader);
    // Every byte must be consumed, so a field left unread or read twice shows up here.
    EXPECT_EQ(stream.Remaining(), 0);
    return item;
}

QStringList PropertyNames(const TClassRef& cls)
{
    QStringList names;
    for (const TPropInfo* p : cls.Properties())
        names << p->Name + QLatin1Char(':') + p->TypeName;
    return names;
}

// The data every object starts with: version 0, the empty name.
const QByteArray Base = Hex("02 00 06 00");

TEST(PageObjects, NewLabelDefaults)
{
    TPageLABEL label;
    EXPECT_EQ(label.X(), 0);
    EXPECT_EQ(label.Y(), 0);
    EXPECT_EQ(label.Width(), 30);
    EXPECT_EQ(label.Height(), 20);
    EXPECT_EQ(label.FontName(), QStringLiteral("SwissA"));
    EXPECT_EQ(label.FontSize(), 10);
    EXPECT_EQ(label.TextColor(), QStringLiteral("000000"));
    EXPECT_EQ(label.Align(), TLabelAlign::taLeftAligned);
    EXPECT_FALSE(label.IsBold());
    EXPECT_EQ(label.LabelType(), 1);
    EXPECT_TRUE(label.TextArgument().isEmpty());

    TPageTODAY today;
    EXPECT_EQ(today.X(), 0);
    // TODAY starts at Y 28 with a size of 208 × 240, the values that show up again in its streamed
    // bytes below.
    EXPECT_EQ(today.Y(), 28);
    EXPECT_EQ(today.Width(), 208);
    EXPECT_EQ(today.Height(), 240);
    EXPECT_EQ(today.SelectedTextColor(), QStringLiteral("FFFFFF"));
}

TEST(PageObjects, LabelFontNameSetter)
{
    TPageLABEL label;
    label.SetFontName(QStringLiteral("Digital"));
    EXPECT_EQ(label.FontName(), QStringLiteral("Digital"));
    // Choosing the font Digital also sets the size to 35.
    EXPECT_EQ(label.FontSize(), 35);

    TPageLABEL other;
    other.SetFontName(QStringLiteral("Helvetica"));
    other.SetFontName(QString());
    // An empty font name falls back to SwissA.
    EXPECT_EQ(other.FontName(), QStringLiteral("SwissA"));
    other.SetFontName(QStringLiteral("swissa"));
    EXPECT_EQ(other.FontName(), QStringLiteral("swissa")) << "kept as written";
    // Only the exact name Digital changes the size: after Helvetica and swissa it is still the
    // default 10.
    EXPECT_EQ(other.FontSize(), 10);
}

TEST(PageObjects, LabelTypeSetter)
{
    struct Case {
        int Before;
        int Set;
        int After;
        bool ArgumentKept;
    };
    // Each row sets a type, then an argument, then a new type. In both rows that set 9 it is
    // refused and the type stays. The argument survives 0 to 6, 0 to 9 and 6 to 0, but not 0 to 3
    // or the refused 1 to 9.
    const Case cases[] = {
        {0, 3, 3, false}, {0, 6, 6, true}, {1, 9, 1, false}, {0, 9, 0, true}, {6, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Before) + "->" + std::to_string(c.Set));
        TPageLABEL label;
        label.SetLabelType(c.Before);
        label.SetTextArgument(QStringLiteral("arg"));
        label.SetLabelType(c.Set);
        EXPECT_EQ(label.LabelType(), c.After);
        EXPECT_EQ(label.TextArgument().isEmpty(), !c.ArgumentKept);
    }
}

TEST(PageObjects, TodayIndicatorType)
{
    TPageTODAYINDICATOR indicator;
    indicator.SetTodayIndicatorType(0);
    indicator.SetTodayIndicatorType(7);
    // After 0 and then 7 the type reads 1, while 6 is accepted as given.
    EXPECT_EQ(indicator.TodayIndicatorType(), 1);
    indicator.SetTodayIndicatorType(6);
    EXPECT_EQ(indicator.TodayIndicatorType(), 6);
    EXPECT_EQ(indicator.GetTypeDescription(), QStringLiteral("Show Messages at TODAY object"));
    EXPECT_EQ(TPageTODAYINDICATOR::TypeDescription(5), QStringLiteral("Show Tasksat TODAY object"));
    // 0 has no description, so the text is empty.
    EXPECT_EQ(TPageTODAYINDICATOR::TypeDescription(0), QString());
}

TEST(PageObjects, AssignCopiesOnlyTheSharedParts)
{
    TPageTODAY today;
    today.SetWidth(100);
    today.SetHeight(50);
    TPageTODAY todayCopy;
    todayCopy.Assign(&today);
    EXPECT_EQ(todayCopy.Width(), 100);
    EXPECT_EQ(todayCopy.Height(), 50);

    TPagePicture picture;
    picture.SetX(5);
    picture.SetName(QStringLiteral("p"));
    picture.SetImageName(QStringLiteral("img"));
    FillPattern(picture.Bitmap, 3, 2, 1);
    TPageMaskedPicture masked;
    FillPattern(masked.MaskBitmap, 1, 1, 2);
    masked.SetMaskedName(QStringLiteral("mask"));
    // A masked picture takes a plain picture's position, name, image name and pixels. Its own mask
    // name and its 1 × 1 mask stay, since the source has no mask.
    masked.Assign(&picture);
    EXPECT_EQ(masked.X(), 5);
    EXPECT_EQ(masked.Name(), QStringLiteral("p"));
    EXPECT_EQ(masked.ImageName(), QStringLiteral("img"));
    EXPECT_TRUE(SamePixels(masked.Bitmap, picture.Bitmap));
    EXPECT_EQ(masked.MaskedName(), QStringLiteral("mask"));
    EXPECT_EQ(masked.MaskBitmap.Width(), 1);

    TPageLABEL source;
    source.SetFontName(QStringLiteral("Calc"));
    source.SetFontSize(18);
    source.SetLabelType(6);
    source.SetTextArgument(QStringLiteral("%N %2 %3"));
    TPageLABEL label;
    // Between two labels every label field is copied, the argument included.
    label.Assign(&source);
    EXPECT_EQ(label.FontName(), QStringLiteral("Calc"));
    EXPECT_EQ(label.FontSize(), 18);
    EXPECT_EQ(label.LabelType(), 6);
    EXPECT_EQ(label.TextArgument(), QStringLiteral("%N %2 %3"));
}

TEST(PageObjects, FieldOrderOfEveryKind)
{
    TPageLABEL label;
    label.SetX(3);
    label.SetY(200);
    label.SetAlign(TLabelAlign::taCentered);
    label.SetIsBold(true);
    // X 3 fits in one byte as 02 03, while Y 200 needs two, 03 C8 00. The width 30 and height 20
    // follow as 02 1E and 02 14, then the font, the size 10, the colour, the align, the bold flag,
    // the type 1 and the empty argument.
    EXPECT_EQ(WrittenData(label), Cat({Base, Hex("02 03 03 C8 00 02 1E 02 14"), ShortText("SwissA"), Hex("02 0A"),
                                       ShortText("000000"), Hex("02 02 09 02 01"), ShortText("")}));

    TPageTODAY today;
    // The defaults traced: Y 28 as 02 1C, width 208 as 03 D0 00 and height 240 as 03 F0 00, then
    // three colour texts.
    EXPECT_EQ(WrittenData(today), Cat({Base, Hex("02 00 02 1C 03 D0 00 03 F0 00 02 46"), ShortText("000000"),
                                       ShortText("FFFFFF"), ShortText("000000")}));

    TPageBackGround background;
    background.SetImageName(QStringLiteral("bg"));
    // Picture kinds write the position and then their image names.
    EXPECT_EQ(WrittenData(background), Cat({Base, Hex("02 00 02 00"), ShortText("bg")}));

    TPageTrashIcon trash;
    trash.SetImageName(QStringLiteral("t"));
    trash.SetMaskedName(QStringLiteral("tm"));
    EXPECT_EQ(WrittenData(trash), Cat({Base, Hex("02 00 02 00"), ShortText("t"), ShortText("tm")}));

    TUserButton button;
    button.SetImageName(QStringLiteral("i"));
    button.SetPressedName(QStringLiteral("p"));
    button.SetCommand(101);
    button.SetCommandUID(QStringLiteral("2"));
    // Button fields follow the images: the command 101 as 02 65, then its UID text.
    EXPECT_EQ(WrittenData(button),
              Cat({Base, Hex("02 00 02 00"), ShortText("i"), ShortText("p"), Hex("02 65"), ShortText("2")}));

    // 0, Name, X, Y, ImageName, PressedName, Command, CommandUID, MaskedName, MaskedPressedName.
    TUserMaskedButton masked;
    masked.SetName(QStringLiteral("n"));
    masked.SetX(-1);
    masked.SetY(1000);
    masked.SetImageName(QStringLiteral("i"));
    masked.SetPressedName(QStringLiteral("p"));
    masked.SetCommand(102);
    masked.SetCommandUID(QStringLiteral("101F52EB"));
    masked.SetMaskedName(QStringLiteral("m"));
    masked.SetMaskedPressedName(QStringLiteral("mp"));
    // The name n takes the place of the empty name in Base. X -1 takes one byte, 02 FF, and Y 1000
    // takes two, 03 E8 03, low byte first.
    const QByteArray maskedBytes = Cat({Hex("02 00"), ShortText("n"), Hex("02 FF 03 E8 03"), ShortText("i"),
                                        ShortText("p"), Hex("02 66"), ShortText("101F52EB"), ShortText("m"),
                                        ShortText("mp")});
    EXPECT_EQ(WrittenData(masked), maskedBytes);
    // Reading the same bytes back restores the fields, checked here for those with unusual values.
    auto back = ReadBack<TUserMaskedButton>(maskedBytes);
    EXPECT_EQ(back->Name(), QStringLiteral("n"));
    EXPECT_EQ(back->X(), -1);
    EXPECT_EQ(back->Y(), 1000);
    EXPECT_EQ(back->Command(), 102);
    EXPECT_EQ(back->CommandUID(), QStringLiteral("101F52EB"));
    EXPECT_EQ(back->MaskedPressedName(), QStringLiteral("mp"));

    TPageTODAYINDICATOR indicator;
    indicator.SetSelImageName(QStringLiteral("1"));
    indicator.SetSelMaskedImageName(QStringLiteral("2"));
    indicator.SetDeSelImageName(QStringLiteral("3"));
    indicator.SetDeSelMaskedImageName(QStringLiteral("4"));
    indicator.SetPressedImageName(QStringLiteral("5"));
    indicator.SetPressedMaskedImageName(QStringLiteral("6"));
    indicator.SetTodayIndicatorType(4);
    // The six image names come in selected, deselected and pressed pairs, followed by the type 4.
    EXPECT_EQ(WrittenData(indicator), Cat({Base, Hex("02 00 02 00"), ShortText("1"), ShortText("2"), ShortText("3"),
                                           ShortText("4"), ShortText("5"), ShortText("6"), Hex("02 04")}));
}

TEST(PageObjects, ReadingKeepsUnlistedLabelValuesAndAcceptsAnyAlignValue)
{
    // The font Wingdings and the type 12 are kept as read. Align arrives as the text 1 instead of
    // the written integer, yet still reads as taRightAligned.
    const QByteArray bytes = Cat({Base, Hex("02 00 02 00 02 1E 02 14"), ShortText("Wingdings"), Hex("02 0B"),
                                  ShortText("FF0000"), ShortText("1"), Hex("08 02 0C"), ShortText("x")});
    auto label = ReadBack<TPageLABEL>(bytes);
    EXPECT_EQ(label->FontName(), QStringLiteral("Wingdings"));
    EXPECT_EQ(label->FontSize(), 11);
    EXPECT_EQ(label->Align(), TLabelAlign::taRightAligned);
    EXPECT_EQ(label->LabelType(), 12);
    EXPECT_EQ(label->TextArgument(), QStringLiteral("x"));

    // The indicator's type passes its setter.
    auto indicator = ReadBack<TPageTODAYINDICATOR>(Cat({Base, Hex("02 00 02 00"), ShortText(""), ShortText(""),
                                                        ShortText(""), ShortText(""), ShortText(""), ShortText(""),
                                                        Hex("02 09")}));
    // Unlike the label's type, the indicator's 9 goes through its setter and becomes 1.
    EXPECT_EQ(indicator->TodayIndicatorType(), 1);
}

TEST(PageObjects, ClassAnswers)
{
    struct Case {
        const TWItemClassRef& Class;
        const char* Description;
        const char* Hint;
        bool Single;
    };
    // Among these kinds only Background, Lock Icon, Trash Icon and TODAY are single-instance; the
    // others may appear many times on a page.
    const Case cases[] = {
        {TPageObject::StaticClass(), "Skin Page Object", "", false},
        {TPageLABEL::StaticClass(), "Skin Page Object", "", false},
        {TPagePicture::StaticClass(), "Skin Page Object", "", false},
        {TPageBackGround::StaticClass(), "Background Page Object", "The page Background Image", true},
        {TPageLockIcon::StaticClass(), "Skin Page Object", "", true},
        {TPageTrashIcon::StaticClass(), "Skin Page Object", "", true},
        {TPageTODAY::StaticClass(), "TODAY Page Object", "Display TODAY list", true},
        {TUserMaskedButton::StaticClass(), "Skin Page Object", "", false},
        {TPageMaskedPicture3Stages::StaticClass(), "Masked Picture with 3 Stages Page Object",
         "Masked Picture with 3 Stages", false},
        {TPageTODAYINDICATOR::StaticClass(), "TODAY Indicator Page Object", "TODAY Indicator", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Class.ClassName().toStdString());
        EXPECT_EQ(c.Class.Description(), QLatin1String(c.Description));
        EXPECT_EQ(c.Class.Hint(), QLatin1String(c.Hint));
        EXPECT_EQ(c.Class.SingleInstance(), c.Single);
    }
}

TEST(PageObjects, RegisteredKinds)
{
    // Registers every page object kind; the table below must follow the registry's order for the
    // kinds derived from TPageObject.
    RegisterPageObjectClasses();
    struct Case {
        const char* Class;
        const char* DisplayName;
        int ImageIndex;
        bool InPages;
        bool InPopups;
    };
    const Case cases[] = {
        {"TPageBackGround", "Background", 1, true, true},
        {"TPageLockIcon", "Lock Icon", 6, true, false},
        {"TPageTrashIcon", "Trash Icon", 7, true, false},
        {"TPageTODAY", "TODAY", 9, true, false},
        {"TPageTODAYINDICATOR", "TODAY Indicator", 10, true, false},
        {"TPageLABEL", "Label", 8, true, true},
        {"TPagePicture", "Picture", 2, true, true},
        {"TPageMaskedPicture", "Picture Masked", 3, true, true},
        {"TUserButton", "Button", 4, true, true},
        {"TUserMaskedButton", "Button Masked", 5, true, true},
    };
    // The count must equal the table's, so any further registered kind derived from TPageObject
    // fails here until the table lists it.
    const std::vector<const TWItemClassRef*> kinds = GetWItemClasses(&TPageObject::StaticClass());
    ASSERT_EQ(kinds.size(), std::size(cases));
    for (size_t i = 0; i < kinds.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Class);
        EXPECT_EQ(kinds[i]->ClassName(), QLatin1String(c.Class));
        TWPageObjectRec rec;
        GetWItemClassInfo(QLatin1String(c.Class), rec);
        EXPECT_EQ(rec.DisplayName, QLatin1String(c.DisplayName));
        EXPECT_TRUE(rec.MenuGroup.isEmpty());
        EXPECT_TRUE(rec.MenuSubGroup.isEmpty());
        EXPECT_EQ(rec.ImageIndex, c.ImageIndex);
        EXPECT_EQ(rec.InPages, c.InPages);
        EXPECT_EQ(rec.InPopups, c.InPopups);
        // Each registered kind can be built from its class reference.
        EXPECT_NE(kinds[i]->NewInstance(), nullptr);
    }
    // These base kinds exist as classes but are not registered, so no lookup by name finds them.
    for (const char* base : {"TPageObject", "TPageCustomButton", "TPageMaskedCustomButton", "TPageMaskedPicture3Stages"})
        EXPECT_EQ(FindWItemClass(QLatin1String(base)), nullptr) << base;
}

TEST(PageObjects, PublishedPropertiesInOrder)
{
    // A label lists only its own fields, not X, Y or the size.
    EXPECT_EQ(PropertyNames(TPageLABEL::StaticClass()),
              QStringList({"FontName:string", "FontSize:Integer", "TextColor:string", "Align:TLabelAlign",
                           "IsBold:Boolean", "LabelType:Integer", "TextArgument:string"}));
    EXPECT_EQ(PropertyNames(TPageTODAY::StaticClass()),
              QStringList({"HighlightOpacity:Integer", "TextColor:string", "SelectedTextColor:string",
                           "HighlightColor:string"}));
    EXPECT_EQ(PropertyNames(TPageTrashIcon::StaticClass()), QStringList({"ImageName:string", "MaskedName:string"}));
    EXPECT_EQ(PropertyNames(TPageCustomButton::StaticClass()), QStringList({"ImageName:string", "PressedName:string"}));
    // For the masked button, Command and CommandUID come last here, even though they are streamed
    // before the mask names.
    EXPECT_EQ(PropertyNames(TUserMaskedButton::StaticClass()),
              QStringList({"ImageName:string", "PressedName:string", "MaskedName:string", "MaskedPressedName:string",
                           "Command:Integer", "CommandUID:string"}));
    EXPECT_EQ(PropertyNames(TPageTODAYINDICATOR::StaticClass()),
              QStringList({"SelImageName:string", "SelMaskedImageName:string", "DeSelImageName:string",
                           "DeSelMaskedImageName:string", "PressedImageName:string", "PressedMaskedImageName:string",
                           "TodayIndicatorType:Integer"}));
}

TEST(PageObjects, PublishedSettersNormalise)
{
    TPageLABEL label;
    const TPropInfo* font = TPageLABEL::StaticClass().FindProperty(QStringLiteral("FontName"));
    ASSERT_NE(font, nullptr);
    // Setting through the property runs the same setter, so Digital again brings the size 35.
    font->Set(label, QStringLiteral("Digital"));
    EXPECT_EQ(label.FontSize(), 35);
    const TPropInfo* align = TPageLABEL::StaticClass().FindProperty(QStringLiteral("Align"));
    // Align travels as an integer: 2 maps to taCentered and back, and EnumNames gives its name.
    align->Set(label, 2);
    EXPECT_EQ(label.Align(), TLabelAlign::taCentered);
    EXPECT_EQ(align->Get(label).toInt(), 2);
    EXPECT_EQ(align->EnumNames.value(2), QStringLiteral("taCentered"));

    TPageTODAYINDICATOR indicator;
    // The indicator's property setter also turns 9 into 1.
    TPageTODAYINDICATOR::StaticClass().FindProperty(QStringLiteral("TodayIndicatorType"))->Set(indicator, 9);
    EXPECT_EQ(indicator.TodayIndicatorType(), 1);
}

TEST(PageObjects, EmptyImagesGetTheirDefaultsAndNoImageStaysEmpty)
{
    // Every kind: afterwards no image of the picture block is empty.
    for (const TWItemClassRef* cls : {&TPageBackGround::StaticClass(), &TPageLockIcon::StaticClass(),
                                      &TPageTrashIcon::StaticClass(), &TPageTODAY::StaticClass(),
                                      &TPageTODAYINDICATOR::StaticClass(), &TPageLABEL::StaticClass(),
                                      &TPagePicture::StaticClass(), &TPageMaskedPicture::StaticClass(),
                                      &TUserButton::StaticClass(), &TUserMaskedButton::StaticClass()}) {
        SCOPED_TRACE(cls->ClassName().toStdString());
        const std::unique_ptr<TPersistent> made = cls->NewInstance();
        // Each kind made by the registry is a TPageObject, so its picture block can be reached
        // through Pictures().
        auto& object = static_cast<TPageObject&>(*made);
        GivePictureDefaults(object);
        for (const TBitmap32* image : object.Pictures())
            EXPECT_FALSE(image->Empty());
    }

    // A mask takes its own image's size; images that hold pixels are left alone.
    TUserMaskedButton button;
    // Only the pressed image and the main mask hold pixels before the call.
    button.PressedBitmap.SetSize(5, 7, 0xFF102030u);
    button.MaskBitmap.SetSize(3, 3, Gray32(128));
    GivePictureDefaults(button);
    // The empty main image becomes 20 × 20, filled with the value read at its corner.
    EXPECT_EQ(button.Bitmap.Width(), 20);
    EXPECT_EQ(button.Bitmap.Height(), 20);
    EXPECT_EQ(button.Bitmap.Pixel(19, 19), 0x00FFFFFFu);
    // The 3 × 3 mask that held pixels is kept as it was, not resized to the new 20 × 20 image.
    EXPECT_EQ(button.MaskBitmap.Width(), 3);
    EXPECT_EQ(button.MaskBitmap.Pixel(0, 0), Gray32(128));
    EXPECT_EQ(button.PressedBitmap.Width(), 5);
    EXPECT_EQ(button.PressedBitmap.Pixel(4, 6), 0xFF102030u);
    // The empty pressed mask takes the 5 × 7 size of the pressed image and is filled with
    // 0xFF000000.
    EXPECT_EQ(button.MaskPressedBitmap.Width(), 5);
    EXPECT_EQ(button.MaskPressedBitmap.Height(), 7);
    EXPECT_EQ(button.MaskPressedBitmap.Pixel(4, 6), 0xFF000000u);

    TPageTODAYINDICATOR indicator;
    indicator.DeSelBitmap.SetSize(8, 4, clWhite32);
    GivePictureDefaults(indicator);
    // The indicator follows the same rule: the deselected mask takes the 8 × 4 size of its image,
    // while the selected pair, both empty, gets the 20 × 20 default.
    EXPECT_EQ(indicator.DeSelMaskedBitmap.Width(), 8);
    EXPECT_EQ(indicator.DeSelMaskedBitmap.Height(), 4);
    EXPECT_EQ(indicator.SelMaskedBitmap.Width(), 20);
    EXPECT_EQ(indicator.PressedMaskedBitmap.Pixel(0, 0), 0xFF000000u);
}

} // namespace
