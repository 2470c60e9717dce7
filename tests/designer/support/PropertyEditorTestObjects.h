#pragma once
// A small component that publishes one property of each kind the colour, bitmap and picture
// editors serve (no page object publishes any of them), for the tests of those editors.

#include "platform/core/ClassRef.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Picture.h"

#include <QString>
#include <gtest/gtest.h>

namespace DesignerTest {

/** Published: Name (string), Color32 (TColor32), Bitmap (TBitmap32), Picture (TPicture),
 *  Glyph (TBitmap) and Icon (TIcon). A component, so editors name it by Name. */
class TSwatchTestObject : public TPersistent {
    DECLARE_CLASSREF()
public:
    TSwatchTestObject();
    TSwatchTestObject(const TSwatchTestObject&) = delete;
    TSwatchTestObject& operator=(const TSwatchTestObject&) = delete;

    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    TColor32 Color32() const { return FColor32; }
    void SetColor32(TColor32 value) { FColor32 = value; }
    TBitmap32& Bitmap() { return FBitmap; }
    TPicture& Picture() { return FPicture; }
    TBitmap& Glyph() { return FGlyph; }
    TIcon& Icon() { return FIcon; }

private:
    QString FName = QStringLiteral("Swatch1");
    TColor32 FColor32 = 0xFF7F7F7Fu;
    TBitmap32 FBitmap;
    TPicture FPicture;
    TBitmap FGlyph;
    TIcon FIcon;
};

/** The same properties on an object that is no component. */
class TPlainSwatchObject : public TSwatchTestObject {
    DECLARE_CLASSREF()
};

/** A PNG file of width x height whose pixel (x, y) is Color32(x * 16, y * 16, 0x80, 0xFF). */
QString WriteTestPng(const QString& fileName, int width, int height);
/** The colour WriteTestPng gives pixel (x, y). */
TColor32 TestPngPixel(int x, int y);
/** Whether bitmap is of width x height and holds WriteTestPng's pixels; else which differ. */
::testing::AssertionResult HoldsTestPng(const TBitmap32& bitmap, int width, int height);

} // namespace DesignerTest
