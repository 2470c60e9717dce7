/*
 * Tests the skin module that the designer shares: its packed store of sixteen bitmaps, the two
 * Today preview bitmaps drawn from that store, the global pointer that SkinModule() returns while
 * a module lives, the options and filters of its file dialogs, and its image lists. Each test
 * builds its own TSkinModule and destroys it at the end of the test. The module registers itself
 * as the shared one when constructed and clears that registration when destroyed. The lifetime
 * test depends on this, because it expects no module to be alive when it starts.
 */
#include "designer/app/ProgramModule.h"

#include "platform/core/Exceptions.h"
#include "platform/widgets/QtDialogProvider.h"

#include <gtest/gtest.h>

namespace {

TEST(SkinModule, StoreHoldsTheSixteenPicturesInIndexOrderUncompressedAtTheirSizes)
{
    // Holds the expected name and pixel size of each store item in store index order. The array
    // length must equal ImageStoreIndex::Count, so the index constants and the store stay in step.
    const struct {
        const char* Name;
        int Width, Height;
    } expected[] = {
        {"TodayUp.bmp", 208, 71}, {"TodayDown.bmp", 208, 94}, {"Z208ScreenUp.bmp", 208, 25},
        {"Z208ScreenDown.bmp", 208, 19}, {"MenuZn4xx.bmp", 208, 320}, {"MenuZn4xxMasked.bmp", 208, 320},
        {"MenuMainForTester.bmp", 150, 249}, {"MenuMainForTester_Masked.bmp", 150, 249},
        {"MenuFor_Tasks.bmp", 180, 249}, {"MenuFor_Tasks_Masked.bmp", 180, 249},
        {"MenuFor_Uni.bmp", 144, 153}, {"MenuFor_Uni_Masked.bmp", 144, 153},
        {"MenuFor_New.bmp", 151, 185}, {"MenuFor_New_Masked.bmp", 151, 185},
        {"MenuFor_Favourites.bmp", 172, 134}, {"MenuFor_Favourites_Masked.bmp", 172, 134},
    };
    TSkinModule module;
    ASSERT_EQ(module.ImageStore.Items().Count(), 16);
    // Ties the enum to this table. A picture added to the store without an index constant, or the
    // reverse, fails here.
    ASSERT_EQ(int(std::size(expected)), ImageStoreIndex::Count);
    for (int i = 0; i < 16; ++i) {
        // Names the picture being checked in every failure message from this iteration.
        SCOPED_TRACE(expected[i].Name);
        const TPackedItem& item = module.ImageStore.Items().Items(i);
        EXPECT_EQ(item.Name(), QLatin1String(expected[i].Name));
        EXPECT_EQ(item.StoreMode(), TStoreMode::smStore);
        // uncompressed: the stored bytes are the bitmap file itself
        EXPECT_TRUE(item.StoredBytes().startsWith("BM"));
        TBitmap32 bitmap;
        // Decodes item i into a 32-bit bitmap. The size check shows that the stored bytes form a
        // readable bitmap, not just data with a BM prefix.
        module.LoadStoreBitmap(i, bitmap);
        EXPECT_EQ(bitmap.Width(), expected[i].Width);
        EXPECT_EQ(bitmap.Height(), expected[i].Height);
    }
}

TEST(SkinModule, MasksAreGreyAndKeepTheMenuBodiesOpenForTheSkinColours)
{
    TSkinModule module;
    TBitmap32 mask;
    module.LoadStoreBitmap(ImageStoreIndex::MenuMainForTesterMasked, mask);
    // the body at a text position is transparent (black), the left frame column opaque (white)
    EXPECT_EQ(mask.Pixel(100, 10) & 0x00FFFFFF, 0x000000u);
    EXPECT_EQ(mask.Pixel(0, 100) & 0x00FFFFFF, 0xFFFFFFu);
    // Samples a grid every 5 columns and 7 rows rather than checking every pixel.
    for (int y = 0; y < mask.Height(); y += 7)
        for (int x = 0; x < mask.Width(); x += 5) {
            const TColor32 c = mask.Pixel(x, y);
            // Compares the red byte (bits 16 to 23) and then the green byte (bits 8 to 15) with
            // the blue byte. If all three are equal the pixel is grey. The alpha byte is ignored.
            ASSERT_EQ((c >> 16) & 0xFF, c & 0xFF) << x << "," << y;
            ASSERT_EQ((c >> 8) & 0xFF, c & 0xFF) << x << "," << y;
        }
}

TEST(SkinModule, TodayPreviewImagesComeFromItemsZeroAndOneAndBlend)
{
    TSkinModule module;
    // Store items 0 and 1 are TodayUp (208 x 71) and TodayDown (208 x 94), so these sizes tie the
    // previews to those entries.
    EXPECT_EQ(module.TodayUpBitmap.Width(), 208);
    EXPECT_EQ(module.TodayUpBitmap.Height(), 71);
    EXPECT_EQ(module.TodayDownBitmap.Height(), 94);
    // Blend mode makes the alpha channel count when the preview is drawn. Alpha is the top byte,
    // and a value under 128 means the pixel is mostly see-through.
    EXPECT_EQ(module.TodayUpBitmap.DrawMode(), TDrawMode::dmBlend);
    EXPECT_EQ(module.TodayDownBitmap.DrawMode(), TDrawMode::dmBlend);
    // the list's texts go over the skin's background: the picture is transparent there
    EXPECT_LT(module.TodayUpBitmap.Pixel(100, 60) >> 24, 128u);
}

TEST(SkinModule, IsTheSharedModuleForItsLifetime)
{
    // No module exists here, so the shared pointer must be null. A module left alive by another
    // test would make this fail.
    EXPECT_EQ(SkinModule(), nullptr);
    {
        TSkinModule module;
        EXPECT_EQ(SkinModule(), &module);
    }
    // Leaving the scope destroys the module, which must reset the shared pointer to null.
    EXPECT_EQ(SkinModule(), nullptr);
}

TEST(SkinModule, FileDialogsHaveTheirTitlesExtensionsAndFilters)
{
    TSkinModule module;
    // Each row holds a reference to one of the module's own dialog options. Save is the expected
    // OverwritePrompt, which is true only for the save dialogs.
    const struct {
        const TFileDialogOptions& Dialog;
        const char* Title;
        const char* Ext;
        const char* Filter;
        bool Save;
    } rows[] = {
        {module.SavePictureDialog1, "Save Image File", "Bmp", "Window Bitmap File|*.Bmp", true},
        {module.ProjectOpenDialog, "Open Skin Project File", "Qvx", "Skin Project File (*.Qvx)|*.Qvx", false},
        {module.ProjectSaveDialog, "Save Skin Project File", "Qvx", "Skin Project File (*.Qvx)|*.Qvx", true},
        {module.PageOpenDialog, "Open Skin Page File", "Spf", "Skin  Page File (*.Spf)|*.Spf", false},
        {module.PageSaveDialog, "Save Skin Page File", "Spf", "Skin  Page File (*.Spf)|*.Spf", true},
        {module.PopUpOpenDialog, "Open Skin PopUp File", "Suf", "Skin PopUp File (*.Suf)|*.Suf", false},
        {module.PopUpSaveDialog, "Save Skin PopUp File", "Suf", "Skin PopUp File (*.Suf)|*.Suf", true},
        {module.OpenTextSkinFileDialog, "Open Skin Source File", "", "Skin Source File (No Extension)", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Title);
        EXPECT_EQ(row.Dialog.Title, QLatin1String(row.Title));
        EXPECT_EQ(row.Dialog.DefaultExt, QLatin1String(row.Ext));
        EXPECT_EQ(row.Dialog.Filter, QLatin1String(row.Filter));
        EXPECT_EQ(row.Dialog.OverwritePrompt, row.Save);
    }
    // The picture open dialog is checked only for its title.
    EXPECT_EQ(module.OpenPictureDialog1.Title, QStringLiteral("Open Image File"));
}

TEST(SkinModule, DialogFiltersMatchExtensionsWithoutRegardToCase)
{
    TSkinModule module;
    // Splits the filter text at its bars into description and pattern pairs. The project filter
    // gives one pair, and its second part is the pattern list.
    const auto filters = ParseDialogFilter(module.ProjectOpenDialog.Filter);
    ASSERT_EQ(filters.size(), 1u);
    // Three spellings of the same extension must all match.
    for (const char* name : {"a.Qvx", "a.qvx", "a.QVX"})
        EXPECT_TRUE(MatchesDialogPatterns(QLatin1String(name), filters[0].second)) << name;
    EXPECT_FALSE(MatchesDialogPatterns(QStringLiteral("a.Spf"), filters[0].second));
    // the source dialog's filter names no pattern: every file is shown, sources have no extension
    EXPECT_TRUE(ToQtNameFilters(module.OpenTextSkinFileDialog.Filter).isEmpty());
}

TEST(SkinModule, ImageListsHaveTheirSizesAndCounts)
{
    TSkinModule module;
    // The count equals the index enum's Count, so every ImageList1Index constant names an image
    // that exists.
    EXPECT_EQ(module.ImageList1.Count(), ImageList1Index::Count);
    EXPECT_EQ(module.ImageList1.Width(), 16);
    // the explorer's highest icon index
    EXPECT_GT(module.ImageList1.Count(), 50);
    EXPECT_EQ(module.ImagesForObjects.Count(), 11);
    EXPECT_EQ(module.ImageListForTODAY.Width(), 22);
    EXPECT_EQ(module.ImageListForTODAY.Height(), 22);
    EXPECT_GE(module.ImageListForTODAY.Count(), 1);
    // white is drawn transparent
    EXPECT_EQ(qAlpha(module.ImageListForTODAY.Image(0).pixel(0, 21)), 0);
    // A valid index gives an icon and -1 gives a null icon without throwing. Asking for an Image
    // at Count, one past the end, throws.
    EXPECT_FALSE(module.ImageList1.Icon(ImageList1Index::Save).isNull());
    EXPECT_TRUE(module.ImageList1.Icon(-1).isNull());
    EXPECT_THROW(module.ImageList1.Image(module.ImageList1.Count()), Exception);
}

} // namespace
