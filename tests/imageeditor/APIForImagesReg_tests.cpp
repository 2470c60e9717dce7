// The picture class's registry after the start-up registrations, and after their removal.
#include "imageeditor/APIForImagesReg.h"

#include "platform/core/ClassRegistry.h"
#include "platform/formats/GraphicExGraphics.h"
#include "platform/formats/ImagingGraphics.h"
#include "platform/formats/PngCodec.h"
#include "platform/gfx/Picture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Registers the image formats before each test and removes them after, so every TEST_F sees the
// full registry and leaves only the toolkit's own entries behind.
class RegisteredFormats : public ::testing::Test {
protected:
    void SetUp() override { RegisterImageFormats(); }
    void TearDown() override { UnregisterImageFormats(); }
};

// One expected lookup: an extension as a user might type it and the graphic class and description
// the registry must return for it.
struct TLookup {
    const char* Extension;
    const TClassRef* Class;
    const char* Description;
};

TEST_F(RegisteredFormats, ExtensionsFindTheirClassesAndDescriptions)
{
    // The rows test a leading dot and both letter cases for the same format. The descriptions
    // begin with a space and are compared exactly.
    const TLookup table[] = {
        {".png", &TImagingPNG::StaticClass(), " Portable Network Graphics"},
        {"PNG", &TImagingPNG::StaticClass(), " Portable Network Graphics"},
        {"rgba", &TSGIGraphic::StaticClass(), " SGI true color images with alpha"},
        {"pcd", &TPCDBitmap::StaticClass(), " PCD-Format"},
        {"PCD", &TPCDBitmap::StaticClass(), " PCD-Format"},
        {"bmp", &TImagingBitmap::StaticClass(), " Windows Bitmap Image"},
        {"jpg", &TImagingJpeg::StaticClass(), " JPEG Image"},
        {"tga", &TImagingTarga::StaticClass(), " Truevision Targa Image"},
        {"tif", &TImagingGraphic::StaticClass(), " Tagged Image File Format"},
        {"jp2", &TImagingGraphic::StaticClass(), " JPEG 2000 Image"},
        {"pcx", &TImagingGraphic::StaticClass(), " ZSoft Paintbrush Image"},
        {"rle", &TBitmap::StaticClass(), " Run length encoded Windows bitmaps"},
        {"vda", &TTargaGraphic::StaticClass(), " Truevision images"},
        {"scr", &TPCXGraphic::StaticClass(), " Word 5.x screen capture images"},
        {"bw", &TSGIGraphic::StaticClass(), " SGI black/white images"},
        {"pic", &TAutodeskGraphic::StaticClass(), " Autodesk images"},
        {"cut", &TCUTGraphic::StaticClass(), " Dr. Halo images"},
        {"psp", &TPSPGraphic::StaticClass(), " Paintshop Pro images"},
    };
    for (const TLookup& row : table) {
        const TFileFormat* format = TPicture::FindFileFormat(QString::fromLatin1(row.Extension));
        // ASSERT stops the loop here, because the next two checks would dereference a null format.
        ASSERT_NE(format, nullptr) << row.Extension;
        EXPECT_EQ(format->GraphicClass, row.Class) << row.Extension;
        EXPECT_EQ(format->Description, QString::fromLatin1(row.Description)) << row.Extension;
    }
    // Registration also enters the class names, so GetClass finds them by name.
    EXPECT_EQ(GetClass(u"TImagingPNG"_s), &TImagingPNG::StaticClass());
    EXPECT_EQ(GetClass(u"TSGIGraphic"_s), &TSGIGraphic::StaticClass());
}

TEST_F(RegisteredFormats, APngFileLoadsThroughTheSpecificClass)
{
    QTemporaryDir dir;
    TBitmap32 image(2, 1);
    image.Clear(0x80FF0000u);
    // The upper-case extension requires the load to resolve the class without regard to case, and
    // to pick the specific PNG class rather than a generic one.
    const QString name = dir.filePath(u"a.PNG"_s);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(EncodePng(image));
    file.close();
    TPicture picture;
    picture.LoadFromFile(name);
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_EQ(&picture.Graphic()->ClassType(), &TImagingPNG::StaticClass());
    // The pixel read back must equal the cleared value exactly, so the encode and load keep all 32
    // bits.
    EXPECT_EQ(picture.Graphic()->Bitmap().Pixel(1, 0), 0x80FF0000u);
}

TEST_F(RegisteredFormats, DialogFilterListsNewestFirst)
{
    // A filter built for the base graphic class covers every format. The latest registrations lead
    // the combined "All" entry, and the toolkit's bitmap entry ends the string.
    const QString filter = TPicture::GraphicFilter(TGraphic::StaticClass());
    EXPECT_TRUE(filter.startsWith(u"All (*.psp;*.cut;*.pic;*.cel;"_s)) << filter.left(80).toStdString();
    EXPECT_TRUE(filter.endsWith(u"|Bitmaps (*.bmp)|*.bmp"_s));
}

// A plain TEST, so no fixture registers first and the snapshot holds only the toolkit's entries.
TEST(FormatRegistration, UnregisteringLeavesOnlyTheToolkitsOwnEntries)
{
    const auto before = TPicture::FileFormats();
    RegisterImageFormats();
    EXPECT_GT(TPicture::FileFormats().size(), before.size() + 40);
    UnregisterImageFormats();
    const auto after = TPicture::FileFormats();
    // Removal restores the original count. bmp still maps to TBitmap, while rle, which was
    // registered for TBitmap, disappears along with png and the registered class names.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(TPicture::FindGraphicClass(u"bmp"_s), &TBitmap::StaticClass());
    EXPECT_EQ(TPicture::FindGraphicClass(u"rle"_s), nullptr);
    EXPECT_EQ(TPicture::FindGraphicClass(u"png"_s), nullptr);
    EXPECT_EQ(GetClass(u"TImagingMNG"_s), nullptr);
    EXPECT_EQ(GetClass(u"TPSPGraphic"_s), nullptr);
}

}
