/*
 * Publishes the swatch test objects' properties through class references and makes a reference PNG
 * whose pixels can be regenerated and checked. TSwatchTestObject's class is placed under a local
 * TComponent class that publishes Name, and it adds Color32 as an integer plus four object
 * properties. TPlainSwatchObject copies that list under TPersistent directly. WriteTestPng,
 * HoldsTestPng and TestPngPixel share one pixel formula, so a written file can be read back and
 * checked pixel by pixel.
 */
#include "designer/support/PropertyEditorTestObjects.h"

#include "platform/core/PublishedProperties.h"

#include <QImage>

namespace DesignerTest {

namespace {

using P = TSwatchTestObject;

/** A class property exposing the owned object get answers. */
template <class Get>
TPropInfo ObjectProperty(const char* name, const char* typeName, Get get)
{
    TPropInfo info;
    info.Name = QLatin1String(name);
    info.TypeName = QLatin1String(typeName);
    info.Kind = TTypeKind::tkClass;
    // get is a member-function pointer that returns a reference; the lambda casts the object to
    // the swatch type and answers the address of its owned member, so editors work on the object's
    // own bitmap, picture, glyph or icon.
    info.GetObject = [get](TPersistent& object) -> TPersistent* { return &(static_cast<P&>(object).*get)(); };
    return info;
}

const TClassRef& ComponentClass()
{
    // A function-local static built on the first call; its only property is Name, which classes
    // placed under it inherit.
    static const TClassRef ref(QStringLiteral("TComponent"), &TPersistent::StaticClass(), {},
                               {PublishedProperties::String<P>(QStringLiteral("Name"), &P::Name, &P::SetName)});
    return ref;
}

} // namespace

const TClassRef& TSwatchTestObject::StaticClass()
{
    // Color32 goes out as an integer property whose type name is TColor32 rather than a plain
    // integer's.
    static const TClassRef ref(QStringLiteral("TSwatchTestObject"), &ComponentClass(), {},
                               {PublishedProperties::Integer<P>(QStringLiteral("Color32"), &P::Color32, &P::SetColor32,
                                                                QStringLiteral("TColor32")),
                                ObjectProperty("Bitmap", "TBitmap32", &P::Bitmap),
                                ObjectProperty("Picture", "TPicture", &P::Picture),
                                ObjectProperty("Glyph", "TBitmap", &P::Glyph),
                                ObjectProperty("Icon", "TIcon", &P::Icon)});
    return ref;
}

TSwatchTestObject::TSwatchTestObject() = default;

const TClassRef& TPlainSwatchObject::StaticClass()
{
    // Not under the component class: the same properties, published again.
    static const TClassRef ref(QStringLiteral("TPlainSwatchObject"), &TPersistent::StaticClass(), {}, [] {
        std::vector<TPropInfo> props;
        // Each TPropInfo that the swatch class's Properties() lists is copied by value into this
        // class's own list.
        for (const TPropInfo* p : TSwatchTestObject::StaticClass().Properties())
            props.push_back(*p);
        return props;
    }());
    return ref;
}

// Each coordinate steps by 16: pixel (2, 3) is red 32, green 48, blue 0x80, opaque. From 16 on the
// value wraps in uint8_t, since 16 * 16 becomes 0.
TColor32 TestPngPixel(int x, int y) { return Color32(uint8_t(x * 16), uint8_t(y * 16), 0x80, 0xFF); }

::testing::AssertionResult HoldsTestPng(const TBitmap32& bitmap, int width, int height)
{
    // A size mismatch is reported first; after that comes the first differing pixel in row order,
    // printed in hex.
    if (bitmap.Width() != width || bitmap.Height() != height)
        return ::testing::AssertionFailure() << "size " << bitmap.Width() << " x " << bitmap.Height();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (bitmap.Pixel(x, y) != TestPngPixel(x, y))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << std::hex << bitmap.Pixel(x, y);
    return ::testing::AssertionSuccess();
}

QString WriteTestPng(const QString& fileName, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, TestPngPixel(x, y));
    // The save result is not checked, and fileName is returned either way.
    image.save(fileName, "PNG");
    return fileName;
}

} // namespace DesignerTest
