#include "platform/gfx/Picture.h"

#include "platform/gfx/BmpCodec.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A graphic class of its own for the registry tests.
class TTestGraphic : public TBitmap {
    DECLARE_CLASSREF()
};

const TClassRef& TTestGraphic::StaticClass()
{
    static const TClassRef cls(u"TTestGraphic"_s, &TBitmap::StaticClass(), [] { return std::make_unique<TTestGraphic>(); });
    return cls;
}

TEST(Picture, NewestRegistrationWinsAndUnregisteringByClassRestoresTheOlder)
{
    TPicture::RegisterFileFormat(u".XyZ"_s, u" first"_s, TBitmap::StaticClass());
    TPicture::RegisterFileFormat(u"xyz"_s, u" second"_s, TTestGraphic::StaticClass());
    ASSERT_NE(TPicture::FindFileFormat(u"XYZ"_s), nullptr);
    EXPECT_EQ(TPicture::FindFileFormat(u"XYZ"_s)->Description, u" second"_s);
    EXPECT_EQ(TPicture::FindGraphicClass(u".xyz"_s), &TTestGraphic::StaticClass());
    TPicture::UnregisterGraphicClass(TTestGraphic::StaticClass());
    EXPECT_EQ(TPicture::FindGraphicClass(u"xyz"_s), &TBitmap::StaticClass());
    TPicture::UnregisterFileFormat(u"xyz"_s, TBitmap::StaticClass());
    EXPECT_EQ(TPicture::FindGraphicClass(u"xyz"_s), nullptr);
    EXPECT_EQ(TPicture::FindGraphicClass(u"bmp"_s), &TBitmap::StaticClass());
}

TEST(Picture, UnknownExtensionAndFailedLoadKeepTheOldGraphic)
{
    QTemporaryDir dir;
    TBitmap32 image(3, 2);
    image.Clear(0x11223344u);
    const QString good = dir.filePath(u"a.bmp"_s), bad = dir.filePath(u"b.bmp"_s), unknown = dir.filePath(u"c.qqq"_s);
    for (const auto& [name, bytes] : {std::pair{good, EncodeBmp32(image)}, std::pair{bad, QByteArray("BMxx")},
                                      std::pair{unknown, QByteArray("x")}}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    TPicture picture;
    picture.LoadFromFile(good);
    try {
        picture.LoadFromFile(unknown);
        FAIL();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), u"Unknown picture file extension (.qqq)"_s);
    }
    EXPECT_THROW(picture.LoadFromFile(bad), Exception);
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Graphic()->Bitmap().Width(), 3);

    // Assigning to a bitmap takes size and pixels, not its drawing properties.
    TBitmap32 target;
    target.SetDrawMode(TDrawMode::dmBlend);
    target.Assign(&picture);
    EXPECT_EQ(target.Width(), 3);
    EXPECT_EQ(target.Pixel(2, 1), 0x11223344u);
    EXPECT_EQ(target.DrawMode(), TDrawMode::dmBlend);
}

}
