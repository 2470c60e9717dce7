/*
 * Tests TPageObjectImagesModel, the editing model behind the picture editors for page objects.
 * Each image editor desc lists one slot per picture field, and colour slots can point at a mask
 * slot. The model copies an object's pictures and names into these slots on Open. The slots are
 * then changed by file loads, dialogs, mask making, zoom and an outside image editor.
 * ApplyToObject writes them back. The fixture gives each test a scratch folder, scripted dialogs
 * and a page object list, and clears the IDE globals before and after each test so that state does
 * not pass from one test to the next.
 */
#include "designer/objecteditors/PageObjectImagesModel.h"

#include "designer/objecteditors/PageObjectEditorForm.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/support/PictureTestSupport.h"
#include "designer/support/TestSkinBuilder.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "imageeditor/APIForImagesReg.h"
#include "imageeditor/xImgDlgRGBALoader.h"
#include "imaging/files/XGR32_Procedures.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/Color32.h"

#include <QFile>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

using DesignerTest::MakeAlphaPicture;
using DesignerTest::WritePictureFile;

namespace {

// The format code handed to WritePictureFile for every .png file these tests write.
constexpr int PngFormat = 4;

/** A page list holding a few objects before the edited one, so that its index shows in the
 *  default names. */
class ImagesModel : public ::testing::Test {
protected:
    // Image formats are registered once for the whole suite, before any test loads or saves a
    // picture file.
    static void SetUpTestSuite() { RegisterImageFormats(); }
    // Globals left by the last test are freed, so default names and the registered editors start
    // fresh.
    void SetUp() override { FreeIDEGlobals(); }
    void TearDown() override { FreeIDEGlobals(); }

    // Pads the list with labels until it holds index objects, then adds a T, so the new object
    // lands at index. For example, AddAt<TUserButton>(2) on an empty list adds two labels first.
    // If the list already holds more than index objects, no padding happens and the object goes at
    // the end.
    template <class T>
    T* AddAt(int index)
    {
        while (Objects.Count() < index)
            Objects.Add(TPageLABEL::StaticClass());
        return static_cast<T*>(Objects.Add(T::StaticClass()));
    }
    // Resolves a bare file name inside the test's scratch folder.
    QString File(const QString& name) const { return Folder.File(name); }

    // A scratch program folder that lasts for the test; File builds paths inside it.
    DesignerTest::TProgramFolderScope Folder;
    TScriptedDialogsGuard Dialogs;
    // The page objects the tests edit. Its index of an object decides the default image names.
    TPageObjectsList Objects;
};

/** Every slot of the desc: view name, caption, mask or not, its mask slot. */
struct TSlotRow {
    const char* View;
    const char* Caption;
    bool Mask;
    // Index of the mask slot that this colour slot's mask goes into, or -1 when the slot has none,
    // as for mask slots themselves.
    int MaskSlot;
    // Name of the colour swatch beside the slot, or "" where there is none.
    const char* Swatch;
};

// Checks a desc's slots against the expected rows in order. The size check is an ASSERT, so a
// count mismatch ends this helper before any indexing.
void ExpectSlots(const TImageEditorDesc& desc, const std::vector<TSlotRow>& rows)
{
    ASSERT_EQ(desc.Slots.size(), rows.size()) << desc.RegisteredName;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].View);
        EXPECT_STREQ(desc.Slots[i].ViewName, rows[i].View);
        EXPECT_STREQ(desc.Slots[i].Caption, rows[i].Caption);
        EXPECT_EQ(desc.Slots[i].Mask, rows[i].Mask);
        EXPECT_EQ(desc.Slots[i].MaskSlot, rows[i].MaskSlot);
        // A null swatch name is compared as "", so that rows without a swatch can be written with
        // an empty string.
        EXPECT_STREQ(desc.Slots[i].SwatchName ? desc.Slots[i].SwatchName : "", rows[i].Swatch);
    }
}

} // namespace

// --- the family -------------------------------------------------------------------------------

TEST_F(ImagesModel, EachEditorShowsTheSlotsOfItsKind)
{
    // A plain picture has one colour slot, with no mask and no swatch.
    ExpectSlots(EditPictureDesc(), {{"ImgRGB", "Normal Image", false, -1, ""}});
    // In masked descs each colour slot sits just before its mask: slot i has MaskSlot i + 1, and
    // mask slots carry -1.
    ExpectSlots(EditMaskedDesc(), {{"ImgRGB", "Normal Image", false, 1, "PanelForMaskColor"},
                                   {"ImgMasked", "Mask Image", true, -1, ""}});
    ExpectSlots(EditButtonDesc(),
                {{"ImgRGB", "Normal Image", false, -1, ""}, {"ImgPressed", "Pressed Image", false, -1, ""}});
    ExpectSlots(EditMaskedButtonDesc(), {{"ImgRGB", "Normal Image", false, 1, "PanelForNormalMaskColor"},
                                         {"MaskedImgRGB", "Normal Masked Image", true, -1, ""},
                                         {"ImgPressed", "Pressed Image", false, 3, "PanelForPressedMaskColor"},
                                         {"MaskedImgPressed", "Pressed Masked Image", true, -1, ""}});
    ExpectSlots(EditMasked3StageObjDesc(), {{"SelImage", "Selected Image", false, 1, "PanelForSelMaskColor"},
                                            {"SelMaskedImage", "Selected Masked Image", true, -1, ""},
                                            {"DeSelImage", "Deselected Image", false, 3, "PanelForDeSelMaskColor"},
                                            {"DeSelMaskedImage", "Deselected Masked Image", true, -1, ""},
                                            {"PressedImage", "Pressed Image", false, 5, "PanelForPressedMaskColor"},
                                            {"PressedMaskedImage", "Pressed Masked Image", true, -1, ""}});

    // The window each desc stands for: registered name, caption and help context.
    struct TWindowRow {
        const TImageEditorDesc& Desc;
        const char* Name;
        const char* Caption;
        int Help;
    };
    const TWindowRow windows[] = {
        {EditPictureDesc(), "EditPicture", "Picture Object Editor", 30110},
        {EditMaskedDesc(), "EditMasked", "Masked Object Editor", 30090},
        {EditButtonDesc(), "EditButton", "Button Object Editor", 30080},
        {EditMaskedButtonDesc(), "EditMaskedButton", "Masked & Pressed Object Editor", 30100},
        {EditMasked3StageObjDesc(), "EditMasked3StageObj", "Masked Object with 3 Stages Editor", 30130},
    };
    for (const TWindowRow& w : windows) {
        EXPECT_STREQ(w.Desc.RegisteredName, w.Name);
        EXPECT_STREQ(w.Desc.Caption, w.Caption);
        EXPECT_EQ(w.Desc.HelpContext, w.Help);
        // The lookup by the lower-cased registered name must return the very desc object, not an
        // equal copy.
        EXPECT_EQ(FindImageEditorDesc(QString::fromLatin1(w.Name).toLower()), &w.Desc);
    }
}

TEST_F(ImagesModel, EachKindOpensWithCopiesOfItsPicturesAndNamesAndAppliesThemBack)
{
    // Every concrete kind with pictures, in its editor: each slot shows the object's own
    // picture and name, and Apply writes each slot's into the right field.
    const std::vector<const TWItemClassRef*> kinds = {
        &TPageBackGround::StaticClass(), &TPagePicture::StaticClass(),     &TPageMaskedPicture::StaticClass(),
        &TPageLockIcon::StaticClass(),   &TPageTrashIcon::StaticClass(),   &TUserButton::StaticClass(),
        &TUserMaskedButton::StaticClass(), &TPageTODAYINDICATOR::StaticClass()};
    // Each kind gets its own object in the shared list, and the trace names the kind a failure
    // came from.
    for (const TWItemClassRef* kind : kinds) {
        SCOPED_TRACE(kind->ClassName().toStdString());
        // Objects.Add returns the base item, so it is cast to the page object type that the descs
        // work on.
        auto* object = static_cast<TPageObject*>(Objects.Add(*kind));
        const TImageEditorDesc* desc = FindImageEditorDesc(PageObjectEditorName(object));
        ASSERT_NE(desc, nullptr);
        // The object's picture count must match the slots of the editor chosen for it by
        // PageObjectEditorName.
        const std::vector<TBitmap32*> pictures = object->Pictures();
        ASSERT_EQ(pictures.size(), desc->Slots.size());
        for (size_t i = 0; i < desc->Slots.size(); ++i) {
            // Slot i's field on the object gets a (3 + i) by 2 picture, so each slot's source
            // differs by size and by its last byte. The accessor returns the object's own bitmap,
            // so this writes straight into the object.
            MakeAlphaPicture(desc->Slots[i].Bitmap(*object), 3 + int(i), 2, uint8_t(40 * i));
            desc->Slots[i].SetName(*object, QStringLiteral("name%1").arg(i));
        }

        // The model is built on a desc and holds no object until Open.
        TPageObjectImagesModel model(*desc);
        ASSERT_TRUE(model.Open(object));
        EXPECT_EQ(model.Object(), object);
        for (int i = 0; i < model.SlotCount(); ++i) {
            EXPECT_TRUE(SamePixels(model.Slot(i).Bitmap, desc->Slots[size_t(i)].Bitmap(*object))) << i;
            EXPECT_EQ(model.Slot(i).Name, QStringLiteral("name%1").arg(i));
        }
        // The slots are copies: the object changes only on Apply.
        for (int i = 0; i < model.SlotCount(); ++i) {
            MakeAlphaPicture(model.Slot(i).Bitmap, 5, 4, uint8_t(100 + i));
            model.Slot(i).Name = QStringLiteral("new%1").arg(i);
        }
        // The object's first picture is still 3 wide after the slot copy became 5 by 4, so the
        // edits stayed in the model.
        EXPECT_EQ(desc->Slots[0].Bitmap(*object).Width(), 3);
        // Apply copies both the picture and the name of each slot into the field chosen by that
        // slot's accessors.
        ASSERT_TRUE(model.ApplyToObject());
        for (int i = 0; i < model.SlotCount(); ++i) {
            EXPECT_TRUE(SamePixels(desc->Slots[size_t(i)].Bitmap(*object), model.Slot(i).Bitmap)) << i;
            EXPECT_EQ(desc->Slots[size_t(i)].Name(*object), QStringLiteral("new%1").arg(i));
        }
    }
}

TEST_F(ImagesModel, AnObjectOfAnotherKindOrNoneOpensNothing)
{
    // The label and the button sit at indexes 0 and 1. Neither is a masked picture, so
    // EditMaskedDesc fits neither.
    auto* label = AddAt<TPageLABEL>(0);
    auto* button = AddAt<TUserButton>(1);
    TPageObjectImagesModel model(EditMaskedDesc());
    // Open fails on null and on any object whose kind is not the desc's kind, and each failure
    // leaves Object() null.
    EXPECT_FALSE(model.Open(nullptr));
    EXPECT_FALSE(model.Open(label));
    EXPECT_FALSE(model.Open(button));   // a button is no masked picture
    EXPECT_EQ(model.Object(), nullptr);
    // With no object open, Apply reports failure.
    EXPECT_FALSE(model.ApplyToObject());
}

// --- loading, saving and names --------------------------------------------------------------

TEST_F(ImagesModel, APngWithAlphaLoadedIntoEverySlotReachesTheObjectOnApply)
{
    // Pairs each desc with a concrete class it can open, so that every slot layout is loaded
    // through files.
    struct TRow {
        const TImageEditorDesc* Desc;
        const TWItemClassRef& Class;
    };
    const TRow rows[] = {{&EditPictureDesc(), TPagePicture::StaticClass()},
                         {&EditMaskedDesc(), TPageMaskedPicture::StaticClass()},
                         {&EditButtonDesc(), TUserButton::StaticClass()},
                         {&EditMaskedButtonDesc(), TUserMaskedButton::StaticClass()},
                         {&EditMasked3StageObjDesc(), TPageTODAYINDICATOR::StaticClass()}};
    for (const TRow& row : rows) {
        const TImageEditorDesc* desc = row.Desc;
        SCOPED_TRACE(desc->RegisteredName);
        auto* object = static_cast<TPageObject*>(Objects.Add(row.Class));
        TPageObjectImagesModel model(*desc);
        ASSERT_TRUE(model.Open(object));
        // Keeps the picture written for each slot, so that what the object holds after Apply can
        // be compared with it.
        std::vector<TBitmap32> written(desc->Slots.size());
        for (int i = 0; i < model.SlotCount(); ++i) {
            MakeAlphaPicture(written[size_t(i)], 7, 5, uint8_t(30 * i + 1));
            const QString file = WritePictureFile(written[size_t(i)], File(QStringLiteral("Logo%1.png").arg(i)), PngFormat);
            // Loading from a file names the slot after the file's base name, without its folder or
            // extension.
            model.LoadFromFile(i, file);
            EXPECT_EQ(model.Slot(i).Name, QStringLiteral("Logo%1").arg(i));
        }
        ASSERT_TRUE(model.ApplyToObject());
        for (int i = 0; i < model.SlotCount(); ++i) {
            TBitmap32 expected;
            expected.Assign(written[size_t(i)]);
            // Mask slots are compared with a grey copy, colour slots with the file's pixels as
            // written.
            if (desc->Slots[size_t(i)].Mask)
                TurnIntoGray(expected);   // a mask slot keeps the grey of what was loaded
            EXPECT_TRUE(SamePixels(desc->Slots[size_t(i)].Bitmap(*object), expected)) << i;
            EXPECT_EQ(desc->Slots[size_t(i)].Name(*object), QStringLiteral("Logo%1").arg(i));
        }
    }
}

TEST_F(ImagesModel, AMaskSlotTurnsWhatItLoadsIntoOpaqueGrey)
{
    auto* masked = AddAt<TPageMaskedPicture>(0);
    TPageObjectImagesModel model(EditMaskedDesc());
    model.Open(masked);
    // A 2 by 1 picture: the first pixel fully transparent, the second half transparent, so that
    // alpha can be seen being dropped.
    TBitmap32 picture(2, 1);
    picture.SetPixel(0, 0, Color32(200, 100, 50, 0));
    picture.SetPixel(1, 0, Color32(10, 250, 90, 128));
    model.LoadFromFile(1, WritePictureFile(picture, File(QStringLiteral("m.png")), PngFormat));
    // (61 R + 174 G + 21 B) >> 8, alpha 255 whatever it was.
    EXPECT_EQ(model.Slot(1).Bitmap.Pixel(0, 0), Gray32((200 * 61 + 100 * 174 + 50 * 21) >> 8));
    EXPECT_EQ(model.Slot(1).Bitmap.Pixel(1, 0), Gray32((10 * 61 + 250 * 174 + 90 * 21) >> 8));
    // The colour slot keeps the picture as it is.
    model.LoadFromFile(0, File(QStringLiteral("m.png")));
    EXPECT_TRUE(SamePixels(model.Slot(0).Bitmap, picture));
}

TEST_F(ImagesModel, TheDialogsNameTheSlotAfterTheFileAndSaveABitmap)
{
    auto* button = AddAt<TUserButton>(2);
    TPageObjectImagesModel model(EditButtonDesc());
    model.Open(button);
    TBitmap32 logo;
    MakeAlphaPicture(logo, 4, 3, 9);
    // The queued name answers the open dialog that LoadClick shows, so slot 0 loads Logo.png and
    // takes the name Logo.
    Dialogs->QueueFileName(WritePictureFile(logo, File(QStringLiteral("Logo.png")), PngFormat));
    model.LoadClick(0);
    EXPECT_EQ(model.Slot(0).Name, QStringLiteral("Logo"));
    EXPECT_TRUE(SamePixels(model.Slot(0).Bitmap, logo));

    // The save dialog's answer names the slot too: saving renames slot 0 from Logo to Button1.
    Dialogs->QueueFileName(File(QStringLiteral("Button1.bmp")));
    model.SaveClick(0);
    EXPECT_EQ(model.Slot(0).Name, QStringLiteral("Button1"));
    QFile saved(File(QStringLiteral("Button1.bmp")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith("BM"));
    TBitmap32 back;
    LoadBitmap32FromFile(&back, saved.fileName());
    // Reading the file back gives the same pixels, alpha included, and the file starts with the
    // BMP signature.
    EXPECT_TRUE(SamePixels(back, logo));   // 32 bits a pixel: the alpha too

    ASSERT_EQ(Dialogs->Calls().size(), 2u);
    EXPECT_EQ(Dialogs->Calls()[0].Kind, QStringLiteral("OpenFileName"));
    EXPECT_EQ(Dialogs->Calls()[0].Text, QStringLiteral("Open Image File"));
    EXPECT_EQ(Dialogs->Calls()[1].Kind, QStringLiteral("SaveFileName"));
    EXPECT_EQ(Dialogs->Calls()[1].Text, QStringLiteral("Save Image File"));
    // Both dialogs are recorded with their kind and title, and the save dialog asks before it
    // overwrites a file.
    EXPECT_TRUE(Dialogs->Calls()[1].Options.OverwritePrompt);

    // Cancelled dialogs change nothing; an empty slot offers nothing to save.
    model.LoadClick(1);
    model.ClearClick(0);
    model.SaveClick(0);
    // Three calls: the open dialog for slot 1 had nothing queued, so it counts but loads nothing.
    // Saving the emptied slot 0 shows no dialog at all. Clearing a slot keeps its name.
    EXPECT_EQ(Dialogs->Calls().size(), 3u);
    EXPECT_EQ(model.Slot(0).Name, QStringLiteral("Button1"));
}

TEST_F(ImagesModel, AFileThatCannotBeReadKeepsThePictureAndStillNamesTheSlot)
{
    auto* picture = AddAt<TPagePicture>(0);
    // The object starts with a 3 by 3 picture named Before, which the slot copies on Open.
    MakeAlphaPicture(picture->Bitmap, 3, 3, 1);
    picture->SetImageName(QStringLiteral("Before"));
    TPageObjectImagesModel model(EditPictureDesc());
    model.Open(picture);
    QFile bad(File(QStringLiteral("Broken.png")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Only the PNG signature is valid, so decoding fails after the header.
    bad.write("\x89PNG\r\n\x1a\n not really");
    bad.close();
    // The read error reaches the caller as Exception. Even so, the slot keeps its old picture and
    // already carries the file's base name.
    EXPECT_THROW(model.LoadFromFile(0, bad.fileName()), Exception);
    EXPECT_TRUE(SamePixels(model.Slot(0).Bitmap, picture->Bitmap));
    EXPECT_EQ(model.Slot(0).Name, QStringLiteral("Broken"));
    // A file that is not there leaves the picture too.
    model.LoadFromFile(0, File(QStringLiteral("Missing.png")));
    // A missing file throws nothing out of LoadFromFile and leaves the slot's picture as it was.
    EXPECT_TRUE(SamePixels(model.Slot(0).Bitmap, picture->Bitmap));
}

TEST_F(ImagesModel, EmptyNamesGetTheirDefaultsOnceEverySlotHoldsAPicture)
{
    struct TRow {
        const TImageEditorDesc& Desc;
        const TWItemClassRef& Class;
        // Expected slot names when the object sits at index 3 of the list. The index shows up in
        // each default, for example Image3 or ImageM3Masked.
        std::vector<const char*> Names;   // with the object at index 3
    };
    const TRow rows[] = {
        {EditPictureDesc(), TPageBackGround::StaticClass(), {"Image3"}},
        {EditMaskedDesc(), TPageTrashIcon::StaticClass(), {"ImageM3", "ImageM3Masked"}},
        {EditButtonDesc(), TUserButton::StaticClass(), {"ImageB3", "ImageB3Pressed"}},
        {EditMaskedButtonDesc(), TUserMaskedButton::StaticClass(),
         {"ImagePM3", "ImagePM3Masked", "ImagePM3Pressed", "ImagePM3PressedMasked"}},
        {EditMasked3StageObjDesc(), TPageTODAYINDICATOR::StaticClass(),
         {"Image3s_3Selected", "Image3s_3SelectedMasked", "Image3s_3DeSelected", "Image3s_3DeSelectedMasked",
          "Image3s_3Pressed", "Image3s_3PressedMasked"}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Desc.RegisteredName);
        // The list is emptied for each row, so that three labels always put the edited object at
        // index 3.
        Objects.Clear();
        for (int i = 0; i < 3; ++i)
            Objects.Add(TPageLABEL::StaticClass());
        auto* object = static_cast<TPageObject*>(Objects.Add(row.Class));
        TPageObjectImagesModel model(row.Desc);
        model.Open(object);
        // One slot empty: no defaults yet, and no "Apply and Exit".
        for (int i = 0; i + 1 < model.SlotCount(); ++i)
            model.Slot(i).Bitmap.SetSize(2, 2, clRed32);
        // UpdateControls is where the default names are given, and only once every slot holds a
        // picture. While one slot is empty, all names stay empty.
        model.UpdateControls();
        EXPECT_FALSE(model.AllSlotsFilled());
        for (int i = 0; i < model.SlotCount(); ++i)
            EXPECT_TRUE(model.Slot(i).Name.isEmpty());
        // Filling the last slot completes the set, so the next UpdateControls fills in every empty
        // name.
        model.Slot(model.SlotCount() - 1).Bitmap.SetSize(2, 2, clRed32);
        model.UpdateControls();
        EXPECT_TRUE(model.AllSlotsFilled());
        for (int i = 0; i < model.SlotCount(); ++i)
            EXPECT_EQ(model.Slot(i).Name, QLatin1String(row.Names[size_t(i)]));
    }
}

TEST_F(ImagesModel, NamesAlreadySetKeepAndTheDefaultsFollowTheImageName)
{
    auto* button = AddAt<TUserMaskedButton>(1);
    TPageObjectImagesModel model(EditMaskedButtonDesc());
    model.Open(button);
    TBitmap32 picture(3, 3);
    picture.Clear(clBlue32);
    const QString file = WritePictureFile(picture, File(QStringLiteral("Knob.png")), PngFormat);
    // The load names only slot 2. Slot 0, the source of the defaults, stays empty until it is set
    // below.
    model.LoadFromFile(2, file);      // the pressed picture: only its own name changes
    EXPECT_EQ(model.Slot(2).Name, QStringLiteral("Knob"));
    EXPECT_TRUE(model.Slot(0).Name.isEmpty());
    for (int i : {0, 1, 3})
        model.Slot(i).Bitmap.SetSize(3, 3, clWhite32);
    model.Slot(0).Name = QStringLiteral("Play");
    // Names that are already set are kept. The empty ones get defaults built from slot 0's name,
    // so slot 3 becomes PlayPressedMasked, not KnobMasked.
    model.UpdateControls();
    EXPECT_EQ(model.Slot(0).Name, QStringLiteral("Play"));
    EXPECT_EQ(model.Slot(1).Name, QStringLiteral("PlayMasked"));
    EXPECT_EQ(model.Slot(2).Name, QStringLiteral("Knob"));
    EXPECT_EQ(model.Slot(3).Name, QStringLiteral("PlayPressedMasked"));
}

TEST_F(ImagesModel, AMaskedPictureWritesItsNamesBackUnchanged)
{
    auto* masked = AddAt<TPageMaskedPicture>(0);
    masked->Bitmap.SetSize(2, 2, clRed32);
    masked->MaskBitmap.SetSize(2, 2, clWhite32);
    masked->SetImageName(QStringLiteral("Star"));
    // A mask name that does not follow the default pattern must come back from Apply unchanged.
    masked->SetMaskedName(QStringLiteral("StarAlpha"));
    TPageObjectImagesModel model(EditMaskedDesc());
    model.Open(masked);
    EXPECT_EQ(model.Slot(0).Name, QStringLiteral("Star"));
    EXPECT_EQ(model.Slot(1).Name, QStringLiteral("StarAlpha"));
    model.ApplyToObject();
    EXPECT_EQ(masked->ImageName(), QStringLiteral("Star"));
    EXPECT_EQ(masked->MaskedName(), QStringLiteral("StarAlpha"));
}

// --- enabled states and zoom ----------------------------------------------------------------

TEST_F(ImagesModel, TheSlotButtonsFollowTheirOwnSlotAndApplyAndExitAllOfThem)
{
    // Copy, Save and Clear of a slot are enabled while it holds a picture (HasPicture), Apply
    // and Exit while every slot does; Save and Clear act on their own slot only. (Copy's work
    // needs the clipboard: the window's tests.)
    auto* stages = AddAt<TPageTODAYINDICATOR>(0);
    TPageObjectImagesModel model(EditMasked3StageObjDesc());
    int changes = 0;
    // Counts change notices, so that the test can tell whether ClearClick reported its change.
    model.OnChanged = [&] { ++changes; };
    model.Open(stages);
    const int slotCount = model.SlotCount();
    ASSERT_EQ(slotCount, 6);
    // A distinct colour for each slot, so that a file saved from the wrong slot, or a slot hit by
    // the wrong button, shows up.
    auto colourOf = [](int slot) { return Color32(uint8_t(40 * slot), uint8_t(200 - 30 * slot), 90); };
    for (int i = 0; i < slotCount; ++i) {
        EXPECT_FALSE(model.HasPicture(i));
        EXPECT_FALSE(model.CanMakeMask(i));
    }
    for (int i = 0; i < slotCount; ++i) {
        EXPECT_FALSE(model.AllSlotsFilled()) << i;
        // Slot i becomes i + 1 pixels wide. HasPicture then holds for slots 0 to i only, and
        // AllSlotsFilled stays false until the sixth slot is filled.
        model.Slot(i).Bitmap.SetSize(i + 1, 1, colourOf(i));
        for (int j = 0; j < slotCount; ++j)
            EXPECT_EQ(model.HasPicture(j), j <= i) << "slot " << j << " after filling " << i;
    }
    EXPECT_TRUE(model.AllSlotsFilled());
    // Slot 2 is a colour slot with a picture and a mask slot of its own, so a mask can be made
    // from it.
    EXPECT_TRUE(model.CanMakeMask(2));
    EXPECT_FALSE(model.CanMakeMask(3));   // a mask slot has no mask of its own

    for (int i : {0, 2, 5}) {
        const QString file = File(QStringLiteral("slot%1.bmp").arg(i));
        // SaveToFile writes without a dialog. Width and first pixel show that the file came from
        // slot i.
        model.SaveToFile(i, file);
        TBitmap32 saved;
        LoadBitmap32FromFile(&saved, file);
        EXPECT_EQ(saved.Width(), i + 1) << i;
        EXPECT_EQ(saved.Pixel(0, 0), colourOf(i)) << i;
    }

    const int before = changes;
    model.ClearClick(2);
    // Clearing reports a change and empties only slot 2. Every other slot keeps its width and
    // colour.
    EXPECT_GT(changes, before);
    EXPECT_EQ(model.Slot(2).Bitmap.Width(), 0);
    for (int j = 0; j < slotCount; ++j) {
        EXPECT_EQ(model.HasPicture(j), j != 2) << j;
        if (j != 2) {
            EXPECT_EQ(model.Slot(j).Bitmap.Width(), j + 1) << j;
            EXPECT_EQ(model.Slot(j).Bitmap.Pixel(0, 0), colourOf(j)) << j;
        }
    }
    EXPECT_FALSE(model.CanMakeMask(2));
    EXPECT_FALSE(model.AllSlotsFilled());
    // The emptied slot has nothing to save: no dialog, no file.
    model.SaveClick(2);
    // With slot 2 empty, SaveClick shows no dialog. The earlier saves went through SaveToFile, so
    // no dialog was recorded at all.
    EXPECT_TRUE(Dialogs->Calls().empty());
    model.SaveToFile(2, File(QStringLiteral("empty.bmp")));
    // SaveToFile on an empty slot writes no file.
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("empty.bmp"))));
}

TEST_F(ImagesModel, PlusEnlargesOnlyItsOwnViewAndResetPutsEveryViewBack)
{
    auto* stages = AddAt<TPageTODAYINDICATOR>(0);
    TPageObjectImagesModel model(EditMasked3StageObjDesc());
    model.Open(stages);
    model.ZoomInClick(3);   // the deselected mask
    // Each zoom-in multiplies only that slot's scale by 1.5: two clicks give 1.5 * 1.5 = 2.25.
    EXPECT_FLOAT_EQ(model.Slot(3).Scale, 1.5f);
    model.ZoomInClick(3);
    EXPECT_FLOAT_EQ(model.Slot(3).Scale, 2.25f);
    model.ZoomOutClick(0);
    // Zooming out divides by 1.5, so slot 0 goes from 1 to about 0.667. The other slots stay at 1.
    EXPECT_FLOAT_EQ(model.Slot(0).Scale, 1.0f / 1.5f);
    for (int i : {1, 2, 4, 5})
        EXPECT_FLOAT_EQ(model.Slot(i).Scale, 1.0f);
    // ResetZoom puts every slot back to scale 1.
    model.ResetZoom();
    for (int i = 0; i < model.SlotCount(); ++i)
        EXPECT_FLOAT_EQ(model.Slot(i).Scale, 1.0f);
    // A new opening starts at scale 1 as well.
    model.ZoomInClick(5);
    // Opening again resets the scale that slot 5 had after its zoom-in.
    model.Open(stages);
    EXPECT_FLOAT_EQ(model.Slot(5).Scale, 1.0f);
}

// --- masks ------------------------------------------------------------------------------------

TEST_F(ImagesModel, ThePickedColourBecomesTransparentWhenTheObjectIsDrawn)
{
    auto* masked = AddAt<TPageMaskedPicture>(0);
    TPageObjectImagesModel model(EditMaskedDesc());
    model.Open(masked);
    // A 3 x 1 picture: magenta backdrop, red, magenta with another alpha.
    const TColor32 magenta = 0xFFFF00FFu;
    TBitmap32& picture = model.Slot(0).Bitmap;
    picture.SetSize(3, 1);
    picture.SetPixel(0, 0, magenta);
    picture.SetPixel(1, 0, clRed32);
    // The third pixel has magenta's colour but an alpha of 0x40, to show that the mask ignores
    // alpha.
    picture.SetPixel(2, 0, SetAlpha(magenta, 0x40));
    EXPECT_TRUE(model.CanMakeMask(0));

    // Clicked on the first pixel: the swatch takes its toolkit colour ($00BBGGRR).
    model.ColorViewClicked(0, TColor(0x00FF00FF));
    EXPECT_EQ(model.Slot(0).MaskColor, TColor(0x00FF00FF));
    const TBitmap32& mask = model.Slot(1).Bitmap;
    ASSERT_EQ(mask.Width(), 3);
    EXPECT_EQ(mask.Pixel(0, 0), clBlack32);
    EXPECT_EQ(mask.Pixel(1, 0), clWhite32);
    EXPECT_EQ(mask.Pixel(2, 0), clBlack32);   // the colour decides, not the alpha

    // Applied and drawn through its mask as the canvas draws it: the picked colour is gone.
    model.ApplyToObject();
    TBitmap32 drawn;
    // Draws the applied picture through its mask, as the canvas would. Black mask pixels come out
    // with alpha 0, white ones with 255.
    MergeColorAndMask(&masked->Bitmap, &drawn, &masked->MaskBitmap);
    EXPECT_EQ(AlphaComponent(drawn.Pixel(0, 0)), 0);
    EXPECT_EQ(AlphaComponent(drawn.Pixel(1, 0)), 255);
    EXPECT_EQ(AlphaComponent(drawn.Pixel(2, 0)), 0);
}

// Every colour slot of every masked kind: the colour picked in it makes the mask of that slot
// only, and the object drawn through its own pair of fields loses just that colour.
TEST_F(ImagesModel, EachMaskedKindMakesEachMaskFromItsOwnPictureAndColour)
{
    // A colour slot and the object's colour and mask fields that its slot and the next one are
    // written to.
    struct TPairOfFields {
        int ColorSlot;
        TBitmap32& (*Color)(TPageObject&);
        TBitmap32& (*Mask)(TPageObject&);
    };
    // A masked desc, a class it opens, and each colour and mask field pair of that class.
    struct TRow {
        const TImageEditorDesc& Desc;
        const TWItemClassRef& Class;
        std::vector<TPairOfFields> Pairs;
    };
    using M = TPageMaskedPicture;
    using B = TUserMaskedButton;
    using S = TPageMaskedPicture3Stages;
// Builds a lambda that casts the object to T and returns its field F by reference. It is undefined
// right after the table.
#define FIELD(T, F) [](TPageObject& o) -> TBitmap32& { return static_cast<T&>(o).F; }
    const TRow rows[] = {
        {EditMaskedDesc(), M::StaticClass(), {{0, FIELD(M, Bitmap), FIELD(M, MaskBitmap)}}},
        {EditMaskedButtonDesc(), B::StaticClass(),
         {{0, FIELD(B, Bitmap), FIELD(B, MaskBitmap)}, {2, FIELD(B, PressedBitmap), FIELD(B, MaskPressedBitmap)}}},
        {EditMasked3StageObjDesc(), TPageTODAYINDICATOR::StaticClass(),
         {{0, FIELD(S, SelBitmap), FIELD(S, SelMaskedBitmap)},
          {2, FIELD(S, DeSelBitmap), FIELD(S, DeSelMaskedBitmap)},
          {4, FIELD(S, PressedBitmap), FIELD(S, PressedMaskedBitmap)}}},
    };
#undef FIELD
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Desc.RegisteredName);
        auto* object = static_cast<TPageObject*>(Objects.Add(row.Class));
        TPageObjectImagesModel model(row.Desc);
        ASSERT_TRUE(model.Open(object));
        // Each colour picture its own size, a backdrop of its own colour, one dot of another;
        // each mask slot starts white, so a mask made into the wrong slot shows.
        for (size_t n = 0; n < row.Pairs.size(); ++n) {
            const int slot = row.Pairs[n].ColorSlot;
            // The backdrop is opaque with 0x40 in byte n: 0xFF000040, 0xFF004000 and 0xFF400000
            // for n = 0, 1 and 2, so each pair has its own colour.
            const TColor32 backdrop = 0xFF000000u | (0x40u << (8 * n)), dot = clWhite32;
            model.Slot(slot).Bitmap.SetSize(3 + int(n), 2, backdrop);
            model.Slot(slot).Bitmap.SetPixel(1, 1, dot);
            // Each mask slot starts as 1 by 1 white. A mask made there shows up as a width of 3 +
            // n, which tells the slots apart.
            model.Slot(slot + 1).Bitmap.SetSize(1, 1, clWhite32);
        }
        for (size_t n = 0; n < row.Pairs.size(); ++n) {
            const int slot = row.Pairs[n].ColorSlot;
            ASSERT_TRUE(model.CanMakeMask(slot));
            // Clicking with the backdrop colour makes that pair's mask. The later mask slots must
            // still be 1 wide, or a click would have touched masks that were not its own.
            model.ColorViewClicked(slot, WinColor(model.Slot(slot).Bitmap.Pixel(0, 0)));
            for (size_t later = n + 1; later < row.Pairs.size(); ++later)
                EXPECT_EQ(model.Slot(row.Pairs[later].ColorSlot + 1).Bitmap.Width(), 1) << "made too early: " << later;
        }
        ASSERT_TRUE(model.ApplyToObject());
        for (size_t n = 0; n < row.Pairs.size(); ++n) {
            SCOPED_TRACE(n);
            TBitmap32& color = row.Pairs[n].Color(*object);
            TBitmap32& mask = row.Pairs[n].Mask(*object);
            // The mask on the object has its own colour picture's width, so it was made from that
            // picture.
            ASSERT_EQ(mask.Width(), 3 + int(n));
            TBitmap32 drawn;
            MergeColorAndMask(&color, &drawn, &mask);
            // The backdrop pixels at (0,0) and (2,0) are transparent when drawn, and the white dot
            // at (1,1) is opaque.
            EXPECT_EQ(AlphaComponent(drawn.Pixel(0, 0)), 0);
            EXPECT_EQ(AlphaComponent(drawn.Pixel(2, 0)), 0);
            EXPECT_EQ(AlphaComponent(drawn.Pixel(1, 1)), 255);
        }
    }
}

TEST_F(ImagesModel, AClickBesideThePictureKeepsTheSwatchAndStillRemakesTheMask)
{
    auto* button = AddAt<TUserMaskedButton>(0);
    TPageObjectImagesModel model(EditMaskedButtonDesc());
    model.Open(button);
    model.Slot(2).Bitmap.SetSize(2, 2, clGreen32);
    // The swatch is set by hand, to see what a click with no colour does with it.
    model.Slot(2).MaskColor = TColor(0x0000FF00);   // lime
    model.Slot(3).Bitmap.SetSize(5, 5, clWhite32);
    // A click outside the picture passes no colour. The swatch keeps lime, and the mask is still
    // made again with it.
    model.ColorViewClicked(2, std::nullopt);
    EXPECT_EQ(model.Slot(2).MaskColor, TColor(0x0000FF00));
    // The new mask takes the picture's 2 by 2 size in place of the 5 by 5 white one, and (1,1)
    // matches the swatch, so it is black.
    ASSERT_EQ(model.Slot(3).Bitmap.Width(), 2);
    EXPECT_EQ(model.Slot(3).Bitmap.Pixel(1, 1), clBlack32);
    // The normal row's mask is not touched.
    EXPECT_EQ(model.Slot(1).Bitmap.Width(), 0);
}

TEST_F(ImagesModel, TheSwatchAsksForAColourAndMakesTheMaskOnOk)
{
    auto* stages = AddAt<TPageTODAYINDICATOR>(0);
    TPageObjectImagesModel model(EditMasked3StageObjDesc());
    model.Open(stages);
    model.Slot(4).Bitmap.SetSize(2, 1, clBlue32);
    model.Slot(4).Bitmap.SetPixel(1, 0, 0xFFFFFF00u);
    model.Slot(4).MaskColor = clRed;
    // No colour is queued, so the colour dialog counts as cancelled: the swatch stays red and mask
    // slot 5 stays empty.
    model.SwatchClicked(4);   // cancelled: nothing
    EXPECT_EQ(model.Slot(4).MaskColor, clRed);
    EXPECT_EQ(model.Slot(5).Bitmap.Width(), 0);
    ASSERT_EQ(Dialogs->Calls().size(), 1u);
    EXPECT_EQ(Dialogs->Calls()[0].Kind, QStringLiteral("PickColor"));

    // Toolkit colour 0x00FF0000 is blue in $00BBGGRR order. On OK it becomes the swatch and mask
    // slot 5 is made from it.
    Dialogs->QueueColor(TColor(0x00FF0000));   // blue
    model.SwatchClicked(4);
    EXPECT_EQ(model.Slot(4).MaskColor, TColor(0x00FF0000));
    ASSERT_EQ(model.Slot(5).Bitmap.Width(), 2);
    // The blue pixel matches and goes black. The other pixel does not match and stays white.
    EXPECT_EQ(model.Slot(5).Bitmap.Pixel(0, 0), clBlack32);
    EXPECT_EQ(model.Slot(5).Bitmap.Pixel(1, 0), clWhite32);
    // "Click to Make Mask Image" alone, and a mask made of an empty colour slot keeps its mask.
    model.Slot(4).MaskColor = TColor(0x0000FFFF);   // yellow
    // MakeMask uses the swatch as it stands. With yellow, the blue pixel no longer matches, so it
    // turns white.
    model.MakeMask(4);
    EXPECT_EQ(model.Slot(5).Bitmap.Pixel(0, 0), clWhite32);
    model.ClearClick(0);
    model.Slot(1).Bitmap.SetSize(1, 1, clWhite32);
    // With colour slot 0 cleared, making its mask leaves mask slot 1 at its 1 by 1 picture.
    model.MakeMask(0);
    EXPECT_EQ(model.Slot(1).Bitmap.Width(), 1);
}

// --- apply and the object's life ----------------------------------------------------------

TEST_F(ImagesModel, AnEmptySlotAppliesTheEmptyPictureRule)
{
    auto* button = AddAt<TUserMaskedButton>(0);
    // Every picture of the button starts as 4 by 4 red, so that the only empty slots are the two
    // cleared below.
    for (TBitmap32* picture : button->Pictures())
        picture->SetSize(4, 4, clRed32);
    TPageObjectImagesModel model(EditMaskedButtonDesc());
    model.Open(button);
    model.ClearClick(0);   // the normal picture
    model.ClearClick(3);   // the pressed mask
    // Apply puts a fallback into the empty slots, so that no picture on the object is left empty.
    ASSERT_TRUE(model.ApplyToObject());
    // 20 x 20 transparent white for a picture, opaque black of its picture's size for a mask.
    EXPECT_EQ(button->Bitmap.Width(), 20);
    // The cleared normal picture becomes 20 by 20, fully transparent white.
    EXPECT_EQ(button->Bitmap.Height(), 20);
    EXPECT_EQ(button->Bitmap.Pixel(7, 7), clTransparentWhite32);
    // The cleared pressed mask becomes opaque black at the 4 by 4 size of its pressed picture.
    EXPECT_EQ(button->MaskPressedBitmap.Width(), 4);
    EXPECT_EQ(button->MaskPressedBitmap.Pixel(3, 3), clBlack32);
    // The normal mask was not cleared, so it keeps its own 4 by 4 picture.
    EXPECT_EQ(button->MaskBitmap.Width(), 4);
    for (const TBitmap32* picture : button->ConstPictures())
        EXPECT_FALSE(picture->Empty());
}

TEST_F(ImagesModel, AnObjectFreedWhileOpenIsLetGoAndNeverWrittenInto)
{
    auto* picture = AddAt<TPagePicture>(0);
    TPageObjectImagesModel model(EditPictureDesc());
    int gone = 0;
    // Inside the callback the model has already dropped its object.
    model.OnObjectGone = [&] {
        ++gone;
        EXPECT_EQ(model.Object(), nullptr);
    };
    model.Open(picture);
    model.Slot(0).Bitmap.SetSize(3, 3, clRed32);
    // Deleting the open object from the list makes the model let it go, with a single notice.
    Objects.Delete(0);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(model.Object(), nullptr);
    // A new object may take the freed one's place in memory: it is not the edited object.
    auto* another = AddAt<TPagePicture>(0);
    another->Bitmap.SetSize(1, 1, clBlue32);
    // Apply fails with the object gone, even though a new object may sit at the old address, and
    // it leaves that object untouched.
    EXPECT_FALSE(model.ApplyToObject());
    EXPECT_EQ(another->Bitmap.Width(), 1);
    EXPECT_EQ(another->Bitmap.Pixel(0, 0), clBlue32);
    // The working copy stays for the window to show until it closes.
    EXPECT_EQ(model.Slot(0).Bitmap.Width(), 3);

    // Reopened on another object, the old one's end is not heard.
    model.Open(another);
    // Index 1 is past the one remaining object, so the third picture is appended after it.
    auto* third = AddAt<TPagePicture>(1);
    model.Open(third);
    Objects.Delete(0);
    // Deleting the earlier object, which is no longer open, fires no notice and leaves the model
    // on third.
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(model.Object(), third);
}

TEST_F(ImagesModel, WithoutApplyTheObjectKeepsItsPictures)
{
    auto* button = AddAt<TUserButton>(0);
    button->Bitmap.SetSize(2, 2, clRed32);
    button->PressedBitmap.SetSize(2, 2, clBlue32);
    button->SetImageName(QStringLiteral("A"));
    TPageObjectImagesModel model(EditButtonDesc());
    model.Open(button);
    model.ClearClick(0);
    model.Slot(1).Bitmap.SetSize(5, 5, clGreen32);
    model.Slot(0).Name = QStringLiteral("B");
    // Reopening drops the cleared slot, the green pressed picture and the new name. None of them
    // reached the object.
    model.Open(button);   // a new opening drops what was not applied
    EXPECT_EQ(button->Bitmap.Pixel(1, 1), clRed32);
    EXPECT_EQ(button->PressedBitmap.Width(), 2);
    EXPECT_EQ(button->ImageName(), QStringLiteral("A"));
    // The reopened slot 1 again matches the object's 2 by 2 pressed picture.
    EXPECT_TRUE(SamePixels(model.Slot(1).Bitmap, button->PressedBitmap));
}

// --- the image editor -------------------------------------------------------------------------

TEST_F(ImagesModel, EditImageWorksOnACopyThatTheSlotTakesBack)
{
    auto* picture = AddAt<TPagePicture>(0);
    TPageObjectImagesModel model(EditPictureDesc());
    model.Open(picture);
    model.Slot(0).Bitmap.SetSize(4, 3, clRed32);
    const TBitmap32* handed = nullptr;
    // Replaces the image editor with a lambda and keeps the one it replaced, which is put back at
    // the end of the test.
    TImageEditorSeam previous = SetImageEditorSeam([&](TBitmap32& bitmap) {
        handed = &bitmap;
        EXPECT_EQ(bitmap.Pixel(0, 0), clRed32);
        bitmap.FillRect(0, 0, 2, 1, clBlue32);
        return TImageEditOutcome::Applied;
    });
    // The editor gets a copy holding the slot's picture. Applied puts the edited copy back into
    // the slot: pixels (0,0) and (1,0) turn blue, and (2,0) stays red.
    model.EditImageClick(0);
    EXPECT_NE(handed, &model.Slot(0).Bitmap);
    EXPECT_EQ(model.Slot(0).Bitmap.Pixel(1, 0), clBlue32);
    EXPECT_EQ(model.Slot(0).Bitmap.Pixel(2, 0), clRed32);
    EXPECT_EQ(picture->Bitmap.Width(), 0);   // reaches the object only on Apply

    // Not available: said, and the slot keeps its picture.
    SetImageEditorSeam([](TBitmap32& bitmap) {
        bitmap.Clear(clGreen32);
        return TImageEditOutcome::NotAvailable;
    });
    // NotAvailable drops the copy's changes: the slot stays blue at (1,0), and a message shows the
    // ImageEditorNotAvailableText.
    model.EditImageClick(0);
    EXPECT_EQ(model.Slot(0).Bitmap.Pixel(1, 0), clBlue32);
    ASSERT_EQ(Dialogs->Calls().size(), 1u);
    EXPECT_EQ(Dialogs->Calls()[0].Text, ImageEditorNotAvailableText);
    SetImageEditorSeam(std::move(previous));
}

TEST_F(ImagesModel, AnImageEditorThatGoesOnWithTheCopyHandsEachApplyToTheSlot)
{
    auto* picture = AddAt<TPagePicture>(0);
    TPageObjectImagesModel model(EditPictureDesc());
    model.Open(picture);
    model.Slot(0).Bitmap.SetSize(4, 3, clRed32);
    TBitmap32Watch handed;
    // Returning Editing leaves the editor open after the call. The watch tracks the copy, so the
    // test can tell when it is freed.
    TImageEditorSeam previous = SetImageEditorSeam([&](TBitmap32& bitmap) {
        handed = TBitmap32Watch(&bitmap);
        return TImageEditOutcome::Editing;
    });
    int changes = 0;
    model.OnChanged = [&] { ++changes; };
    model.EditImageClick(0);
    ASSERT_TRUE(handed) << "the copy lives on after the call";
    EXPECT_NE(handed.get(), &model.Slot(0).Bitmap);
    // The open editor applies, later, as often as the user likes.
    for (const TColor32 color : {clBlue32, clGreen32}) {
        TBitmap32& copy = *handed.get();
        // Clear runs between BeginUpdate and EndUpdate, and the counter is reset after that, so
        // only the explicit Changed() below is counted.
        copy.BeginUpdate();
        copy.Clear(color);
        copy.EndUpdate();
        changes = 0;
        // Each Changed() on the copy copies it into slot 0 and fires OnChanged exactly once.
        copy.Changed();
        EXPECT_EQ(model.Slot(0).Bitmap.Pixel(3, 2), color);
        EXPECT_EQ(changes, 1);
    }
    EXPECT_EQ(picture->Bitmap.Width(), 0);   // the object only on Apply

    // Another Edit Image, or another opening, lets go of it: the editor's Apply finds it gone.
    TBitmap32Watch first = handed;
    // A second Edit Image frees the first copy and hands the editor a new one.
    model.EditImageClick(0);
    EXPECT_FALSE(first);
    ASSERT_TRUE(handed);
    // Opening again frees the copy that is still live, so a later Apply in the editor finds
    // nothing to write to.
    model.Open(picture);
    EXPECT_FALSE(handed);
    SetImageEditorSeam(std::move(previous));
}

TEST_F(ImagesModel, TheDefaultImageEditorIsTheRegisteredWindowAndNoneIsNotAvailable)
{
    // With the seam cleared, EditInImageEditor falls back to the default path, which here reports
    // NotAvailable.
    SetImageEditorSeam(nullptr);
    TBitmap32 bitmap(2, 2);
    EXPECT_EQ(EditInImageEditor(bitmap), TImageEditOutcome::NotAvailable);
}

TEST_F(ImagesModel, ApplyMarksThePageOfTheObjectChanged)
{
    TSkinComponent skin;
    TSkinPage* page = DesignerTest::AddPage(skin, QStringLiteral("Start"));
    TPagePicture* picture = DesignerTest::AddPicture(*page, 0, 0, 4, 4, clRed32);
    // The page is marked unchanged after the picture is added, so that only the Apply can set the
    // flag.
    page->SetHasChange(false);
    TPageObjectImagesModel model(EditPictureDesc());
    model.Open(picture);
    model.ClearClick(0);
    EXPECT_FALSE(skin.HasChange());   // nothing reached the page yet
    model.ApplyToObject();
    // Apply marks the page that owns the picture as changed, and the skin reports the change too.
    EXPECT_TRUE(page->HasChange());
    EXPECT_TRUE(skin.HasChange());
}
