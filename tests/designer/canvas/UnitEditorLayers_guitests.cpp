#include "designer/canvas/UnitEditorLayers.h"
#include "common/Grabs.h"

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/canvas/LabelFontFaces.h"
#include "designer/objecteditors/PageObjectEditorForm.h"
#include "designer/support/PageCanvasStandIn.h"
#include "document/XSkinPageObjects.h"
#include "document/XSkinXLabelFonts.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Dialogs.h"
#include "platform/gfx/TextRender.h"
#include "platform/gfx/Transforms.h"
#include "platform/widgets/ImageView.h"


#include <gtest/gtest.h>
#include <functional>
#include <vector>

// An image editor as the registry opens it: it records how it was opened; Apply changes the
// object's images the way a real editor does and then calls the apply callback.
class TRecordingEditor : public TPageObjectEditorForm {
    Q_OBJECT
public:
    // Called by the form registry when a layer opens this editor; every call's arguments are kept
    // in Opened so tests can check the object and the three integers. The object is remembered as
    // a page object so a later Apply can change it.
    int ExecuteFor(TPersistent* obj, int arg1, int arg2, int arg3) override
    {
        Opened.push_back({obj, arg1, arg2, arg3});
        Edited = static_cast<TPageObject*>(obj);
        return 0;
    }
    // Runs the given change on the object from the last ExecuteFor and then fires OnApply, the
    // order a real editor keeps: the callback must see the new images. Edited must be set first,
    // so Apply is only meaningful after the editor was opened.
    void Apply(const std::function<void(TPageObject&)>& change)
    {
        change(*Edited);
        if (OnApply)
            OnApply(this);
    }

    // One record per ExecuteFor call, in the order the calls arrived.
    struct TCall {
        TPersistent* Obj;
        int Arg1, Arg2, Arg3;
    };
    std::vector<TCall> Opened;
    TPageObject* Edited = nullptr;
};

namespace {

namespace Kind = PageObjectLayerKind;

/** Answers one width for every text and records what was measured. */
class TRecordingMeasurer : public ITextMeasurer {
public:
    // Every text measures Width pixels wide and 13 high, whatever its font or content, so
    // placement results depend only on the width a test chooses.
    explicit TRecordingMeasurer(int width) : Width(width) {}
    // Each call appends the font and text to Asked; tests count the calls and compare them with
    // what the layer draws.
    QSize TextExtent(const TFont32& font, const QString& text) override
    {
        Asked.push_back({font, text});
        return QSize(Width, 13);
    }
    int Width;
    std::vector<std::pair<TFont32, QString>> Asked;
};

// Installs a recording measurer for its lifetime and puts the previous one back on destruction.
// Measurer points at the object now owned by the global setter, so it stays valid only while the
// scope lives.
class TMeasurerScope {
public:
    explicit TMeasurerScope(int width)
    {
        auto measurer = std::make_unique<TRecordingMeasurer>(width);
        Measurer = measurer.get();
        // SetTextMeasurer hands back the measurer it replaced; keeping it lets the destructor
        // restore it, so one test's measurer never leaks into the next.
        FPrevious = SetTextMeasurer(std::move(measurer));
    }
    ~TMeasurerScope() { SetTextMeasurer(std::move(FPrevious)); }
    TRecordingMeasurer* Measurer;

private:
    std::unique_ptr<ITextMeasurer> FPrevious;
};

using TCanvas = DesignerTest::TPageCanvasStandIn;

// Adds a new object of class T to the list through its class reference and casts the returned item
// to T; the list owns the object.
template <class T>
T* AddObject(TPageObjectsList& list)
{
    return static_cast<T*>(list.Add(T::StaticClass()));
}

QSize SizeOf(const TBitmap32& b) { return QSize(b.Width(), b.Height()); }

// Fixture shared by every test: a fresh objects list, scripted dialogs, and the IDE globals freed
// before and after, so editor forms registered in one test are not found by another.
class PageObjectLayerTest : public ::testing::Test {
protected:
    void SetUp() override { FreeIDEGlobals(); }
    void TearDown() override { FreeIDEGlobals(); }

    // Registers the recording editor class under name and returns the instance the registry
    // creates for it; qobject_cast gives null if the name resolves to another form class.
    TRecordingEditor* RegisterEditor(const QString& name)
    {
        RegisterIDEForm(name, IDEFormClass<TRecordingEditor>(), 0, 0, 0);
        return qobject_cast<TRecordingEditor*>(GetIDEForm(name, nullptr));
    }

    TScriptedDialogsGuard Dialogs;
    TPageObjectsList Objects;
};

// --- kinds ------------------------------------------------------------------------------------

TEST_F(PageObjectLayerTest, EachKindShowsWhatItsClassDraws)
{
    // One row per object class: how to fill its images, the kind expected, the layer's size and
    // the colour expected at its pixel (0, 0).
    struct TRow {
        const TWItemClassRef* Class;
        uint8_t Kind;
        std::function<void(TPageObject&)> Fill;
        QSize Size;            // of the layer's place
        TColor32 Shown;        // the layer bitmap's pixel (0, 0); 0 for the rendered kinds
    };
    // Alpha 0x80 is kept in the pixel, so the picture rows expect the very same value at (0, 0).
    auto picture = [](TPageObject& o) { static_cast<TPagePicture&>(o).Bitmap.SetSize(3, 2, 0x80112233u); };
    auto masked = [](TPageObject& o) {
        auto& m = static_cast<TPageMaskedPicture&>(o);
        m.Bitmap.SetSize(3, 2, 0xFF112233u);
        m.MaskBitmap.SetSize(3, 2, Gray32(100));
    };
    // Masked rows expect the mask's grey as the alpha: Gray32(100) gives 0x64, Gray32(50) gives
    // 0x32, Gray32(150) gives 0x96. The three-stage row expects the deselected image (7 x 8)
    // rather than the 6 x 6 selected one, and its mask's alpha.
    const TRow rows[] = {
        {&TPageBackGround::StaticClass(), Kind::Picture, picture, {3, 2}, 0x80112233u},
        {&TPagePicture::StaticClass(), Kind::Picture, picture, {3, 2}, 0x80112233u},
        {&TPageMaskedPicture::StaticClass(), Kind::MaskedPicture, masked, {3, 2}, 0x64112233u},
        {&TPageLockIcon::StaticClass(), Kind::MaskedPicture, masked, {3, 2}, 0x64112233u},
        {&TPageTrashIcon::StaticClass(), Kind::MaskedPicture, masked, {3, 2}, 0x64112233u},
        {&TUserButton::StaticClass(), Kind::Button,
         [](TPageObject& o) {
             auto& b = static_cast<TUserButton&>(o);
             b.Bitmap.SetSize(4, 5, 0xFF445566u);
             b.PressedBitmap.SetSize(4, 5, 0xFF778899u);
         },
         {4, 5}, 0xFF445566u},
        {&TUserMaskedButton::StaticClass(), Kind::MaskedButton,
         [](TPageObject& o) {
             auto& b = static_cast<TUserMaskedButton&>(o);
             b.Bitmap.SetSize(4, 5, 0xFF445566u);
             b.MaskBitmap.SetSize(4, 5, Gray32(50));
             b.PressedBitmap.SetSize(4, 5, 0xFF778899u);
             b.MaskPressedBitmap.SetSize(4, 5, Gray32(200));
         },
         {4, 5}, 0x32445566u},
        {&TPageTODAYINDICATOR::StaticClass(), Kind::ThreeStages,
         [](TPageObject& o) {
             auto& s = static_cast<TPageTODAYINDICATOR&>(o);
             s.SelBitmap.SetSize(6, 6, 0xFFAA0000u);
             s.SelMaskedBitmap.SetSize(6, 6, Gray32(10));
             s.DeSelBitmap.SetSize(7, 8, 0xFF00AA00u);
             s.DeSelMaskedBitmap.SetSize(7, 8, Gray32(150));
             s.PressedBitmap.SetSize(6, 6, 0xFF0000AAu);
             s.PressedMaskedBitmap.SetSize(6, 6, Gray32(250));
         },
         {7, 8}, 0x9600AA00u},
        {&TPageLABEL::StaticClass(), Kind::Label, [](TPageObject&) {}, {30, 20}, 0},
        {&TPageTODAY::StaticClass(), Kind::Today, [](TPageObject&) {}, {208, 240}, 0},
    };
    TCustomImage32 view;
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Class->ClassName().toStdString());
        auto* obj = static_cast<TPageObject*>(Objects.Add(*row.Class));
        obj->SetX(7);
        obj->SetY(9);
        row.Fill(*obj);
        // The last two arguments shift the place: X 7 + 1 = 8 and Y 9 + 25 = 34, the top-left
        // corner every row expects.
        TPageObjectLayer* layer = TPageObjectLayer::Create(view.Layers(), obj, {}, 1, 25);
        EXPECT_EQ(GetObjectLayerKind(obj), row.Kind);
        EXPECT_EQ(layer->Kind(), row.Kind);
        EXPECT_FALSE(layer->Modified());
        EXPECT_TRUE(layer->Scaled());
        EXPECT_TRUE(layer->Cropped());
        EXPECT_TRUE(layer->MouseEvents());
        EXPECT_EQ(layer->Bitmap().DrawMode(), TDrawMode::dmBlend);
        // Only the TODAY list layer is stretched with the nearest filter; all other kinds use
        // linear.
        EXPECT_EQ(layer->Bitmap().StretchFilter(),
                  row.Kind == Kind::Today ? TStretchFilter::sfNearest : TStretchFilter::sfLinear);
        const TFloatRect expected{8, 34, TFloat(8 + row.Size.width()), TFloat(34 + row.Size.height())};
        EXPECT_EQ(layer->Location(), expected);
        EXPECT_EQ(SizeOf(layer->Bitmap()), row.Size);
        // Rendered kinds (label, TODAY list) have no fixed colour at (0, 0), so Shown 0 skips the
        // pixel check.
        if (row.Shown != 0) {
            EXPECT_EQ(layer->Bitmap().Pixel(0, 0), row.Shown);
        }
    }
    // The base classes the registry never holds, and no object at all.
    TPageMaskedPicture3Stages stages;
    TPageMaskedCustomButton maskedButton;
    TPageCustomButton button;
    // These classes are checked only through GetObjectLayerKind, as plain stack objects; a null
    // object gives Kind::None.
    EXPECT_EQ(GetObjectLayerKind(&stages), Kind::ThreeStages);
    EXPECT_EQ(GetObjectLayerKind(&maskedButton), Kind::MaskedButton);
    EXPECT_EQ(GetObjectLayerKind(&button), Kind::Button);
    EXPECT_EQ(GetObjectLayerKind(nullptr), Kind::None);
}

TEST_F(PageObjectLayerTest, NoObjectShowsNothingAndStoresNothing)
{
    TCustomImage32 view;
    // With no object, the layer has kind None and an empty place; storing, editing and rotating
    // must each return without touching anything.
    TPageObjectLayer* layer = TPageObjectLayer::Create(view.Layers(), nullptr, {}, 0, 25);
    EXPECT_EQ(layer->Kind(), Kind::None);
    layer->StoreToObject();
    layer->EditObject();
    layer->RotateRight90();
    EXPECT_EQ(layer->Location(), TFloatRect{});
}

TEST_F(PageObjectLayerTest, EveryImageOfAShownObjectGetsTheEmptyImageRule)
{
    // Only the pressed image is given a size; the other three slots are empty, so the layer build
    // has to fill them.
    auto* button = AddObject<TUserMaskedButton>(Objects);
    button->PressedBitmap.SetSize(6, 4, clWhite32);
    auto* picture = AddObject<TPagePicture>(Objects);
    picture->SetX(50);
    TCanvas canvas(Objects);
    // A default image in every slot, masks of their image's size, and a 20 x 20 place at once.
    EXPECT_EQ(SizeOf(button->Bitmap), QSize(20, 20));
    EXPECT_EQ(button->Bitmap.Pixel(5, 5), clTransparentWhite32);
    EXPECT_EQ(SizeOf(button->MaskBitmap), QSize(20, 20));
    EXPECT_EQ(button->MaskBitmap.Pixel(5, 5), clBlack32);
    EXPECT_EQ(SizeOf(button->PressedBitmap), QSize(6, 4));
    EXPECT_EQ(SizeOf(button->MaskPressedBitmap), QSize(6, 4));
    EXPECT_EQ(canvas.Layer(1)->Location(), (TFloatRect{50, 25, 70, 45}));
    EXPECT_EQ(canvas.Layer(1)->Bitmap().Pixel(19, 19), clTransparentWhite32);
    // So a store straight away keeps the picture whole.
    canvas.Layer(1)->StoreToObject();
    EXPECT_EQ(SizeOf(picture->Bitmap), QSize(20, 20));
}

// --- labels -----------------------------------------------------------------------------------

TEST_F(PageObjectLayerTest, LabelTextsByType)
{
    // Type 0 shows its argument as is; types 1 to 5 show sample texts whatever their argument;
    // type 6 turns a date pattern into a sample date, with an unknown pattern giving a
    // placeholder; types outside the known range, including negative ones, give the unknown-type
    // text.
    const struct {
        int Type;
        const char* Argument;
        const char* Shown;
    } rows[] = {
        {0, "Hello", "Hello"},
        {1, "x", "12:35"},
        {2, "x", "[Status Line]"},
        {3, "anything", "8123 Kb"},
        {4, "", "5122 Kb"},
        {5, "", "128000 Kb"},
        {6, "%N %2 %3", "June 2004"},
        {6, "%n %2 %3", "June 2004"},
        {6, "%Q", "[Custom Date]"},
        {9, "Hello", "[??LabelType??]"},
        {-1, "", "[??LabelType??]"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LabelDisplayText(row.Type, QString::fromLatin1(row.Argument)), QLatin1String(row.Shown)) << row.Type;

    // Through the layer: what is measured is what is drawn, in the label's font.
    TMeasurerScope measure(10);
    // The argument set under type 0 is still stored when the type changes to 3, so the layer must
    // show the type-3 sample and ignore the argument.
    auto* label = AddObject<TPageLABEL>(Objects);
    label->SetLabelType(0);
    label->SetTextArgument(QStringLiteral("ignored"));
    label->SetLabelType(3);
    TCustomImage32 view;
    TPageObjectLayer::Create(view.Layers(), label, {}, 0, 0);
    // Exactly one measure per layer build, for the very text that is drawn.
    ASSERT_EQ(measure.Measurer->Asked.size(), 1u);
    EXPECT_EQ(measure.Measurer->Asked[0].second, QStringLiteral("8123 Kb"));
}

TEST_F(PageObjectLayerTest, LabelFontsAreInstalledFacesAtTheirPcSizes)
{
    // Each row maps a stored font name, size and weight to the face drawn, its size and its
    // stretch. SwissA is drawn narrower (stretch 87) and smaller (10 to 8, 13 to 10, 19 to 16);
    // Digital bold shrinks from 35 to 28; names are matched without regard to case; an unlisted
    // name passes through unchanged.
    const struct {
        const char* Font;
        int Size;
        bool Bold;
        const char* Face;
        int DrawSize;
        int Stretch;
    } rows[] = {
        {"SwissA", 10, false, "DejaVu Sans", 8, 87},
        {"SwissA", 13, true, "DejaVu Sans", 10, 87},
        {"swissa", 19, false, "DejaVu Sans", 16, 87},
        {"Courier", 8, false, "DejaVu Sans Mono", 8, 100},
        {"Symbol", 16, false, "DejaVu Sans", 16, 100},
        {"Calc", 35, false, "DSEG7 Classic", 35, 100},
        {"Eikon", 15, false, "DejaVu Sans", 15, 100},
        {"Calcinv", 14, false, "DSEG7 Modern", 14, 100},
        {"Digital", 35, true, "DSEG7 Classic", 28, 100},
        {"Unlisted Face", 12, false, "Unlisted Face", 12, 100},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Font);
        TMeasurerScope measure(10);
        auto* label = AddObject<TPageLABEL>(Objects);
        // Read from a file, a label may carry any font; the setter would refuse an unlisted one.
        label->SetFontName(QString::fromLatin1(row.Font));
        // An unlisted name is refused by the setter, so the label keeps SwissA while LabelFont32
        // is still asked about the unlisted name directly.
        const bool listed = IndexOfLabelFont(QString::fromLatin1(row.Font)) >= 0;
        if (!listed) {
            EXPECT_EQ(label->FontName(), QStringLiteral("SwissA"));
        }
        const TFont32 font = LabelFont32(QString::fromLatin1(row.Font), row.Size, row.Bold);
        EXPECT_EQ(font.Name, QLatin1String(row.Face));
        EXPECT_EQ(font.Size, row.DrawSize);
        EXPECT_EQ(font.Bold, row.Bold);
        EXPECT_EQ(font.Stretch, row.Stretch);
        EXPECT_EQ(InstalledLabelFace(GetLabelFontFaceName(QString::fromLatin1(row.Font))), QLatin1String(row.Face));
        label->SetFontSize(row.Size);
        label->SetIsBold(row.Bold);
        TCustomImage32 view;
        TPageObjectLayer::Create(view.Layers(), label, {}, 0, 0);
        ASSERT_EQ(measure.Measurer->Asked.size(), 1u);
        // The measured font is compared only for listed names, since the label itself then carries
        // that name; for an unlisted one it draws SwissA.
        if (listed) {
            EXPECT_EQ(measure.Measurer->Asked[0].first, font);
        }
    }
}

TEST_F(PageObjectLayerTest, LabelTextPlacedByItsAlignment)
{
    // LabelTextX gives the left edge of the text in a bitmap of the given width. Right-aligned is
    // width minus text (45 - 40 = 5); centred halves that and rounds half to even; a text wider
    // than the label gets a negative x.
    const struct {
        TLabelAlign Align;
        int BitmapWidth;
        int TextWidth;
        int X;
    } rows[] = {
        {TLabelAlign::taLeftAligned, 45, 40, 0},
        {TLabelAlign::taRightAligned, 45, 40, 5},
        {TLabelAlign::taCentered, 45, 40, 2},   // 2.5 rounds to the even 2
        {TLabelAlign::taCentered, 45, 38, 4},   // 3.5 rounds to the even 4
        {TLabelAlign::taCentered, 45, 39, 3},
        {TLabelAlign::taCentered, 45, 50, -2},  // -2.5: wider than the label
        {TLabelAlign::taRightAligned, 45, 50, -5},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LabelTextX(int(row.Align), row.BitmapWidth, row.TextWidth), row.X)
            << int(row.Align) << " " << row.TextWidth;
    // An alignment value outside the enum falls back to left alignment, x 0.
    EXPECT_EQ(LabelTextX(7, 45, 40), 0);

    // Rendered: the centred label is the left-aligned one moved by that x, whatever the face
    // draws, since the width comes from the measurer.
    auto render = [&](TLabelAlign align, int measured) {
        TMeasurerScope measure(measured);
        auto* label = AddObject<TPageLABEL>(Objects);
        label->SetWidth(45);
        label->SetAlign(align);
        label->SetTextColor(QStringLiteral("FF0000"));
        TCustomImage32 view;
        TPageObjectLayer* layer = TPageObjectLayer::Create(view.Layers(), label, {}, 0, 0);
        auto bitmap = std::make_unique<TBitmap32>();
        bitmap->Assign(layer->Bitmap());
        return bitmap;
    };
    // Default label type shows the clock sample text; it must leave more than ten fully opaque red
    // pixels, or the comparison below would prove nothing.
    const std::unique_ptr<TBitmap32> left = render(TLabelAlign::taLeftAligned, 40);
    ASSERT_EQ(SizeOf(*left), QSize(45, 20));
    int inked = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 45; ++x)
            inked += left->Pixel(x, y) == 0xFFFF0000u;
    ASSERT_GT(inked, 10);   // "12:35" in opaque red
    // Measured 40 gives a shift of 2, measured 38 a shift of 4: the centred bitmap must equal the
    // left-aligned one moved right by that many columns, with transparent white filling the
    // columns uncovered on the left.
    for (const auto& [measured, shift] : {std::pair{40, 2}, std::pair{38, 4}}) {
        SCOPED_TRACE(measured);
        const std::unique_ptr<TBitmap32> centred = render(TLabelAlign::taCentered, measured);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 45; ++x)
                ASSERT_EQ(centred->Pixel(x, y), x < shift ? clTransparentWhite32 : left->Pixel(x - shift, y))
                    << x << "," << y;
    }
}

TEST_F(PageObjectLayerTest, LabelBitmapFollowsTheLabelsSize)
{
    // After the label's size changes, UpdateFromObject must resize the bitmap and place; the layer
    // does not follow the object by itself.
    auto* label = AddObject<TPageLABEL>(Objects);
    TCustomImage32 view;
    TPageObjectLayer* layer = TPageObjectLayer::Create(view.Layers(), label, {}, 0, 0);
    label->SetWidth(60);
    label->SetHeight(14);
    layer->UpdateFromObject();
    EXPECT_EQ(SizeOf(layer->Bitmap()), QSize(60, 14));
    EXPECT_EQ(layer->Location(), (TFloatRect{0, 0, 60, 14}));
    // A damaged size, font or text does not claim gigabytes: the bitmap stays small, the place
    // is as stored, the font is drawn at 512 points at the most.
    label->SetWidth(1000000);
    label->SetLabelType(0);
    label->SetTextArgument(QString(200000, QLatin1Char('W')));
    layer->UpdateFromObject();
    EXPECT_LE(layer->Bitmap().Width(), 1024);
    EXPECT_EQ(layer->Location().Right, 1000000.0f);
    EXPECT_EQ(LabelFont32(QStringLiteral("Unlisted Face"), 100000, false).Size, 512);
    EXPECT_EQ(LabelFont32(QStringLiteral("Unlisted Face"), -4, false).Size, 1);
}

// --- colours ----------------------------------------------------------------------------------

TEST_F(PageObjectLayerTest, HighlightAlphaFromOpacity)
{
    // Opacity is a percentage turned into an alpha of 0 to 255: 70 gives 178 from 178.5 and 50
    // gives 128 from 127.5, each half going to the even neighbour; 1 gives 3 from 2.55; values
    // under 0 or over 100 are clamped.
    const std::pair<int, int> rows[] = {{70, 178}, {150, 255}, {-5, 0}, {0, 0}, {100, 255}, {50, 128}, {1, 3}};
    for (const auto& [opacity, alpha] : rows)
        EXPECT_EQ(HighlightAlpha(opacity), alpha) << opacity;
}

TEST_F(PageObjectLayerTest, TodayListDrawsItsHighlightBarUnblended)
{
    auto* today = AddObject<TPageTODAY>(Objects);
    today->SetHighlightColor(QStringLiteral("102030"));
    TCustomImage32 view;
    TPageObjectLayer* layer = TPageObjectLayer::Create(view.Layers(), today, {}, 0, 25);
    const TBitmap32& b = layer->Bitmap();
    // The highlight bar is written with alpha 178 into the bitmap, not blended over what was
    // there, so the pixel holds the bar colour exactly.
    EXPECT_EQ(b.Pixel(200, 60), 0xB2102030u);   // opacity 70: alpha 178
    EXPECT_EQ(b.Pixel(4, 51), 0xB2102030u);
    EXPECT_EQ(b.Pixel(203, 67), 0xB2102030u);
    // The bar spans x 4 to 203 and y 51 to 67; columns 204 and rows 68 lie outside it.
    EXPECT_NE(b.Pixel(204, 60), 0xB2102030u);    // right edge excluded
    EXPECT_NE(b.Pixel(200, 68), 0xB2102030u);    // bottom edge excluded
    // The separating lines in the text colour, from 4 to W - 6 with both ends.
    EXPECT_EQ(b.Pixel(4, 27), clBlack32);
    EXPECT_EQ(b.Pixel(202, 28), clBlack32);
    EXPECT_EQ(b.Pixel(202, 240 - 58), clBlack32);
    EXPECT_EQ(b.Pixel(100, 240 - 29), clBlack32);
    EXPECT_EQ(b.Pixel(30, 44), clBlack32);
    EXPECT_EQ(b.Pixel(185, 44), clBlack32);
    // Opacity changes reach the bitmap only through UpdateFromObject; 150 is clamped to full alpha
    // and -5 to zero.
    today->SetHighlightOpacity(150);
    layer->UpdateFromObject();
    EXPECT_EQ(layer->Bitmap().Pixel(200, 60), 0xFF102030u);
    today->SetHighlightOpacity(-5);
    layer->UpdateFromObject();
    EXPECT_EQ(layer->Bitmap().Pixel(200, 60), 0x00102030u);
}

TEST_F(PageObjectLayerTest, BadColourTextLeavesItsColourOutAndIsReportedOnce)
{
    auto* label = AddObject<TPageLABEL>(Objects);
    // A colour text that is not hex leaves that element undrawn: the label shows nothing and the
    // TODAY list shows no bar, but its lines are still drawn.
    label->SetTextColor(QStringLiteral("zz12"));
    label->SetLabelType(0);
    label->SetTextArgument(QStringLiteral("Text"));
    auto* today = AddObject<TPageTODAY>(Objects);
    today->SetHighlightColor(QStringLiteral("nothex"));
    TCanvas canvas(Objects, 0);
    TPageObjectLayer* labelLayer = canvas.Layer(0);
    for (int y = 0; y < labelLayer->Bitmap().Height(); ++y)
        for (int x = 0; x < labelLayer->Bitmap().Width(); ++x)
            ASSERT_EQ(labelLayer->Bitmap().Pixel(x, y), clTransparentWhite32);
    // The TODAY list is drawn without its bar, with its lines.
    EXPECT_EQ(canvas.Layer(1)->Bitmap().Pixel(200, 60) >> 24, 0u);
    EXPECT_EQ(canvas.Layer(1)->Bitmap().Pixel(4, 27), clBlack32);
    // Each bad colour is reported once as an error dialog naming the text, the label's first and
    // the TODAY list's second, in list order.
    ASSERT_EQ(Dialogs->Calls().size(), 2u);
    EXPECT_EQ(Dialogs->Calls()[0].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(Dialogs->Calls()[0].Text.contains(QStringLiteral("zz12")));
    EXPECT_TRUE(Dialogs->Calls()[1].Text.contains(QStringLiteral("nothex")));
    // Rebuilt and rendered again: no more messages; painting never raises.
    canvas.Build();
    canvas.Layer(0)->UpdateFromObject();
    EXPECT_NO_THROW(canvas.View.PaintBuffer());
    EXPECT_EQ(Dialogs->Calls().size(), 2u);
    // Mended, the colour shows again.
    label->SetTextColor(QStringLiteral("0000FF"));
    canvas.Layer(0)->UpdateFromObject();
    int blue = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            blue += canvas.Layer(0)->Bitmap().Pixel(x, y) == clBlue32;
    EXPECT_GT(blue, 0);
}

// --- storing ----------------------------------------------------------------------------------

TEST_F(PageObjectLayerTest, StoreWritesPlaceAndSizeByKind)
{
    // Every kind placed over (10.4, 30.4)-(40.6, 50.6) on a normal page (offset 25): X 10,
    // Y 5; an image's size is round(R) - round(L) = 31 by 21, a label's round(R - L) = 30 by 20.
    const QSize image(31, 21);
    // Each row names a class and checks what a store must write for it: every image of the kind
    // resized, or for labels and the TODAY list, the stored width and height.
    struct TRow {
        const TWItemClassRef* Class;
        std::function<void(TPageObject&)> Check;
    };
    // Checks every listed image has the size expected for images, 31 by 21.
    auto all = [image](std::initializer_list<const TBitmap32*> images) {
        for (const TBitmap32* b : images)
            EXPECT_EQ(SizeOf(*b), image);
    };
    const TRow rows[] = {
        {&TPagePicture::StaticClass(), [&](TPageObject& o) { all({&static_cast<TPagePicture&>(o).Bitmap}); }},
        {&TPageBackGround::StaticClass(), [&](TPageObject& o) { all({&static_cast<TPagePicture&>(o).Bitmap}); }},
        {&TPageMaskedPicture::StaticClass(),
         [&](TPageObject& o) {
             auto& m = static_cast<TPageMaskedPicture&>(o);
             all({&m.Bitmap, &m.MaskBitmap});
         }},
        {&TPageLockIcon::StaticClass(),
         [&](TPageObject& o) {
             auto& m = static_cast<TPageMaskedPicture&>(o);
             all({&m.Bitmap, &m.MaskBitmap});
         }},
        {&TUserButton::StaticClass(),
         [&](TPageObject& o) {
             auto& b = static_cast<TUserButton&>(o);
             all({&b.Bitmap, &b.PressedBitmap});
         }},
        {&TUserMaskedButton::StaticClass(),
         [&](TPageObject& o) {
             auto& b = static_cast<TUserMaskedButton&>(o);
             all({&b.Bitmap, &b.MaskBitmap, &b.PressedBitmap, &b.MaskPressedBitmap});
         }},
        {&TPageTODAYINDICATOR::StaticClass(),
         [&](TPageObject& o) {
             auto& s = static_cast<TPageTODAYINDICATOR&>(o);
             all({&s.SelBitmap, &s.SelMaskedBitmap, &s.DeSelBitmap, &s.DeSelMaskedBitmap, &s.PressedBitmap,
                  &s.PressedMaskedBitmap});
         }},
        {&TPageLABEL::StaticClass(),
         [](TPageObject& o) {
             auto& l = static_cast<TPageLABEL&>(o);
             EXPECT_EQ(l.Width(), 30);
             EXPECT_EQ(l.Height(), 20);
         }},
        {&TPageTODAY::StaticClass(),
         [](TPageObject& o) {
             auto& t = static_cast<TPageTODAY&>(o);
             // The TODAY list keeps its width of 208 whatever the place; only its height is
             // stored, 50.6 - 30.4 rounded to 20.
             EXPECT_EQ(t.Width(), 208);   // never stored
             EXPECT_EQ(t.Height(), 20);
         }},
    };
    TCustomImage32 view;
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Class->ClassName().toStdString());
        auto* obj = static_cast<TPageObject*>(Objects.Add(*row.Class));
        TPageObjectLayer* layer = TPageObjectLayer::Create(view.Layers(), obj, {}, 0, 25);
        layer->SetLocation({10.4f, 30.4f, 40.6f, 50.6f});
        layer->StoreToObject();
        // X is the rounded left, 10; Y is 30.4 minus the page offset of 25, rounded to 5.
        EXPECT_EQ(obj->X(), 10);
        EXPECT_EQ(obj->Y(), 5);
        row.Check(*obj);
    }
}

TEST_F(PageObjectLayerTest, TodayListStoredUnmovedKeepsItsPlace)
{
    auto* today = AddObject<TPageTODAY>(Objects);
    TCanvas canvas(Objects);
    // The canvas shows the default list with top 53, so a store without any move gives Y 53 - 25 =
    // 28 and keeps the height of 240.
    canvas.Layer(0)->StoreToObject();
    EXPECT_EQ(today->X(), 0);
    EXPECT_EQ(today->Y(), 28);
    EXPECT_EQ(today->Height(), 240);
}

TEST_F(PageObjectLayerTest, StoringAnUntouchedPictureGivesBackTheSameImage)
{
    auto* picture = AddObject<TPagePicture>(Objects);
    picture->Bitmap.SetSize(4, 3, 0x80FF0000u);
    // One pixel has alpha 1 and one alpha 0, with colour channels that differ from the rest; the
    // test expects even these to keep their colour through three store and update rounds.
    picture->Bitmap.SetPixel(1, 1, 0x01020304u);
    picture->Bitmap.SetPixel(2, 1, 0x00123456u);
    TBitmap32 original;
    original.Assign(picture->Bitmap);
    TCanvas canvas(Objects);
    // Storing and rebuilding three times in turn must not drift, neither in size nor in any
    // channel.
    for (int i = 0; i < 3; ++i) {
        canvas.Layer(0)->StoreToObject();
        canvas.Layer(0)->UpdateFromObject();
    }
    ASSERT_EQ(SizeOf(picture->Bitmap), QSize(4, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(picture->Bitmap.Pixel(x, y), original.Pixel(x, y)) << x << "," << y;
}

TEST_F(PageObjectLayerTest, CopyBackCarriesTheLayersOpacityAndFlip)
{
    auto* button = AddObject<TUserButton>(Objects);
    button->Bitmap.SetSize(2, 1, 0xFF0000FFu);
    button->Bitmap.SetPixel(0, 0, 0xFFFF0000u);
    button->PressedBitmap.SetSize(2, 1, clWhite32);
    TCanvas canvas(Objects);
    TPageObjectLayer* layer = canvas.Layer(0);
    // A master alpha of 128 is folded into the stored pixels: the alpha 0xFF of both face pixels
    // becomes 0x80.
    layer->Bitmap().SetMasterAlpha(128);
    // After the flip, the blue pixel sits at 0 and the red one at 1 in what is stored.
    FlipHorz(layer->Bitmap());
    layer->StoreToObject();
    EXPECT_EQ(button->Bitmap.Pixel(0, 0), 0x800000FFu);
    EXPECT_EQ(button->Bitmap.Pixel(1, 0), 0x80FF0000u);
    // Resampled, not copied back (so not flipped), and faded as the face is: pressed, the
    // button is as translucent as it shows.
    EXPECT_EQ(button->PressedBitmap.Pixel(0, 0), SetAlpha(clWhite32, 128));
    EXPECT_EQ(button->PressedBitmap.Pixel(1, 0), SetAlpha(clWhite32, 128));
}

TEST_F(PageObjectLayerTest, MaskedImagesResampleLinearlyWhateverTheLayerShowsWith)
{
    auto* masked = AddObject<TPageMaskedPicture>(Objects);
    masked->Bitmap.SetSize(2, 1, clBlack32);
    masked->Bitmap.SetPixel(1, 0, clWhite32);
    masked->MaskBitmap.SetSize(2, 1, clWhite32);
    TCanvas canvas(Objects);
    TPageObjectLayer* layer = canvas.Layer(0);
    // The layer is set to nearest, yet the stored image is resampled linearly and keeps a linear
    // filter; going from 2 to 8 pixels of black and white must give some greys.
    layer->Bitmap().SetStretchFilter(TStretchFilter::sfNearest);
    layer->SetLocation({0, 25, 8, 26});
    layer->StoreToObject();
    ASSERT_EQ(SizeOf(masked->Bitmap), QSize(8, 1));
    ASSERT_EQ(SizeOf(masked->MaskBitmap), QSize(8, 1));
    EXPECT_EQ(masked->Bitmap.StretchFilter(), TStretchFilter::sfLinear);
    int greys = 0;
    for (int x = 0; x < 8; ++x) {
        const uint32_t r = RedComponent(masked->Bitmap.Pixel(x, 0));
        greys += r > 0 && r < 255;
    }
    EXPECT_GT(greys, 0);   // a nearest stretch would give only black and white
    // A mask that is white everywhere stays white when stretched.
    EXPECT_EQ(masked->MaskBitmap.Pixel(3, 0), clWhite32);
}

TEST_F(PageObjectLayerTest, AMaskOfAnotherSizeIsRescaledToItsPicture)
{
    // A 40 x 20 picture, red on its left half and blue on its right, with a 20 x 10 mask white
    // on its left half and black on its right. Shown as it is stored and built: the whole
    // picture, the mask stretched over it, never the picture cut to the mask's size.
    struct TCase {
        const char* Name;
        std::function<std::pair<TBitmap32*, TBitmap32*>()> Add;
    };
    // Each case returns the image and mask pair that the layer shows for its kind; for the TODAY
    // indicator that is the deselected pair.
    const TCase cases[] = {
        {"masked picture",
         [this] {
             auto* o = AddObject<TPageMaskedPicture>(Objects);
             return std::pair{&o->Bitmap, &o->MaskBitmap};
         }},
        {"masked button",
         [this] {
             auto* o = AddObject<TUserMaskedButton>(Objects);
             return std::pair{&o->Bitmap, &o->MaskBitmap};
         }},
        {"TODAY indicator",
         [this] {
             auto* o = AddObject<TPageTODAYINDICATOR>(Objects);
             return std::pair{&o->DeSelBitmap, &o->DeSelMaskedBitmap};
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The list is cleared each time so canvas layer 0 is always the object of the current
        // case.
        Objects.Clear();
        auto [image, mask] = c.Add();
        image->SetSize(40, 20, clBlue32);
        image->FillRect(0, 0, 20, 20, clRed32);
        mask->SetSize(20, 10, clBlack32);
        mask->FillRect(0, 0, 10, 10, clWhite32);
        TCanvas canvas(Objects);
        TPageObjectLayer* layer = canvas.Layer(0);
        // The layer takes the picture's 40 x 20 size and the mask is stretched to it: (5, 15) lies
        // below the mask's former 10 rows yet shows red, and (35, 5) falls under the black half,
        // so its alpha is 0. The object's mask itself is now 40 x 20.
        ASSERT_EQ(SizeOf(layer->Bitmap()), QSize(40, 20));
        EXPECT_EQ(layer->Location(), (TFloatRect{0, 25, 40, 45}));
        EXPECT_EQ(layer->Bitmap().Pixel(5, 15), clRed32);   // below the mask's old height
        EXPECT_EQ(AlphaComponent(layer->Bitmap().Pixel(35, 5)), 0u);
        EXPECT_EQ(SizeOf(*mask), QSize(40, 20));
        // The store that follows changes nothing of what was shown.
        TBitmap32 shown;
        shown.Assign(layer->Bitmap());
        // Since the mask already matches its picture after the build, a store and rebuild must
        // give back exactly the same pixels.
        layer->StoreToObject();
        layer->UpdateFromObject();
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(layer->Bitmap().Pixel(x, y), shown.Pixel(x, y)) << x << "," << y;
    }
}

// --- rotations --------------------------------------------------------------------------------

TEST_F(PageObjectLayerTest, RotationsTurnTheImagesOfTheirKind)
{
    auto* button = AddObject<TUserMaskedButton>(Objects);
    // Every image of the button and of the indicator is made 3 x 5 so a turn shows in all sizes;
    // one red pixel at the button's top-left tracks the direction.
    for (TBitmap32* b : button->Pictures())
        b->SetSize(3, 5, clWhite32);
    button->Bitmap.SetPixel(0, 0, clRed32);
    auto* indicator = AddObject<TPageTODAYINDICATOR>(Objects);
    for (TBitmap32* b : indicator->Pictures())
        b->SetSize(3, 5, clWhite32);
    auto* today = AddObject<TPageTODAY>(Objects);
    auto* picture = AddObject<TPagePicture>(Objects);
    picture->Bitmap.SetSize(3, 5, clWhite32);
    TCanvas canvas(Objects);

    // A right turn by 90 changes every button image to 5 x 3 and the layer too; red at (0, 0)
    // moves to (4, 0).
    canvas.Layer(0)->RotateRight90();
    for (TBitmap32* b : button->Pictures())
        EXPECT_EQ(SizeOf(*b), QSize(5, 3));
    EXPECT_EQ(button->Bitmap.Pixel(4, 0), clRed32);   // the top-left corner turns to the top-right
    EXPECT_EQ(SizeOf(canvas.Layer(0)->Bitmap()), QSize(5, 3));
    // 270 after 90 brings red back to (0, 0); a further 180 moves it to the opposite corner (2, 4)
    // and leaves the sizes at 3 x 5.
    canvas.Layer(0)->RotateRight270();
    EXPECT_EQ(button->Bitmap.Pixel(0, 0), clRed32);
    canvas.Layer(0)->RotateRight180();
    EXPECT_EQ(button->Bitmap.Pixel(2, 4), clRed32);
    EXPECT_EQ(SizeOf(button->MaskPressedBitmap), QSize(3, 5));

    // The TODAY indicator's images keep 3 x 5, and the TODAY list keeps its height and a 208 x 240
    // bitmap: rotating leaves these kinds as they were.
    canvas.Layer(1)->RotateRight90();
    for (TBitmap32* b : indicator->Pictures())
        EXPECT_EQ(SizeOf(*b), QSize(3, 5));
    canvas.Layer(2)->RotateRight90();
    EXPECT_EQ(today->Height(), 240);
    EXPECT_EQ(SizeOf(canvas.Layer(2)->Bitmap()), QSize(208, 240));
    canvas.Layer(3)->RotateRight270();
    EXPECT_EQ(SizeOf(picture->Bitmap), QSize(5, 3));
}

TEST_F(PageObjectLayerTest, LabelsNeitherRotateNorOpenAnEditor)
{
    RegisterEditor(QStringLiteral("EditPicture"));
    auto* label = AddObject<TPageLABEL>(Objects);
    TCanvas canvas(Objects);
    // The layer is moved to x 40, yet neither rotating nor editing writes it back, so the label
    // keeps X 0 and width 30.
    canvas.Layer(0)->SetLocation({40, 25, 70, 45});
    canvas.Layer(0)->RotateRight90();
    canvas.Layer(0)->EditObject();
    EXPECT_EQ(label->X(), 0);   // not even stored
    EXPECT_EQ(label->Width(), 30);
}

// --- the selection frame ----------------------------------------------------------------------

TEST_F(PageObjectLayerTest, SelectionFrameFiltersDragsByKind)
{
    AddObject<TPageBackGround>(Objects)->Bitmap.SetSize(100, 100, clWhite32);
    AddObject<TPageTODAY>(Objects);
    AddObject<TPagePicture>(Objects)->Bitmap.SetSize(100, 100, clWhite32);
    TCanvas canvas(Objects, 0);
    // The rubber frame is added on top of the object layers and given each of them in turn as its
    // child.
    auto* frame = canvas.View.Layers().Add<TPageObjectRubberLayer>();
    using enum TRBDragState;
    // Points of the frame: -1 its first pixel, 0 its middle, 1 its last pixel; 9 outside.
    const struct {
        const char* Where;
        int Col, Row;
        TRBDragState Plain, Background, Today;
    } rows[] = {
        {"inside", 0, 0, dsMove, dsNone, dsMove},
        {"top", 0, -1, dsSizeT, dsNone, dsSizeT},
        {"bottom", 0, 1, dsSizeB, dsSizeB, dsSizeB},
        {"left", -1, 0, dsSizeL, dsSizeL, dsNone},
        {"right", 1, 0, dsSizeR, dsSizeR, dsNone},
        {"top-left", -1, -1, dsSizeTL, dsNone, dsNone},
        {"top-right", 1, -1, dsSizeTR, dsNone, dsNone},
        {"bottom-left", -1, 1, dsSizeBL, dsSizeBL, dsNone},
        {"bottom-right", 1, 1, dsSizeBR, dsSizeBR, dsNone},
        {"outside", 9, 9, dsNone, dsNone, dsNone},
    };
    // Children 0, 1 and 2 are background, TODAY list and picture, in the order they were added.
    for (int child = 0; child < 3; ++child) {
        TPageObjectLayer* layer = canvas.Layer(child);
        layer->SetLocation({50, 50, 150, 150});
        frame->SetChildLayer(layer);
        const QRect r = MakeRect(frame->GetAdjustedLocation());
        // Maps a row's code to a coordinate: -1 the first pixel, 1 the last, 0 one past the
        // middle, and 9 forty pixels beyond the last, outside the frame.
        auto at = [](int where, int first, int last) {
            return where == 9 ? last + 40 : where < 0 ? first : where > 0 ? last : (first + last) / 2 + 1;
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.Where) + " of child " + std::to_string(child));
            const TRBDragState expected = child == 0 ? row.Background : child == 1 ? row.Today : row.Plain;
            EXPECT_EQ(frame->GetDragState(at(row.Col, r.left(), r.right()), at(row.Row, r.top(), r.bottom())), expected);
        }
    }
    // A frame around another kind of layer keeps every drag.
    auto* bar = canvas.View.Layers().Add<TBitmapLayer>();
    bar->SetLocation({50, 50, 150, 150});
    frame->SetChildLayer(bar);
    EXPECT_EQ(frame->GetDragState(100, 100), dsMove);
    EXPECT_EQ(frame->GetDragState(50, 50), dsSizeTL);
}

TEST_F(PageObjectLayerTest, DraggingTheTodayListMovesOnlyItsTopAndBottom)
{
    auto* today = AddObject<TPageTODAY>(Objects);
    TCanvas canvas(Objects);
    // Selecting the list puts a frame on it; its place is 208 wide and 240 high from top 53.
    EXPECT_EQ(canvas.Select(0)->Location(), (TFloatRect{0, 53, 208, 293}));
    // Dragged by its inside to the right and down: only down.
    canvas.Drag(100, 150, 130, 160);
    EXPECT_EQ(canvas.Layer(0)->Location(), (TFloatRect{0, 63, 208, 303}));
    // Its bottom edge sizes it; its left edge and its corners do nothing.
    canvas.Drag(100, 302, 100, 280);
    EXPECT_EQ(canvas.Layer(0)->Location(), (TFloatRect{0, 63, 208, 281}));
    // A drag from the left edge and one from the bottom-right corner leave the place unchanged.
    canvas.Drag(0, 150, 30, 150);
    canvas.Drag(207, 280, 180, 250);
    EXPECT_EQ(canvas.Layer(0)->Location(), (TFloatRect{0, 63, 208, 281}));
    // Stored: Y is 63 - 25 = 38 and the height 281 - 63 = 218; X and width stay 0 and 208.
    canvas.Layer(0)->StoreToObject();
    EXPECT_EQ(today->X(), 0);
    EXPECT_EQ(today->Y(), 38);
    EXPECT_EQ(today->Width(), 208);
    EXPECT_EQ(today->Height(), 218);
}

TEST_F(PageObjectLayerTest, BackgroundFrameOffersNoMoveButSizesAtItsBottom)
{
    auto* background = AddObject<TPageBackGround>(Objects);
    background->Bitmap.SetSize(208, 276, clWhite32);
    TCanvas canvas(Objects);
    canvas.Select(0);
    // Dragging from the inside and from the top edge both do nothing; the place stays {0, 25, 208,
    // 301}, the 276-high image shown below the offset of 25.
    canvas.Drag(100, 150, 120, 170);
    canvas.Drag(104, 25, 104, 60);
    EXPECT_EQ(canvas.Layer(0)->Location(), (TFloatRect{0, 25, 208, 301}));
    // The bottom edge drag of -20 moves the bottom from 301 to 281.
    canvas.Drag(104, 300, 104, 280);
    EXPECT_EQ(canvas.Layer(0)->Location(), (TFloatRect{0, 25, 208, 281}));
}

// --- the object editors -----------------------------------------------------------------------

TEST_F(PageObjectLayerTest, EditObjectOpensTheRegisteredEditorOfTheKind)
{
    const struct {
        const TWItemClassRef* Class;
        const char* Editor;
    } rows[] = {
        {&TPagePicture::StaticClass(), "EditPicture"},
        {&TPageBackGround::StaticClass(), "EditPicture"},
        {&TPageMaskedPicture::StaticClass(), "EditMasked"},
        {&TPageTrashIcon::StaticClass(), "EditMasked"},
        {&TUserButton::StaticClass(), "EditButton"},
        {&TUserMaskedButton::StaticClass(), "EditMaskedButton"},
        {&TPageTODAYINDICATOR::StaticClass(), "EditMasked3StageObj"},
        {&TPageTODAY::StaticClass(), ""},
        {&TPageLABEL::StaticClass(), ""},
    };
    std::vector<TRecordingEditor*> editors;
    // All five editors are registered so an open call can be counted across them, wherever it
    // lands.
    for (const char* name : {"EditPicture", "EditMasked", "EditButton", "EditMaskedButton", "EditMasked3StageObj"})
        editors.push_back(RegisterEditor(QString::fromLatin1(name)));
    TCustomImage32 view;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Class->ClassName().toStdString());
        auto* obj = static_cast<TPageObject*>(Objects.Add(*row.Class));
        EXPECT_EQ(PageObjectEditorName(obj), QLatin1String(row.Editor));
        TPageObjectLayer* layer = TPageObjectLayer::Create(view.Layers(), obj, {}, 0, 25);
        layer->SetLocation({3, 30, 23, 50});
        // Marking the layer modified makes EditObject store the place first; a picture ends at X 3
        // and Y 30 - 25 = 5 with the flag cleared.
        layer->SetModified(true);
        size_t before = 0;
        for (TRecordingEditor* e : editors)
            before += e->Opened.size();
        layer->EditObject();
        size_t after = 0;
        for (TRecordingEditor* e : editors)
            after += e->Opened.size();
        // Labels are excluded from the stored-first check since they are never stored by
        // EditObject.
        if (row.Class != &TPageLABEL::StaticClass()) {
            EXPECT_EQ(obj->X(), 3);   // stored first
            EXPECT_EQ(obj->Y(), 5);
            EXPECT_FALSE(layer->Modified());
        }
        // Kinds with an empty editor name, the TODAY list and the label, open no editor.
        if (*row.Editor == 0) {
            EXPECT_EQ(after, before);
            continue;
        }
        ASSERT_EQ(after, before + 1);
        auto* editor = qobject_cast<TRecordingEditor*>(GetIDEForm(QString::fromLatin1(row.Editor), nullptr));
        ASSERT_NE(editor, nullptr);
        const TRecordingEditor::TCall& call = editor->Opened.back();
        EXPECT_EQ(call.Obj, obj);
        // The editor is opened with the object and three zero arguments, and the layer sets
        // OnApply so each Apply reaches it.
        EXPECT_EQ(call.Arg1, 0);
        EXPECT_EQ(call.Arg2, 0);   // modeless, with Apply
        EXPECT_EQ(call.Arg3, 0);
        EXPECT_TRUE(bool(editor->OnApply));
    }
    EXPECT_EQ(PageObjectEditorName(nullptr), QString());
}

TEST_F(PageObjectLayerTest, EditObjectWithoutRegisteredEditorsOpensNothing)
{
    auto* picture = AddObject<TPagePicture>(Objects);
    TCanvas canvas(Objects);
    canvas.Layer(0)->SetLocation({5, 30, 25, 50});
    // With no editors registered the picture is still stored (X 5), nothing throws and no dialog
    // is shown.
    EXPECT_NO_THROW(canvas.Layer(0)->EditObject());
    EXPECT_EQ(picture->X(), 5);
    EXPECT_TRUE(Dialogs->Calls().empty());
}

TEST_F(PageObjectLayerTest, FirstApplyAfterADragIsKept)
{
    TRecordingEditor* editor = RegisterEditor(QStringLiteral("EditPicture"));
    auto* picture = AddObject<TPagePicture>(Objects);
    picture->Bitmap.SetSize(10, 10, clRed32);
    TCanvas canvas(Objects);
    // Dragged, then the editor opened on it.
    canvas.Layer(0)->SetLocation({5, 30, 15, 40});
    canvas.Layer(0)->SetModified(true);
    canvas.Layer(0)->EditObject();
    // The first Apply after a drag keeps the dragged X 5 along with the new 12 x 12 green image,
    // and the canvas is rebuilt once so its layer shows green.
    editor->Apply([](TPageObject& o) { static_cast<TPagePicture&>(o).Bitmap.SetSize(12, 12, clGreen32); });
    EXPECT_EQ(SizeOf(picture->Bitmap), QSize(12, 12));
    EXPECT_EQ(picture->Bitmap.Pixel(0, 0), clGreen32);
    EXPECT_EQ(picture->X(), 5);
    EXPECT_EQ(canvas.Rebuilds, 1);
    EXPECT_EQ(canvas.Layer(0)->Bitmap().Pixel(0, 0), clGreen32);

    // Dragged again while the editor stays open: the place is kept, the new images too.
    canvas.Layer(0)->SetLocation({40, 60, 52, 72});
    canvas.Layer(0)->SetModified(true);
    editor->Apply([](TPageObject& o) { static_cast<TPagePicture&>(o).Bitmap.SetSize(8, 6, clBlue32); });
    EXPECT_EQ(SizeOf(picture->Bitmap), QSize(8, 6));
    EXPECT_EQ(picture->Bitmap.Pixel(7, 5), clBlue32);
    EXPECT_EQ(picture->X(), 40);
    EXPECT_EQ(picture->Y(), 35);
    EXPECT_EQ(canvas.Layer(0)->Location(), (TFloatRect{40, 60, 48, 66}));
}

TEST_F(PageObjectLayerTest, ApplyReachesTheLayerShowingTheObjectNeverAFreedOne)
{
    TRecordingEditor* editor = RegisterEditor(QStringLiteral("EditMasked"));
    auto* first = AddObject<TPageMaskedPicture>(Objects);
    auto* second = AddObject<TPageMaskedPicture>(Objects);
    second->SetX(30);
    auto canvas = std::make_unique<TCanvas>(Objects);
    // The editor is opened from layer 1, so its object is the second masked picture.
    canvas->Layer(1)->EditObject();
    ASSERT_EQ(editor->Edited, second);

    // The view rebuilt (another page shown and back): the layer the editor was opened from is
    // gone; the apply reaches the new layer of the same object.
    canvas->Build();
    EXPECT_EQ(TPageObjectLayer::FindLayerOf(second), canvas->Layer(1));
    editor->Apply([](TPageObject& o) {
        auto& m = static_cast<TPageMaskedPicture&>(o);
        m.Bitmap.SetSize(5, 5, clRed32);
        m.MaskBitmap.SetSize(5, 5, clWhite32);
    });
    EXPECT_EQ(canvas->Rebuilds, 1);
    EXPECT_EQ(canvas->Layer(1)->Bitmap().Pixel(4, 4), clRed32);
    EXPECT_EQ(SizeOf(canvas->Layer(0)->Bitmap()), QSize(20, 20));

    // No view shows the object any more: the apply touches no layer.
    canvas.reset();
    EXPECT_EQ(TPageObjectLayer::FindLayerOf(second), nullptr);
    EXPECT_NO_THROW(editor->Apply([](TPageObject&) {}));
    (void)first;
}

TEST_F(PageObjectLayerTest, ApplyKeepsTheDragOfTheEditorWhileAnotherViewShowsTheObject)
{
    TRecordingEditor* editor = RegisterEditor(QStringLiteral("EditPicture"));
    auto* picture = AddObject<TPagePicture>(Objects);
    picture->Bitmap.SetSize(10, 10, clRed32);
    // a view that only shows the page (the tester) made its layer before the editor's canvas
    TCustomImage32 shown;
    // This layer is made first, so a lookup by object finds it before the canvas layer unless
    // another rule picks the canvas layer.
    TPageObjectLayer::Create(shown.Layers(), picture, {}, 0, 25);
    TCanvas canvas(Objects);
    canvas.Layer(0)->EditObject();
    canvas.Layer(0)->SetLocation({5, 30, 15, 40});
    canvas.Layer(0)->SetModified(true);
    // While the canvas layer is modified, the lookup returns it instead of the earlier layer, so
    // the apply stores the drag from the layer the user moved: X 5 after the apply.
    EXPECT_EQ(TPageObjectLayer::FindLayerOf(picture), canvas.Layer(0));
    editor->Apply([](TPageObject& o) { static_cast<TPagePicture&>(o).Bitmap.SetSize(12, 12, clGreen32); });
    EXPECT_EQ(SizeOf(picture->Bitmap), QSize(12, 12));
    EXPECT_EQ(picture->Bitmap.Pixel(0, 0), clGreen32);
    EXPECT_EQ(picture->X(), 5);
    EXPECT_EQ(canvas.Rebuilds, 1);
    // with nothing moved the first made answers, as before
    EXPECT_EQ(TPageObjectLayer::FindLayerOf(picture), shown.Layers().Items(0));
    shown.Layers().Clear();
}

// --- pixels -----------------------------------------------------------------------------------

TEST_F(PageObjectLayerTest, PageRenderedOffscreenBlendsPicturesOverTheBackground)
{
    auto* background = AddObject<TPageBackGround>(Objects);
    background->Bitmap.SetSize(208, 276, 0xFF204060u);
    auto* picture = AddObject<TPagePicture>(Objects);
    picture->SetX(10);
    picture->SetY(10);
    picture->Bitmap.SetSize(4, 4, 0x80FF0000u);
    picture->Bitmap.SetPixel(3, 3, 0x00FF0000u);
    auto* masked = AddObject<TPageMaskedPicture>(Objects);
    masked->SetX(20);
    masked->SetY(0);
    masked->Bitmap.SetSize(2, 2, 0xFF00FF00u);
    masked->MaskBitmap.SetSize(2, 2, Gray32(64));
    TCanvas canvas(Objects);
    // Outside the page: the screen picture; the background under the status bar's place.
    EXPECT_EQ(canvas.Screen(0, 0), Gray32(200));
    EXPECT_EQ(canvas.Screen(0, 25), 0xFF204060u);
    EXPECT_EQ(canvas.Screen(207, 300), 0xFF204060u);
    EXPECT_EQ(canvas.Screen(0, 301), Gray32(200));
    // Red at alpha 128 over $204060: R (255 * 128 + 32 * 127) / 255 = 144, G 64 * 127 / 255 = 32,
    // B 96 * 127 / 255 = 48, each rounded to nearest.
    EXPECT_EQ(canvas.Screen(10, 35), 0xFF902030u);
    // The picture at (10, 10) is drawn at (10, 35); its pixel (3, 3) has alpha 0 and so shows the
    // background at (13, 38); x 14 lies past its 4 columns.
    EXPECT_EQ(canvas.Screen(12, 37), 0xFF902030u);
    EXPECT_EQ(canvas.Screen(13, 38), 0xFF204060u);   // alpha 0 leaves the background
    EXPECT_EQ(canvas.Screen(14, 35), 0xFF204060u);
    // Green through a mask of grey 64: R 32 * 191 / 255 = 24, G (255 * 64 + 64 * 191) / 255 = 112,
    // B 96 * 191 / 255 = 72.
    EXPECT_EQ(canvas.Screen(20, 25), 0xFF187048u);
    // The masked picture at (20, 0) is drawn from y 25 as a 2 x 2 block, so x 22 is the background
    // again.
    EXPECT_EQ(canvas.Screen(21, 26), 0xFF187048u);
    EXPECT_EQ(canvas.Screen(22, 26), 0xFF204060u);
}

// Every kind on one page over the status bars and the screen, written to a picture when
// VELMORAN_GRAB_DIR names a folder, so the page can be looked at.
TEST_F(PageObjectLayerTest, PageWithEveryKind)
{
    TSkinModule module;
    auto* background = AddObject<TPageBackGround>(Objects);
    background->Bitmap.SetSize(208, 276);
    // A gradient of red 120 + y / 4 and green 160 + x / 4 stays inside a byte: at most 120 + 68 =
    // 188 and 160 + 51 = 211.
    for (int y = 0; y < 276; ++y)
        for (int x = 0; x < 208; ++x)
            background->Bitmap.SetPixel(x, y, Color32(uint8_t(120 + y / 4), uint8_t(160 + x / 4), 230));
    auto* lock = AddObject<TPageLockIcon>(Objects);
    lock->SetX(170);
    lock->SetY(240);
    lock->Bitmap.SetSize(24, 24, 0xFFC08000u);
    lock->MaskBitmap.SetSize(24, 24, clBlack32);
    lock->MaskBitmap.FillRect(4, 4, 20, 20, clWhite32);
    auto* today = AddObject<TPageTODAY>(Objects);
    today->SetHeight(150);
    today->SetTextColor(QStringLiteral("202020"));
    today->SetHighlightColor(QStringLiteral("3050A0"));
    auto* indicator = AddObject<TPageTODAYINDICATOR>(Objects);
    indicator->SetX(8);
    indicator->SetY(182);
    indicator->DeSelBitmap.SetSize(22, 22, 0xFF2080FFu);
    indicator->DeSelMaskedBitmap.SetSize(22, 22, Gray32(180));
    auto* label = AddObject<TPageLABEL>(Objects);
    label->SetX(40);
    label->SetY(182);
    label->SetWidth(120);
    label->SetHeight(22);
    label->SetFontName(QStringLiteral("SwissA"));
    label->SetFontSize(16);
    label->SetIsBold(true);
    label->SetAlign(TLabelAlign::taCentered);
    label->SetTextColor(QStringLiteral("FFFFFF"));
    label->SetLabelType(0);
    label->SetTextArgument(QStringLiteral("Velmoran"));
    auto* clock = AddObject<TPageLABEL>(Objects);
    clock->SetX(10);
    clock->SetY(210);
    clock->SetWidth(150);
    clock->SetHeight(50);
    clock->SetFontName(QStringLiteral("Digital"));
    clock->SetTextColor(QStringLiteral("00FF40"));
    auto* picture = AddObject<TPagePicture>(Objects);
    picture->SetX(160);
    picture->SetY(182);
    picture->Bitmap.SetSize(30, 20);
    // Alpha grows by 8 per column, from 0 to 232, so the picture fades in from the left.
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 20; ++y)
            picture->Bitmap.SetPixel(x, y, Color32(255, 0, 0, uint8_t(x * 8)));
    auto* button = AddObject<TUserButton>(Objects);
    button->SetX(100);
    button->SetY(215);
    button->Bitmap.SetSize(40, 16, 0xFF606060u);
    button->Bitmap.FillRect(1, 1, 39, 15, 0xFFE0E0E0u);
    auto* maskedButton = AddObject<TUserMaskedButton>(Objects);
    maskedButton->SetX(150);
    maskedButton->SetY(215);
    maskedButton->Bitmap.SetSize(16, 16, 0xFF00A000u);
    maskedButton->MaskBitmap.SetSize(16, 16, clBlack32);
    // Row i is white from 8 - i / 2 to 8 + i / 2: a single pixel at row 0, columns 1 to 15 at row
    // 15, a triangle.
    for (int i = 0; i < 16; ++i)
        maskedButton->MaskBitmap.HorzLine(8 - i / 2, i, 8 + i / 2, clWhite32);
    // Left without an image, so the layer build gives it the default 20 x 20.
    auto* empty = AddObject<TPagePicture>(Objects);
    empty->SetX(186);
    empty->SetY(150);

    for (const float zoom : {1.0f, 2.0f}) {
        TCanvas canvas(Objects);
        canvas.View.SetScaleMode(TScaleMode::smScale);
        canvas.View.SetScale(zoom);
        // The view is the page height plus both bars, 320 pixels, scaled by the zoom.
        canvas.View.SetSize(int(208 * zoom), int(320 * zoom));
        // The status bars, as the page editor lays them over the objects.
        for (const bool top : {true, false}) {
            auto* bar = canvas.View.Layers().Add<TBitmapLayer>();
            module.LoadStoreBitmap(top ? ImageStoreIndex::Z208ScreenUp : ImageStoreIndex::Z208ScreenDown, bar->Bitmap());
            bar->Bitmap().SetDrawMode(TDrawMode::dmBlend);
            bar->SetScaled(true);
            const TFloat y = top ? 0 : TFloat(320 - bar->Bitmap().Height());
            bar->SetLocation({0, y, 208, y + TFloat(bar->Bitmap().Height())});
        }
        const TBitmap32& screen = canvas.View.PaintBuffer();
        EXPECT_EQ(screen.Width(), int(208 * zoom));
        // The label's white text and the masked button's green are somewhere on the screen.
        int white = 0, green = 0;
        for (int y = 0; y < screen.Height(); ++y)
            for (int x = 0; x < screen.Width(); ++x) {
                white += screen.Pixel(x, y) == clWhite32;
                green += screen.Pixel(x, y) == 0xFF00A000u;
            }
        // The counts of exact white and green are checked only at zoom 1; at zoom 2 only the width
        // is checked before the save.
        if (zoom == 1.0f) {
            EXPECT_GT(white, 20);
            EXPECT_GT(green, 20);
        }
        // SaveGrab is expected to succeed at both zooms, writing one file per zoom factor.
        EXPECT_TRUE(SaveGrab(screen.AsQImage(), QStringLiteral("page-every-kind-x%1.png").arg(int(zoom))));
    }
}

} // namespace

#include "UnitEditorLayers_guitests.moc"
