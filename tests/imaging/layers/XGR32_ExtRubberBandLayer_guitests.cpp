// The selection frame in a shown image view under the offscreen platform: dragging a layer
// through its frame with the mouse, and the picture of a view with grid, layer and frame.
// With VELMORAN_GRAB_DIR set, the grabs are saved there as PNG files to be looked at.
#include "imaging/layers/XGR32_ExtRubberBandLayer.h"

#include "common/Grabs.h"

#include "imaging/layers/XGR32_GridLayer.h"
#include "imaging/layers/XGR32_LayerCursors.h"
#include "platform/widgets/Cursors.h"
#include "platform/widgets/ImageViewWidget.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// An image editor's view: a 240 x 160 image, the grid at the bottom, one turned picture layer
// and the selection frame on top, bound to the layer.
struct TEditorView {
    TEditorView()
    {
        LoadCursorSet();
        Widget.resize(340, 240);
        TImgView32& view = *Widget.ImgView();
        view.SetColor(clGray);
        TBitmap32& image = view.Bitmap();
        image.SetSize(240, 160);
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 240; ++x)
                image.SetPixel(x, y, ((x / 8 + y / 8) % 2) ? 0xFFF0F0F0u : 0xFFD8D8D8u);
        TLayerCollection& layers = view.Layers();
        Grid = layers.Add<TGridLayer>();
        Grid->SetScaled(true);
        Grid->SetVisible(true);
        Layer = layers.Add<TExtBitmapLayer>();
        TBitmap32& picture = Layer->Bitmap();
        picture.SetSize(80, 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const double d = std::hypot(x - 40.0, (y - 30.0) * 4 / 3) / 40.0;
                const uint8_t a = uint8_t(d < 0.8 ? 255 : d < 1.0 ? 255 * (1.0 - d) / 0.2 : 0);
                picture.SetPixel(x, y, Color32(uint8_t(60 + x * 2), uint8_t(40 + y * 3), 200, a));
            }
        picture.SetDrawMode(TDrawMode::dmBlend);
        picture.SetStretchFilter(TStretchFilter::sfLinear);
        Layer->SetScaled(true);
        Layer->SetPivotAnchor(0);
        Layer->SetPosition(50, 40);
        Layer->SetAngle(20);
        Frame = layers.Add<TExtRubberBandLayer>();
        Frame->SetHandleFill(clWhite32);
        Frame->SetHandleFrame(clBlack32);
        Frame->SetOptions(255 & ~foAlwaysPivot);
        Frame->SetSnapGrid(Grid);
        Frame->SetChildLayer(Layer);
        Widget.show();
        Exposed = QTest::qWaitForWindowExposed(&Widget);
    }
    // Where an image point is on the viewport.
    QPoint ViewPoint(double x, double y)
    {
        const TFloatPoint p = Widget.Image().BitmapToControl(TFloatPoint{TFloat(x), TFloat(y)});
        return QPoint(int(std::lround(p.X)), int(std::lround(p.Y)));
    }
    QWidget* Viewport() { return Widget.viewport(); }
    // The moves carry the keys held (QTest::mouseMove sends none).
    void Move(QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QTest::mouseEvent(QTest::MouseMove, Viewport(), Qt::NoButton, keys, to);
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        Move(from, keys);
        QTest::mousePress(Viewport(), Qt::LeftButton, keys, from);
        Move((from + to) / 2, keys);
        Move(to, keys);
        QTest::mouseRelease(Viewport(), Qt::LeftButton, keys, to);
    }
    TImage32Widget Widget;
    TGridLayer* Grid = nullptr;
    TExtBitmapLayer* Layer = nullptr;
    TExtRubberBandLayer* Frame = nullptr;
    bool Exposed = false;
};

} // namespace

TEST(ExtRubberBandLayerGui, ViewShowsGridLayerAndFrame)
{
    TEditorView v;
    ASSERT_TRUE(v.Exposed);
    const QImage shot = v.Viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    SaveGrab(shot, "transforms-view.png");
    // The image is centred in the viewport; the grid's lines run across it.
    const QPoint origin = v.ViewPoint(0, 0);
    EXPECT_EQ(shot.pixel(origin + QPoint(2, 0)), 0xFF7F0000u);   // a dot of the top line
    EXPECT_EQ(shot.pixel(origin + QPoint(2, 15)), 0xFF7F0000u);
    // The layer's centre shows the picture, the frame's handles sit on its turned corners.
    const QColor centre = shot.pixelColor(v.ViewPoint(90, 70));
    EXPECT_GT(centre.blue(), 150);
    EXPECT_LT(centre.red(), 200);
    const std::unique_ptr<TExtAffineTransformation> t = v.Layer->BuildTransformation();
    for (const TFloatPoint corner : {TFloatPoint{0, 0}, TFloatPoint{80, 0}, TFloatPoint{80, 60}, TFloatPoint{0, 60}}) {
        const TFloatPoint image = TransformFloatPoint(*t, corner);
        const QPoint p = v.ViewPoint(image.X, image.Y);
        EXPECT_EQ(shot.pixel(p), 0xFFFFFFFFu) << p.x() << "," << p.y();
        EXPECT_EQ(shot.pixel(p - QPoint(3, 3)), 0xFF000000u) << p.x() << "," << p.y();
    }
}

TEST(ExtRubberBandLayerGui, DraggingInsideTheFrameMovesTheLayer)
{
    TEditorView v;
    ASSERT_TRUE(v.Exposed);
    const QPoint from = v.ViewPoint(70, 80);
    v.Move(from);
    EXPECT_EQ(v.Frame->CurrentZone(), fzMove);
    EXPECT_EQ(v.Viewport()->cursor().shape(), Qt::BitmapCursor);
    v.Drag(from, from + QPoint(25, 15));
    EXPECT_FLOAT_EQ(v.Layer->PositionX(), 75);
    EXPECT_FLOAT_EQ(v.Layer->PositionY(), 55);
    EXPECT_FLOAT_EQ(v.Layer->Angle(), 20);
    EXPECT_FALSE(v.Frame->Dragging());
    v.Frame->Undo();
    EXPECT_FLOAT_EQ(v.Layer->PositionX(), 50);
}

TEST(ExtRubberBandLayerGui, DraggingTheRightSideWithAltScalesAboutThePivot)
{
    TEditorView v;
    ASSERT_TRUE(v.Exposed);
    v.Layer->SetAngle(0);
    v.Frame->SetChildLayer(v.Layer);
    const QPoint from = v.ViewPoint(130, 70);   // the right side, 50 + 80
    v.Move(from);
    ASSERT_EQ(v.Frame->CurrentZone(), fzRight);
    v.Drag(from, from + QPoint(20, 0), Qt::AltModifier);
    // The pivot in the middle stays: the side beyond it moves by the whole drag.
    EXPECT_FLOAT_EQ(v.Layer->ScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(v.Layer->ScaleY(), 1);
    EXPECT_FLOAT_EQ(v.Layer->PositionX(), 50);
    SaveGrab(v.Viewport()->grab().toImage(), "transforms-scaled.png");
}

TEST(ExtRubberBandLayerGui, MoveSnapsToTheGridAndShowsTheSnapCursor)
{
    TEditorView v;
    ASSERT_TRUE(v.Exposed);
    v.Layer->SetAngle(0);
    v.Layer->SetPosition(0, 0);
    v.Frame->SetChildLayer(v.Layer);
    v.Grid->SetSnapFlags(gsGrid);
    v.Grid->SetSnapThreshold(3);
    const QPoint from = v.ViewPoint(30, 30);
    v.Move(from);
    QTest::mousePress(v.Viewport(), Qt::LeftButton, Qt::NoModifier, from);
    v.Move(from + QPoint(14, 31));
    EXPECT_FLOAT_EQ(v.Layer->PositionX(), 15);
    EXPECT_FLOAT_EQ(v.Layer->PositionY(), 30);
    EXPECT_EQ(v.Frame->Cursor(), crFrameMoveSnapped);
    QTest::mouseRelease(v.Viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(14, 31));
}

TEST(ExtRubberBandLayerGui, CursorSetIsRegisteredByNumber)
{
    LoadCursorSet();
    std::vector<TCursor> registered;
    for (const TCursor n : CursorSetNumbers())
        if (HasCursor(n))
            registered.push_back(n);
    const std::vector<TCursor> expected = {288, 294, 313, 333, 381, 382, 383, 384, 385, 386,
                                           391, 392, 393, 394, 395, 396, 397, 398};
    EXPECT_EQ(registered, expected);
    EXPECT_EQ(CursorOf(313).shape(), Qt::BitmapCursor);
    EXPECT_EQ(CursorOf(313).hotSpot(), QPoint(16, 16));
    EXPECT_EQ(CursorOf(250).shape(), Qt::ArrowCursor);

    // A sheet of every picture, four times enlarged on grey, to look at.
    QImage sheet(6 * 136, 3 * 136, QImage::Format_ARGB32);
    sheet.fill(0xFF808080u);
    for (size_t i = 0; i < expected.size(); ++i) {
        const TBitmap32* picture = LayerCursorImage(expected[i]);
        ASSERT_NE(picture, nullptr);
        const QImage big = picture->AsQImage().scaled(picture->Width() * 4, picture->Height() * 4);
        for (int y = 0; y < big.height(); ++y)
            for (int x = 0; x < big.width(); ++x) {
                const QColor c = big.pixelColor(x, y);
                const double a = c.alphaF();
                const int px = int(i % 6) * 136 + 4 + x;
                const int py = int(i / 6) * 136 + 4 + y;
                sheet.setPixelColor(px, py, QColor(int(c.red() * a + 128 * (1 - a)), int(c.green() * a + 128 * (1 - a)),
                                                   int(c.blue() * a + 128 * (1 - a))));
            }
    }
    SaveGrab(sheet, "transforms-cursors.png");
}

TEST(ExtRubberBandLayerGui, ZoomedViewWithGuides)
{
    TEditorView v;
    ASSERT_TRUE(v.Exposed);
    v.Widget.ImgView()->SetScale(3);
    v.Grid->SetColor(gcHalfTicks, 0xFF00A000u);
    v.Grid->SetColor(gcQuarterTicks, 0xFF4040FFu);
    v.Grid->AddVertGuide(70);
    v.Grid->AddHorzGuide(50);
    v.Widget.ImgView()->ScrollToCenter(70, 50);
    QApplication::processEvents();
    const QImage shot = v.Viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    SaveGrab(shot, "transforms-zoomed.png");
    const QPoint guide = v.ViewPoint(70, 50);
    int blue = 0;
    for (int y = 0; y < shot.height(); ++y)
        blue += shot.pixel(guide.x(), y) == 0xFF0000FFu;
    EXPECT_GT(blue, 20);   // dotted, and partly under the layer
    // The frame follows the zoom: a handle at the layer's turned top-left corner.
    const TFloatPoint corner = TransformFloatPoint(*v.Layer->BuildTransformation(), {0, 0});
    const QPoint p = v.ViewPoint(corner.X, corner.Y);
    EXPECT_EQ(shot.pixel(p), 0xFFFFFFFFu);
}
