/*
 * Tests the picture format registry and picture loading. Formats are registered per extension
 * together with a graphic class, and the registry is static state shared by every test, so this
 * file removes whatever it adds. Lookups accept any case and an optional leading dot. A newer
 * registration hides an older one until it is removed. The loading tests write files into a
 * temporary directory and load a good bitmap first. They then check that an unknown extension or a
 * broken file throws with the expected message and kind, while the picture keeps the graphic it
 * already held.
 */
#include "platform/gfx/Picture.h"

#include "platform/gfx/BmpCodec.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A graphic class of its own for the registry tests.
class TTestGraphic : public TBitmap {
    DECLARE_CLASSREF()
};

// Built once, on first call, as a function-local static. It names TBitmap as its parent and holds
// a factory that makes a TTestGraphic.
const TClassRef& TTestGraphic::StaticClass()
{
    static const TClassRef cls(u"TTestGraphic"_s, &TBitmap::StaticClass(), [] { return std::make_unique<TTestGraphic>(); });
    return cls;
}

TEST(Picture, NewestRegistrationWinsAndUnregisteringByClassRestoresTheOlder)
{
    // ".XyZ" and "xyz" reach the same entry, which the later lookups with "XYZ" and ".xyz" show.
    // The second call therefore stacks on top of the first.
    TPicture::RegisterFileFormat(u".XyZ"_s, u" first"_s, TBitmap::StaticClass());
    TPicture::RegisterFileFormat(u"xyz"_s, u" second"_s, TTestGraphic::StaticClass());
    ASSERT_NE(TPicture::FindFileFormat(u"XYZ"_s), nullptr);
    EXPECT_EQ(TPicture::FindFileFormat(u"XYZ"_s)->Description, u" second"_s);
    EXPECT_EQ(TPicture::FindGraphicClass(u".xyz"_s), &TTestGraphic::StaticClass());
    // Removing by class drops only the newer entry, so the older TBitmap registration for the same
    // extension becomes visible again.
    TPicture::UnregisterGraphicClass(TTestGraphic::StaticClass());
    EXPECT_EQ(TPicture::FindGraphicClass(u"xyz"_s), &TBitmap::StaticClass());
    // This removes the last entry for "xyz". The built-in "bmp" registration, which also uses
    // TBitmap, must be left alone.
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
    // The three files are a valid 3 x 2 BMP, a BMP signature with too few bytes after it, and an
    // extension that no format claims.
    for (const auto& [name, bytes] : {std::pair{good, EncodeBmp32(image)}, std::pair{bad, QByteArray("BMxx")},
                                      std::pair{unknown, QByteArray("x")}}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    TPicture picture;
    picture.LoadFromFile(good);
    try {
        // FAIL() is reached only if nothing was thrown. The catch also pins down the exception
        // type and the exact message.
        picture.LoadFromFile(unknown);
        FAIL();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), u"Unknown picture file extension (.qqq)"_s);
    }
    // After both failed loads the picture must still hold the 3-pixel-wide bitmap from the good
    // file.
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


// A picture the user chose that cannot be read: the message names the file and says why, and
// the error keeps its kind; the picture keeps what it held.
TEST(Picture, LoadPictureFileNamesTheFileThatCannotBeRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TBitmap32 image(2, 2);
    image.Clear(0xFF102030u);
    QByteArray badHeader = EncodeBmp32(image);
    // Byte 14 begins the info header's size field, just after the 14-byte file header. The value 3
    // matches no known header.
    badHeader[14] = 3; // a header size that no bitmap has
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        QString Reason;
        std::function<bool(const Exception&)> IsOfKind;
    };
    // The null E* only carries the type. The returned predicate uses dynamic_cast to test whether
    // an exception is an E or derives from it.
    const auto kind = []<class E>(E*) { return [](const Exception& e) { return dynamic_cast<const E*>(&e) != nullptr; }; };
    const TCase cases[] = {
        {"short.bmp", QByteArray("BMxx"), u"Stream read error"_s, kind((EReadError*)nullptr)},
        {"header.bmp", badHeader, u"Bitmap image is not valid"_s, kind((EInvalidOperation*)nullptr)},
        {"icon.ico", QByteArray(40, '\x7F'), u"Icon image is not valid"_s, kind((EInvalidGraphic*)nullptr)},
        {"picture.qqq", QByteArray("x"), u"Unknown picture file extension (.qqq)"_s, kind((EInvalidGraphic*)nullptr)},
    };
    TPicture picture;
    const QString good = dir.filePath(u"good.bmp"_s);
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(EncodeBmp32(image));
    }
    // The good file is loaded first, so each failing case below can be checked to leave this 2 x 2
    // image in place.
    LoadPictureFile(picture, good);
    for (const TCase& c : cases) {
        const QString name = dir.filePath(QString::fromLatin1(c.Name));
        {
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.Bytes);
        }
        try {
            LoadPictureFile(picture, name);
            ADD_FAILURE() << c.Name << " was read";
        } catch (const Exception& e) {
            // LoadPictureFile wraps each reason as: Cannot open "<full path>": <reason>.
            EXPECT_EQ(e.Message(), u"Cannot open \""_s + name + u"\": "_s + c.Reason) << c.Name;
            EXPECT_TRUE(c.IsOfKind(e)) << c.Name;
        }
        ASSERT_NE(picture.Graphic(), nullptr);
        EXPECT_EQ(picture.Graphic()->Bitmap().Pixel(1, 1), 0xFF102030u) << c.Name;
    }
}

}
