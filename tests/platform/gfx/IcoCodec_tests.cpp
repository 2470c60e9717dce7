// The icon file codec: the written bytes by hand, hand-made icons of the kinds the codec reads
// (32-bit with alpha, paletted with a mask, the largest of several images), damaged files, and
// the icon graphic in the picture registry.

#include "platform/gfx/IcoCodec.h"

#include "common/TailBuffers.h"
#include "common/TestBytes.h"
#include "platform/core/Exceptions.h"
#include "platform/gfx/Picture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

QByteArray U16(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }
QByteArray U32(int64_t v)
{
    return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int((v >> 24) & 0xFF)});
}

/** A BITMAPINFOHEADER of an icon image (height given as the image's, written doubled). */
QByteArray InfoHeader(int width, int height, int bitCount, int compression = 0, int clrUsed = 0)
{
    return Cat({U32(40), U32(width), U32(2 * height), U16(1), U16(bitCount), U32(compression), U32(0), U32(0),
                U32(0), U32(clrUsed), U32(0)});
}

/** An icon file of one image. */
QByteArray OneImage(int width, int height, int bitCount, const QByteArray& image)
{
    return Cat({U16(0), U16(1), U16(1), Bytes({width & 0xFF, height & 0xFF, 0, 0}), U16(1), U16(bitCount),
                U32(image.size()), U32(22), image});
}

// A 2 x 2 icon of 1 bit: top row black, white; bottom row white, and black masked out.
QByteArray MonoIcon()
{
    const QByteArray image = Cat({InfoHeader(2, 2, 1),
                                  Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}), // palette: black, white
                                  Bytes({0x80, 0, 0, 0}), Bytes({0x40, 0, 0, 0}), // colour rows, bottom first
                                  Bytes({0x40, 0, 0, 0}), Bytes({0x00, 0, 0, 0})}); // mask rows, bottom first
    return OneImage(2, 2, 1, image);
}

std::unique_ptr<TBitmap32> Decoded(const QByteArray& bytes)
{
    auto bitmap = std::make_unique<TBitmap32>();
    DecodeIco(bytes, *bitmap);
    return bitmap;
}

} // namespace

TEST(IcoCodec, WritesOne32BitImageWithItsMask)
{
    TBitmap32 b(2, 1);
    b.SetPixel(0, 0, 0xFFFF0000u);
    b.SetPixel(1, 0, 0x00FFFFFFu);
    const QByteArray expected = Bytes({
        0x00, 0x00, 0x01, 0x00, 0x01, 0x00,                   // directory: icon, one image
        0x02, 0x01, 0x00, 0x00, 0x01, 0x00, 0x20, 0x00,       // 2 x 1, planes 1, 32 bits
        0x34, 0x00, 0x00, 0x00, 0x16, 0x00, 0x00, 0x00,       // 52 bytes at offset 22
        0x28, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,       // header 40, width 2
        0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x20, 0x00,       // height 2 (doubled), planes, bits
        0x00, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00,       // BI_RGB, 12 bytes of rows
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00,       // blue, green, red, alpha
        0x40, 0x00, 0x00, 0x00,                               // the transparent second pixel
    });
    EXPECT_EQ(EncodeIco(b), expected);
    const auto back = Decoded(expected);
    ASSERT_EQ(back->Width(), 2);
    ASSERT_EQ(back->Height(), 1);
    EXPECT_EQ(back->Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(back->Pixel(1, 0), 0x00FFFFFFu);

    // No pixels: a directory without images, read back as an empty bitmap.
    EXPECT_EQ(EncodeIco(TBitmap32()), Bytes({0, 0, 1, 0, 0, 0}));
    EXPECT_TRUE(Decoded(Bytes({0, 0, 1, 0, 0, 0}))->Empty());
}

TEST(IcoCodec, APalettedImageTakesItsTransparencyFromTheMask)
{
    const auto b = Decoded(MonoIcon());
    ASSERT_EQ(b->Width(), 2);
    ASSERT_EQ(b->Height(), 2);
    EXPECT_EQ(b->Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(b->Pixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(b->Pixel(0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(b->Pixel(1, 1), 0x00000000u);
}

TEST(IcoCodec, A32BitImageWithoutAlphaUsesTheMaskAndOneWithoutMaskIsOpaque)
{
    // 1 x 2, both pixels alpha 0; the mask hides the top one.
    const QByteArray masked = OneImage(1, 2, 32, Cat({InfoHeader(1, 2, 32), Bytes({0x10, 0x20, 0x30, 0}),
                                                      Bytes({0x40, 0x50, 0x60, 0}), Bytes({0, 0, 0, 0}),
                                                      Bytes({0x80, 0, 0, 0})}));
    const auto m = Decoded(masked);
    EXPECT_EQ(m->Pixel(0, 0), 0x00605040u);
    EXPECT_EQ(m->Pixel(0, 1), 0xFF302010u);
    // 24 bits and the mask cut off: every pixel opaque.
    const QByteArray unmasked = OneImage(1, 1, 24, Cat({InfoHeader(1, 1, 24), Bytes({0x10, 0x20, 0x30, 0})}));
    EXPECT_EQ(Decoded(unmasked)->Pixel(0, 0), 0xFF302010u);
}

TEST(IcoCodec, TheLargestImageIsReadAndOfThoseTheDeepest)
{
    const QByteArray small = Cat({InfoHeader(1, 1, 32), Bytes({1, 1, 1, 0xFF}), Bytes({0, 0, 0, 0})});
    const QByteArray large = Cat({InfoHeader(2, 1, 32), Bytes({2, 2, 2, 0xFF, 2, 2, 2, 0xFF}), Bytes({0, 0, 0, 0})});
    const QByteArray largeMono = Cat({InfoHeader(2, 1, 1), Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}),
                                      Bytes({0, 0, 0, 0}), Bytes({0, 0, 0, 0})});
    const int base = 6 + 3 * 16;
    const QByteArray file = Cat({U16(0), U16(1), U16(3),
                                 Bytes({1, 1, 0, 0}), U16(1), U16(32), U32(small.size()), U32(base),
                                 Bytes({2, 1, 2, 0}), U16(1), U16(1), U32(largeMono.size()), U32(base + small.size()),
                                 Bytes({2, 1, 0, 0}), U16(1), U16(32), U32(large.size()),
                                 U32(base + small.size() + largeMono.size()),
                                 small, largeMono, large});
    const auto b = Decoded(file);
    ASSERT_EQ(b->Width(), 2);
    EXPECT_EQ(b->Pixel(1, 0), 0xFF020202u);
}

TEST(IcoCodec, DamagedFilesAreRefusedAndTheTargetKept)
{
    const QByteArray mono = MonoIcon();
    auto patched = [&](int offset, const QByteArray& bytes) {
        QByteArray copy = mono;
        copy.replace(offset, bytes.size(), bytes);
        return copy;
    };
    const int header = 22; // where the image starts
    const struct {
        const char* What;
        QByteArray Bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"short directory", Bytes({0, 0, 1, 0})},
        {"reserved word set", patched(0, U16(1))},
        {"a cursor", patched(2, U16(2))},
        {"entries past the end", patched(4, U16(400))},
        {"image past the end", patched(14, U32(4000))},
        {"image offset past the end", patched(18, U32(0x7FFFFFF0))},
        {"image too short", patched(14, U32(4))},
        {"header size below 40", patched(header, U32(12))},
        {"header size past the image", patched(header, U32(1000))},
        {"width 0", patched(header + 4, U32(0))},
        {"negative width", patched(header + 4, U32(-2))},
        {"height 0", patched(header + 8, U32(0))},
        {"height 1 (none after halving)", patched(header + 8, U32(1))},
        {"top-down height", patched(header + 8, U32(-4))},
        {"huge width", patched(header + 4, U32(40000))},
        {"huge height", patched(header + 8, U32(80000))},
        {"3 bits per pixel", patched(header + 14, U16(3))},
        {"run-length data", patched(header + 16, U32(1))},
        {"palette of 300", patched(header + 32, U32(300))},
        {"palette larger than 1 bit allows", patched(header + 32, U32(3))},
        {"colour rows cut off", patched(14, U32(50))},
        {"file cut off", mono.left(mono.size() - 9)},
        {"wide image, few bytes", patched(header + 4, U32(30000))},
    };
    for (const auto& c : cases) {
        TBitmap32 target(1, 1);
        target.SetPixel(0, 0, 0xFF123456u);
        EXPECT_THROW(DecodeIco(TTailBytes(c.Bytes), target), Exception) << c.What;
        EXPECT_EQ(target.Width(), 1) << c.What;
        EXPECT_EQ(target.Pixel(0, 0), 0xFF123456u) << c.What;
    }
    // Every truncation, ending where its allocation ends: refused with the target kept, or
    // read (a cut-off mask leaves the pixels opaque) without a byte read past the end.
    const QByteArray deep = OneImage(2, 1, 32, Cat({InfoHeader(2, 1, 32), Bytes({1, 2, 3, 0x80, 4, 5, 6, 0xFF}),
                                                    Bytes({0x40, 0, 0, 0})}));
    for (const QByteArray& whole : {mono, deep})
        for (int n = 0; n < whole.size(); ++n) {
            TBitmap32 target(1, 1);
            target.SetPixel(0, 0, 0xFF123456u);
            try {
                DecodeIco(TTailBytes(whole.left(n)), target);
            } catch (const Exception&) {
                EXPECT_EQ(target.Width(), 1) << n;
                EXPECT_EQ(target.Pixel(0, 0), 0xFF123456u) << n;
            }
        }
    // A PNG image needs a PNG graphic class, which this layer does not register.
    const QByteArray png = OneImage(1, 1, 32, Cat({QByteArray("\x89PNG\r\n\x1A\n", 8), QByteArray(8, '\0')}));
    TBitmap32 target;
    try {
        DecodeIco(png, target);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Icon image is not valid"));
    }
}

TEST(IcoCodec, TheIconGraphicIsThePicturesIconFormat)
{
    EXPECT_EQ(TPicture::FindGraphicClass(QStringLiteral("ICO")), &TIcon::StaticClass());
    EXPECT_TRUE(TIcon::StaticClass().InheritsFrom(TGraphic::StaticClass()));
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("mono.ico"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(MonoIcon());
    file.close();
    TPicture picture;
    picture.LoadFromFile(name);
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Graphic()->ClassName(), QStringLiteral("TIcon"));
    EXPECT_EQ(picture.Graphic()->Bitmap().Pixel(1, 1), 0x00000000u);
    // Saved again as an icon: the 32-bit form, read back the same.
    const auto back = Decoded(picture.Graphic()->SaveToBytes());
    EXPECT_EQ(back->Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(back->Pixel(1, 1), 0x00000000u);
}
