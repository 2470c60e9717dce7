// The "Adjust Curves" dialog under the offscreen platform: strokes drawn with the mouse on the
// graph preview exactly what the curves tool makes of the same strokes, Cancel and the close box
// put the picture back, and every showing starts afresh. With VELMORAN_GRAB_DIR set, the grab
// of the dialog is saved there as a PNG file to be looked at.
#include "imaging/effects/dialogs/XGR32_DlgCurvesAdj.h"

#include "common/Grabs.h"
#include "common/ModalSteps.h"
#include "common/PixelChecks.h"
#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ImageControl.h"
#include "platform/widgets/ModalRunner.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

using VelmoranTests::OnModal;

namespace {

// Smooth ramps with a bright lump and alpha that varies, with drawing properties of its own.
struct TPhoto : TBitmap32 {
    TPhoto() : TBitmap32(96, 64)
    {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x) {
                const int d = (x - 60) * (x - 60) + (y - 24) * (y - 24);
                const int lump = d < 300 ? 90 - d * 90 / 300 : 0;
                SetPixel(x, y, Color32(uint8_t(std::min(255, 30 + x * 2 + lump)), uint8_t(40 + y * 2 + lump / 2),
                                       uint8_t(200 - x - y / 2), uint8_t(128 + (x + y) % 128)));
            }
        SetDrawMode(TDrawMode::dmBlend);
        SetMasterAlpha(222);
    }
};

// A stroke on the graph control, pointer positions in its pixels; the same stroke replayed on
// a tool of our own through the same mapping.
struct TStroke {
    std::vector<QPoint> Points;

    void DrawOn(TfrmGimpCurves& form) const
    {
        QWidget* graph = form.img32Graph;
        QTest::mousePress(graph, Qt::LeftButton, {}, Points.front());
        for (size_t i = 1; i < Points.size(); ++i)
            QTest::mouseMove(graph, Points[i]);
        QTest::mouseRelease(graph, Qt::LeftButton, {}, Points.back());
    }
    void ReplayOn(TGimpCurvesTool32& tool) const
    {
        const auto at = [](QPoint p) { return TGimpCurvesTool32::GraphCoordinates(p.x(), p.y(), 256, 256); };
        tool.GraphMouseDown(at(Points.front()).x(), at(Points.front()).y());
        for (size_t i = 1; i < Points.size(); ++i)
            tool.GraphMouseMove(at(Points[i]).x(), at(Points[i]).y(), true);
        tool.GraphMouseUp();
    }
};

struct CurvesDialogTest : testing::Test {
    TfrmGimpCurves Form;
    TPhoto Picture;
    const TPhoto Original;
    void TearDown() override
    {
        SetModalHook({});
        LastFormsPosX = LastFormsPosY = 0;
    }
};

} // namespace

TEST_F(CurvesDialogTest, IsADialogWithItsControlsAtThePartsSizes)
{
    EXPECT_EQ(Form.windowTitle(), u"Adjust Curves"_s);
    EXPECT_EQ(Form.objectName(), u"frmGimpCurves"_s);
    EXPECT_EQ(Form.windowType(), Qt::Dialog) << "a dialog border, not a tool window's";
    EXPECT_EQ(Form.size(), QSize(436, 403));
    ASSERT_EQ(Form.cmbbxCurvesChannel->count(), 4);
    const QString channels[] = {u"Value"_s, u"Red"_s, u"Green"_s, u"Blue"_s};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Form.cmbbxCurvesChannel->itemText(i), channels[i]);
    EXPECT_EQ(Form.lblCurvesChannel->text(), u"Channel:"_s);
    EXPECT_EQ(Form.btnCurveChannelRest->text(), u"Channel Rest"_s);
    EXPECT_EQ(Form.btnCurvesResetAllChannels->text(), u"Reset"_s);
    EXPECT_EQ(Form.grpbxCurvesType->title(), u"Curves Type:"_s);
    EXPECT_EQ(Form.spdbtnLinearHistogram->toolTip(), u"Linear"_s);
    EXPECT_EQ(Form.spdbtnLogHistogram->toolTip(), u"Logarithmic"_s);
    EXPECT_TRUE(Form.spdbtnLinearHistogram->isChecked());
    EXPECT_TRUE(Form.spdbtnSmoothCurve->isChecked());
    EXPECT_EQ(Form.OKButton->text(), u"OK"_s);
    EXPECT_EQ(Form.CancelButton->text(), u"Cancel"_s);
    EXPECT_EQ(Form.Panel1->size(), QSize(313, 313));
    EXPECT_EQ(Form.img32Graph->geometry(), QRect(40, 17, 256, 256));
    EXPECT_EQ(Form.img32YRange->geometry(), QRect(16, 17, 12, 256));
    EXPECT_EQ(Form.img32XRange->geometry(), QRect(40, 285, 256, 12));
    EXPECT_EQ(Form.GraphPicture().BoundsRect(), QRect(0, 0, 256, 256));
    EXPECT_EQ(Form.XRangePicture().BoundsRect(), QRect(0, 0, 256, 12));
    EXPECT_EQ(Form.YRangePicture().BoundsRect(), QRect(0, 0, 12, 256));
    EXPECT_EQ(Form.img32Graph->cursor().shape(), Qt::CrossCursor);

    // Laid out, every control lies whole inside the client area, and none covers another.
    Form.show();
    const QWidget* controls[] = {Form.lblCurvesChannel, Form.cmbbxCurvesChannel, Form.btnCurveChannelRest,
                                 Form.btnCurvesResetAllChannels, Form.GroupBox1, Form.grpbxHistogramType,
                                 Form.grpbxCurvesType, Form.Panel1, Form.OKButton, Form.CancelButton};
    for (const QWidget* w : controls) {
        const QRect r(w->mapTo(&Form, QPoint(0, 0)), w->size());
        EXPECT_TRUE(Form.rect().contains(r)) << w->objectName().toStdString();
        for (const QWidget* other : controls)
            if (other != w && !other->isAncestorOf(w) && !w->isAncestorOf(other)) {
                const QRect o(other->mapTo(&Form, QPoint(0, 0)), other->size());
                EXPECT_FALSE(r.intersects(o)) << w->objectName().toStdString() << " / " << other->objectName().toStdString();
            }
    }
    EXPECT_GE(Form.grpbxCurvesType->width(), Form.grpbxCurvesType->minimumSizeHint().width());
    Form.hide();
}

TEST_F(CurvesDialogTest, NoBitmapAnswersFalseAndShowsNothing)
{
    bool shown = false;
    SetModalHook([&](QDialog& d) {
        shown = true;
        d.done(mrCancel);
    });
    EXPECT_FALSE(Form.Execute(nullptr));
    EXPECT_FALSE(shown);
    EXPECT_EQ(Form.Tool(), nullptr);
}

TEST_F(CurvesDialogTest, StrokesOnTheGraphPreviewWhatTheToolMakesOfThem)
{
    const TStroke smooth{{{66, 192}, {70, 150}, {66, 118}}};    // a point made near x 64 and lifted
    const TStroke far{{{200, 120}, {230, 60}}};                 // another, further right
    const TStroke freehand{{{13, 240}, {60, 200}, {120, 40}, {250, 30}}};
    TGimpCurvesTool32 expected(Original);
    OnModal<TfrmGimpCurves>([&](TfrmGimpCurves& f) {
        ASSERT_NE(f.Tool(), nullptr);
        EXPECT_TRUE(SamePixels(Picture, Original)) << "nothing is previewed at execute";

        // While the button is down only the graph follows; the preview comes at release.
        QTest::mousePress(f.img32Graph, Qt::LeftButton, {}, smooth.Points[0]);
        EXPECT_TRUE(f.Dragging());
        EXPECT_TRUE(SamePixels(Picture, Original));
        for (size_t i = 1; i < smooth.Points.size(); ++i)
            QTest::mouseMove(f.img32Graph, smooth.Points[i]);
        QTest::mouseRelease(f.img32Graph, Qt::LeftButton, {}, smooth.Points.back());
        EXPECT_FALSE(f.Dragging());
        smooth.ReplayOn(expected);
        far.DrawOn(f);
        far.ReplayOn(expected);
        EXPECT_EQ(f.Tool()->Curves.Curve, expected.Curves.Curve);
        TBitmap32 want;
        expected.ApplyCurves(want);
        EXPECT_TRUE(SamePixels(Picture, want));
        // The point lifted to graph y = round (115 / 250 x 255) = 117: value 138 at x 64.
        EXPECT_EQ(f.Tool()->Curves.Curve[0][64], 138);

        // A free red curve drawn over the smooth value curve: both in the preview.
        f.cmbbxCurvesChannel->setCurrentIndex(1);
        expected.SetChannel(1);
        QTest::mouseClick(f.spdbtnFreeCurve, Qt::LeftButton);
        expected.SetCurveType(CurveFree);
        freehand.DrawOn(f);
        freehand.ReplayOn(expected);
        EXPECT_EQ(f.Tool()->Curves.Curve, expected.Curves.Curve);
        expected.ApplyCurves(want);
        EXPECT_TRUE(SamePixels(Picture, want));
        EXPECT_NE(RedComponent(Picture.Pixel(10, 10)), RedComponent(Original.Pixel(10, 10)));
        f.OKButton->click();
    });
    EXPECT_TRUE(Form.Execute(&Picture));
    TBitmap32 want;
    expected.ApplyCurves(want);
    EXPECT_TRUE(SamePixels(Picture, want)) << "OK keeps the last preview";
    EXPECT_EQ(Picture.DrawMode(), TDrawMode::dmBlend);
    EXPECT_EQ(Picture.MasterAlpha(), 222);
    EXPECT_EQ(Form.Tool(), nullptr);
}

TEST_F(CurvesDialogTest, ResetButtonsPreviewTheResetCurves)
{
    OnModal<TfrmGimpCurves>([&](TfrmGimpCurves& f) {
        TStroke{{{128, 128}, {128, 40}}}.DrawOn(f); // value raised
        f.cmbbxCurvesChannel->setCurrentIndex(3);
        TStroke{{{128, 128}, {128, 230}}}.DrawOn(f); // blue lowered
        EXPECT_LT(BlueComponent(Picture.Pixel(50, 30)), BlueComponent(Original.Pixel(50, 30)));

        // "Channel Rest": blue back to identity, the value curve still applied.
        QTest::mouseClick(f.btnCurveChannelRest, Qt::LeftButton);
        TGimpCurvesTool32 valueOnly(Original);
        TStroke{{{128, 128}, {128, 40}}}.ReplayOn(valueOnly);
        TBitmap32 want;
        valueOnly.ApplyCurves(want);
        EXPECT_TRUE(SamePixels(Picture, want));
        EXPECT_EQ(f.Tool()->Curves.Curve[3][128], 128);
        // The graph shows the channel's curve again: the diagonal through its middle.
        EXPECT_EQ(f.GraphPicture().Pixel(128, 127), clBlack32);

        // "Reset": every channel, and the picture as it was.
        QTest::mouseClick(f.btnCurvesResetAllChannels, Qt::LeftButton);
        EXPECT_TRUE(SamePixels(Picture, Original));
        EXPECT_EQ(f.Tool()->Curves.Curve[0][128], 128);
        f.OKButton->click();
    });
    EXPECT_TRUE(Form.Execute(&Picture));
    EXPECT_TRUE(SamePixels(Picture, Original));
}

// The two colour bars show the channel the box says, also after "Channel Rest": resetting Red
// turned the bottom bar grey while the box still said Red. The bottom bar: the channel's curve in
// the channel's colour above its plain ramp; the side bar: the plain ramp.
TEST_F(CurvesDialogTest, TheColourBarsShowTheSelectedChannelAlsoAfterChannelRest)
{
    OnModal<TfrmGimpCurves>([&](TfrmGimpCurves& f) {
        const auto inChannel = [](int channel, uint8_t v) {
            return Color32(channel == 1 ? v : 0, channel == 2 ? v : 0, channel == 3 ? v : 0);
        };
        for (const int channel : {1, 2, 3}) {
            SCOPED_TRACE(f.cmbbxCurvesChannel->itemText(channel).toStdString());
            f.cmbbxCurvesChannel->setCurrentIndex(channel);
            TStroke{{{128, 128}, {128, 200}}}.DrawOn(f); // the channel lowered
            const TCurveTable& curve = f.Tool()->Curves.Curve[size_t(channel)];
            ASSERT_LT(curve[128], 128);
            for (const bool reset : {false, true}) {
                SCOPED_TRACE(reset ? "after Channel Rest" : "lowered");
                if (reset)
                    QTest::mouseClick(f.btnCurveChannelRest, Qt::LeftButton);
                if (reset && channel == 1)
                    SaveGrab(f, QStringLiteral("curves-red-after-channel-rest.png"));
                for (const int x : {0, 64, 128, 200, 255}) {
                    EXPECT_EQ(f.XRangePicture().Pixel(x, 2), inChannel(channel, curve[size_t(x)])) << x;
                    EXPECT_EQ(f.XRangePicture().Pixel(x, 9), inChannel(channel, uint8_t(x))) << x;
                    EXPECT_EQ(f.YRangePicture().Pixel(5, 255 - x), inChannel(channel, uint8_t(x))) << x;
                }
            }
            EXPECT_EQ(curve[128], 128);
        }
        // The value channel's bars are grey.
        f.cmbbxCurvesChannel->setCurrentIndex(0);
        EXPECT_EQ(f.XRangePicture().Pixel(200, 2), Gray32(200));
        EXPECT_EQ(f.XRangePicture().Pixel(200, 9), Gray32(200));
        EXPECT_EQ(f.YRangePicture().Pixel(5, 55), Gray32(200));
        f.OKButton->click();
    });
    EXPECT_TRUE(Form.Execute(&Picture));
}

TEST_F(CurvesDialogTest, CancelAndTheCloseBoxPutThePictureBack)
{
    // The close box counts as Cancel, so a preview never stays behind a closed window.
    for (const bool closeBox : {false, true}) {
        OnModal<TfrmGimpCurves>([&](TfrmGimpCurves& f) {
            TStroke{{{60, 200}, {90, 30}}}.DrawOn(f);
            QTest::mouseClick(f.btnCurveChannelRest, Qt::LeftButton);
            TStroke{{{100, 150}, {100, 20}}}.DrawOn(f);
            ASSERT_FALSE(SamePixels(Picture, Original));
            f.move(120, 80);
            if (closeBox)
                f.close();
            else
                f.CancelButton->click();
        });
        EXPECT_FALSE(Form.Execute(&Picture)) << closeBox;
        EXPECT_TRUE(SamePixels(Picture, Original)) << closeBox;
        EXPECT_EQ(Picture.DrawMode(), TDrawMode::dmBlend);
        EXPECT_EQ(Picture.MasterAlpha(), 222);
        EXPECT_EQ(LastFormsPosX, Form.x());
        EXPECT_EQ(LastFormsPosY, Form.y());
        // Both copies are emptied, not freed.
        ASSERT_NE(Form.Protocol().RestoreCopy(), nullptr);
        EXPECT_TRUE(Form.Protocol().RestoreCopy()->Empty());
        ASSERT_NE(Form.Protocol().PreviewBase(), nullptr);
        EXPECT_TRUE(Form.Protocol().PreviewBase()->Empty());
        EXPECT_FALSE(Form.Protocol().IsOpen());
    }
}

TEST_F(CurvesDialogTest, TheScreenCursorGoesBackWhenThePointerLeavesTheGraph)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    OnModal<TfrmGimpCurves>([&](TfrmGimpCurves& f) {
        // Over an empty slot the size-all cursor says a click makes a point there.
        QTest::mouseMove(f.img32Graph, QPoint(130, 100));
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
        EXPECT_EQ(f.lblXCoord->text(), u"X: 130"_s);
        EXPECT_EQ(f.lblYCoord->text(), u"Y: 99"_s);
        // Near a point: the graph's own cross again.
        QTest::mouseMove(f.img32Graph, QPoint(250, 5));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        QTest::mouseMove(f.img32Graph, QPoint(130, 100));
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(f.img32Graph, &leave);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

        // Closing over the graph puts it back too.
        QTest::mouseMove(f.img32Graph, QPoint(134, 100));
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        f.CancelButton->click();
    });
    Form.Execute(&Picture);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(CurvesDialogTest, EveryShowingStartsAfreshFromThePictureAtExecute)
{
    OnModal<TfrmGimpCurves>([&](TfrmGimpCurves& f) {
        EXPECT_TRUE(f.lblXCoord->text().isEmpty());
        f.cmbbxCurvesChannel->setCurrentIndex(2);
        QTest::mouseClick(f.spdbtnLogHistogram, Qt::LeftButton);
        QTest::mouseClick(f.spdbtnFreeCurve, Qt::LeftButton);
        TStroke{{{20, 20}, {240, 20}}}.DrawOn(f);
        EXPECT_EQ(f.Tool()->Channel(), 2);
        EXPECT_EQ(f.Tool()->HistogramScale(), HistogramLogarithmic);
        EXPECT_EQ(f.Tool()->CurveKind(), CurveFree);
        f.OKButton->click();
    });
    ASSERT_TRUE(Form.Execute(&Picture));
    TBitmap32 kept;
    kept.Assign(Picture);

    OnModal<TfrmGimpCurves>([&](TfrmGimpCurves& f) {
        const TGimpCurvesTool32* tool = f.Tool();
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(SamePixels(tool->Source(), kept)) << "made from the picture as it is now";
        EXPECT_EQ(tool->Channel(), 0);
        EXPECT_EQ(tool->HistogramScale(), HistogramLinear);
        EXPECT_EQ(tool->CurveKind(), CurveSmooth);
        EXPECT_EQ(tool->Curves.Curve[2][100], 100);
        EXPECT_EQ(f.cmbbxCurvesChannel->currentIndex(), 0);
        EXPECT_TRUE(f.spdbtnLinearHistogram->isChecked());
        EXPECT_TRUE(f.spdbtnSmoothCurve->isChecked());
        EXPECT_TRUE(f.lblXCoord->text().isEmpty());
        EXPECT_TRUE(f.lblYCoord->text().isEmpty());
        // The bars and the graph show the fresh tool: a grey ramp and the diagonal.
        EXPECT_EQ(f.YRangePicture().Pixel(6, 0), Gray32(255));
        EXPECT_EQ(f.XRangePicture().Pixel(200, 0), Gray32(200));
        EXPECT_EQ(f.GraphPicture().Pixel(128, 127), clBlack32);
        f.CancelButton->click();
    });
    EXPECT_FALSE(Form.Execute(&Picture));
    EXPECT_TRUE(SamePixels(Picture, kept));
}

TEST_F(CurvesDialogTest, ChannelAndHistogramButtonsRedrawGraphAndBars)
{
    OnModal<TfrmGimpCurves>([&](TfrmGimpCurves& f) {
        const TGimpHistogram32& histogram = f.Tool()->Histogram();
        const auto barPixels = [&] {
            int n = 0;
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x)
                    n += f.GraphPicture().Pixel(x, y) == TGimpHistogram32::BarColor;
            return n;
        };
        f.cmbbxCurvesChannel->setCurrentIndex(1);
        EXPECT_EQ(f.Tool()->Channel(), 1);
        EXPECT_EQ(f.YRangePicture().Pixel(3, 0), Color32(255, 0, 0));
        EXPECT_GT(histogram.GetMaximum(1), 0);
        const int linear = barPixels();
        QTest::mouseClick(f.spdbtnLogHistogram, Qt::LeftButton);
        EXPECT_TRUE(f.spdbtnLogHistogram->isChecked());
        EXPECT_FALSE(f.spdbtnLinearHistogram->isChecked());
        EXPECT_EQ(histogram.ScaleKind, HistogramLogarithmic);
        EXPECT_GT(barPixels(), linear) << "short columns grow in the logarithmic scale";
        // The graph is the histogram's picture with the curve graph over it.
        EXPECT_EQ(f.GraphPicture().Pixel(1, 255), histogram.Picture().Pixel(1, 255));
        f.cmbbxCurvesChannel->setCurrentIndex(3);
        EXPECT_EQ(f.YRangePicture().Pixel(3, 255), Color32(0, 0, 0));
        EXPECT_EQ(f.YRangePicture().Pixel(3, 0), Color32(0, 0, 255));
        f.CancelButton->click();
    });
    Form.Execute(&Picture);
}

TEST_F(CurvesDialogTest, GrabWithAHistogram)
{
    OnModal<TfrmGimpCurves>([&](TfrmGimpCurves& f) {
        TStroke{{{70, 180}, {72, 150}}}.DrawOn(f);
        TStroke{{{190, 70}, {188, 40}}}.DrawOn(f);
        QTest::mouseMove(f.img32Graph, QPoint(128, 128));
        QCoreApplication::processEvents();
        const QImage shot = f.grab().toImage();
        SaveGrab(shot, "curves-dialog.png");
        // The screen shows the graph and the bars as they are drawn.
        const QPoint graph = f.img32Graph->mapTo(&f, QPoint(0, 0));
        const QPoint xbar = f.img32XRange->mapTo(&f, QPoint(0, 0));
        const qreal dpr = shot.devicePixelRatio();
        for (const QPoint p : {QPoint(1, 250), QPoint(128, 128), QPoint(65, 100), QPoint(200, 60)})
            EXPECT_EQ(shot.pixel((graph + p) * dpr) | 0xFF000000u, f.GraphPicture().Pixel(p.x(), p.y()) | 0xFF000000u);
        EXPECT_EQ(shot.pixel((xbar + QPoint(30, 2)) * dpr) | 0xFF000000u, f.XRangePicture().Pixel(30, 2));
        f.CancelButton->click();
    });
    Form.Execute(&Picture);
}
