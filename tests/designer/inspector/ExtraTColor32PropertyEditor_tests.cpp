// The named 32-bit colours and their text forms, the TColor32 editor on a property of a test
// component (no page object publishes one), and the pixels of its swatch.

#include "designer/inspector/ExtraTColor32PropertyEditor.h"

#include "common/QtPrinters.h"
#include "designer/inspector/UnitObjectInpectorEditors.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/support/PropertyEditorTestObjects.h"
#include "platform/core/Exceptions.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Blend.h"
#include "platform/widgets/PropertyEditorRegistry.h"

#include <gtest/gtest.h>

using DesignerTest::TSwatchTestObject;

namespace {

class Color32Editor : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DesignerTest::RegisterInspectorTables(); }

    std::unique_ptr<TELPropEditor> EditorOf(TPersistent& object, const char* name = "Color32")
    {
        const TPropInfo* prop = object.ClassType().FindProperty(QLatin1String(name));
        EXPECT_NE(prop, nullptr);
        auto editor = CreatePropEditor(*prop, object.ClassType());
        editor->Bind(nullptr, {&object}, *prop);
        return editor;
    }
};

} // namespace

TEST(Color32Manager, TheDefaultNamesInTheirOrder)
{
    const TELColor32Manager& m = Color32Manager();
    ASSERT_EQ(m.Count(), 22);
    const struct {
        int Index;
        const char* Name;
        TColor32 Value;
    } cases[] = {
        {0, "clBlack32", 0xFF000000u},    {1, "clDimGray32", 0xFF3F3F3Fu}, {3, "clLightGray32", 0xFFBFBFBFu},
        {5, "clMaroon32", 0xFF7F0000u},   {8, "clNavy32", 0xFF00007Fu},    {13, "clYellow32", 0xFFFFFF00u},
        {16, "clAqua32", 0xFF00FFFFu},    {17, "clTrWhite32", 0x7FFFFFFFu}, {19, "clTrRed32", 0x7FFF0000u},
        {21, "clTrBlue32", 0x7F0000FFu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m.Items(c.Index).Name, QLatin1String(c.Name)) << c.Index;
        EXPECT_EQ(m.Items(c.Index).Value, c.Value) << c.Index;
    }
    EXPECT_THROW(m.Items(22), EListError);
}

TEST(Color32Manager, ColoursAsText)
{
    const struct {
        TColor32 Value;
        const char* Text;
    } cases[] = {
        {0x7FFF0000u, "clTrRed32"}, {0x12345678u, "$12345678"}, {0xFF7F7F7Fu, "clGray32"},
        {0x00000000u, "$00000000"}, {0xFFABCDEFu, "$FFABCDEF"}, {0xFFFFFFFFu, "clWhite32"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Color32Manager().Color32ToString(c.Value), QLatin1String(c.Text)) << c.Text;
}

TEST(Color32Manager, TextsAsColours)
{
    const struct {
        const char* Text;
        TColor32 Value;
    } cases[] = {
        // clTrBlue32's value in hexadecimal, with or without "$", in either letter case.
        {"$7F0000FF", 0x7F0000FFu},
        {"7F0000FF", 0x7F0000FFu},
        {"$7f0000ff", 0x7F0000FFu},
        {"7f0000Ff", 0x7F0000FFu},
        {"  $7F0000FF\t", 0x7F0000FFu},
        // Names: exactly as listed, blanks around them trimmed.
        {"clGray32", 0xFF7F7F7Fu},
        {"  clGray32  ", 0xFF7F7F7Fu},
        {"$clRed32", 0xFFFF0000u},
        {"clgray32", 0xFF000000u},
        {"clgray32   ", 0xFF000000u},
        {"clNoSuchColor", 0xFF000000u},
        // Not lower-case "cl": read as digits, and "L" is none.
        {"CLGray32", 0xFF000000u},
        // Unreadable: opaque black.
        {"", 0xFF000000u},
        {"   ", 0xFF000000u},
        {"$", 0xFF000000u},
        {"$12G4", 0xFF000000u},
        {"-1", 0xFF000000u},
        // Short texts are small numbers; digits beyond the eighth push the first ones out.
        {"FF", 0x000000FFu},
        {"123456789", 0x23456789u},
        {"$ABCDEF0123", 0xCDEF0123u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Color32Manager().StringToColor32(QLatin1String(c.Text)), c.Value) << c.Text;
}

TEST(Color32Manager, RegisteredNamesAreCutAndFoundExactly)
{
    TELColor32Manager m;
    EXPECT_EQ(m.RegisterColor(QStringLiteral("clFirst"), 0x11223344u), 0);
    const QString longName = QStringLiteral("cl") + QString(40, u'x');
    EXPECT_EQ(m.RegisterColor(longName, 0x55667788u), 1);
    EXPECT_EQ(m.RegisterColor(QStringLiteral("clFirst"), 0x99999999u), 2);
    EXPECT_EQ(m.Items(1).Name, longName.left(31));
    EXPECT_EQ(m.FindColorByName(longName.left(31)), 0x55667788u);
    EXPECT_EQ(m.FindColorByName(longName), 0xFF000000u);
    // The first entry of a name or value wins.
    EXPECT_EQ(m.FindColorByName(QStringLiteral("clFirst")), 0x11223344u);
    EXPECT_EQ(m.FindColorByName(QStringLiteral("clfirst")), 0xFF000000u);
    m.RegisterColor(QStringLiteral("clSecond"), 0x11223344u);
    EXPECT_EQ(m.Color32ToString(0x11223344u), QStringLiteral("clFirst"));
}

TEST_F(Color32Editor, ServesEveryTColor32PropertyWithItsTextsAndList)
{
    TSwatchTestObject object;
    auto editor = EditorOf(object);
    ASSERT_NE(dynamic_cast<TELColor32PropEditor*>(editor.get()), nullptr);
    // Any class: the plain object is served the same way.
    DesignerTest::TPlainSwatchObject plain;
    EXPECT_NE(dynamic_cast<TELColor32PropEditor*>(EditorOf(plain).get()), nullptr);

    EXPECT_EQ(editor->GetAttrs(), TELPropAttrs(praValueList | praDialog | praMultiSelect | praOwnerDrawValues));
    QStringList values;
    editor->GetValues(values);
    ASSERT_EQ(values.size(), 22);
    EXPECT_EQ(values.first(), QStringLiteral("clBlack32"));
    EXPECT_EQ(values.last(), QStringLiteral("clTrBlue32"));

    EXPECT_EQ(editor->GetValue(), QStringLiteral("clGray32"));
    const struct {
        const char* Typed;
        TColor32 Stored;
        const char* Shown;
    } cases[] = {
        {"clTrRed32", 0x7FFF0000u, "clTrRed32"},
        {"$12345678", 0x12345678u, "$12345678"},
        {"7f0000ff", 0x7F0000FFu, "clTrBlue32"},
        {"clGray32", 0xFF7F7F7Fu, "clGray32"},
        // Text that names no colour gives opaque black, without a message.
        {"clgray32", 0xFF000000u, "clBlack32"},
        {"", 0xFF000000u, "clBlack32"},
    };
    for (const auto& c : cases) {
        object.SetColor32(0x01020304u);
        editor->SetValue(QLatin1String(c.Typed));
        EXPECT_EQ(object.Color32(), c.Stored) << c.Typed;
        EXPECT_EQ(editor->GetValue(), QLatin1String(c.Shown)) << c.Typed;
    }
}

namespace {

/** The swatch bitmap of a colour on a grey background. */
std::unique_ptr<TBitmap32> Swatch(TColor32 color, int size)
{
    auto bitmap = std::make_unique<TBitmap32>(size, size);
    PaintColor32Swatch(*bitmap, color, 0xFFC0C0C0u);
    return bitmap;
}

constexpr TColor32 FrameColor = 0xDF000000u;
constexpr TColor32 EdgeLight = 0x66FFFFFFu; // contrast 20: white at 20 * 512 / 100
constexpr TColor32 EdgeDark = 0x33000000u;  // black at 20 * 255 / 100

} // namespace

TEST(Color32Swatch, AnOpaqueColourIsAPlainSquareInsideTheFrameAndEdge)
{
    const TColor32 k = 0xFF336699u;
    const auto s = Swatch(k, 13);
    EXPECT_EQ(s->Pixel(2, 2), k);
    EXPECT_EQ(s->Pixel(6, 9), k);
    EXPECT_EQ(s->Pixel(10, 10), k);
    // The frame round the whole bitmap, corners blended once.
    EXPECT_EQ(s->Pixel(0, 0), BlendReg(FrameColor, k));
    EXPECT_EQ(s->Pixel(12, 6), BlendReg(FrameColor, k));
    EXPECT_EQ(s->Pixel(6, 12), BlendReg(FrameColor, k));
    // The raised edge just inside it: light at the top and left, dark at the bottom and right.
    EXPECT_EQ(s->Pixel(6, 1), BlendReg(EdgeLight, k));
    EXPECT_EQ(s->Pixel(1, 6), BlendReg(EdgeLight, k));
    EXPECT_EQ(s->Pixel(6, 11), BlendReg(EdgeDark, k));
    EXPECT_EQ(s->Pixel(11, 6), BlendReg(EdgeDark, k));
    EXPECT_EQ(s->Pixel(1, 1), BlendReg(EdgeLight, k));
    EXPECT_EQ(s->Pixel(11, 11), BlendReg(EdgeDark, k));
}

TEST(Color32Swatch, ATranslucentColourShowsTheCheckerboardThroughIt)
{
    const TColor32 k = 0x7FFF0000u;
    const auto s = Swatch(k, 16);
    // Cells of 3 pixels: black where both cell numbers are even or both odd, white elsewhere.
    const struct {
        int X, Y;
        TColor32 Under;
    } cases[] = {
        {3, 3, clBlack32}, {4, 5, clBlack32}, {6, 3, clWhite32}, {3, 6, clWhite32},
        {7, 7, clBlack32}, {9, 4, clBlack32}, {9, 7, clWhite32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s->Pixel(c.X, c.Y), BlendReg(k, c.Under)) << c.X << "," << c.Y;
    EXPECT_EQ(BlendReg(k, clBlack32), 0xFF7F0000u);
    EXPECT_EQ(BlendReg(k, clWhite32), 0xFFFF8080u);
}

TEST(Color32Swatch, ASmallRowShowsOnlyTheFrameAndEdge)
{
    // A row 11 pixels high gives an 8 x 8 bitmap: no colour, the background stays.
    const TColor32 background = 0xFFC0C0C0u;
    const auto s = Swatch(0xFFFF0000u, 8);
    EXPECT_EQ(s->Pixel(3, 3), background);
    EXPECT_EQ(s->Pixel(5, 4), background);
    EXPECT_EQ(s->Pixel(0, 3), BlendReg(FrameColor, background));
    EXPECT_EQ(s->Pixel(3, 1), BlendReg(EdgeLight, background));
    EXPECT_EQ(s->Pixel(3, 6), BlendReg(EdgeDark, background));
    // One pixel more each way, and the colour is there.
    EXPECT_EQ(Swatch(0xFFFF0000u, 9)->Pixel(4, 4), 0xFFFF0000u);
}
