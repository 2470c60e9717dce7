// The grid lies over the picture from a new editor window's very first opening, standalone and
// on a handed-in picture, and stays there when the window is resized, zoomed and scrolled: the
// lines the window shows run from the picture's top-left corner at the grid's spacing, and the
// snapping of the selection frame puts a point onto a line that is drawn.
#include "imageeditor/FVelmoranImageEditor.h"

#include "common/Grabs.h"
#include "imageeditor/ImageEditorFrames.h"
#include "imageeditor/support/ImgEditorTestSupport.h"
#include "imageeditor/xImgFrameForGridLayer.h"
#include "imageeditor/xImgModule.h"
#include "imaging/colour/XGR32_G32ColorPickerPanel.h"
#include "imaging/layers/XGR32_GridLayer.h"
#include "imaging/layers/XGR32_LayerCursors.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ImageViewWidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kGrid = 15;
constexpr int kThreshold = 4;
// In neither the picture, the area around it nor the frame that marks it.
constexpr QRgb kLineColour = 0xFFFF00FFu;

/** The grid panel set up before the window first opens: shown, lines alone in kLineColour,
 *  snapping to the grid. */
void SetUpGridPanel(TCommonImageEditor& editor)
{
    auto* frame = dynamic_cast<TFrameForImageGridLayer*>(editor.Frames().GridFrame());
    ASSERT_NE(frame, nullptr);
    frame->cGridSize->setValue(kGrid);
    frame->cSnapThreshold->setValue(kThreshold);
    frame->cPickerPanel[0]->Swatch().SetSelectedColor(TColor32(kLineColour));
    frame->cGridHalfTicks->setChecked(false);
    frame->cGridQuarterTicks->setChecked(false);
    frame->cGridSnapGrid->setChecked(true);
    frame->cGridVisible->setChecked(true);
}

/** What the window shows of the view, from a grab of the whole window. */
QImage ShownView(TCommonImageEditor& editor)
{
    QWidget* viewport = editor.PanelForImage()->viewport();
    const QImage window = editor.grab().toImage();
    return window.copy(QRect(viewport->mapTo(&editor, QPoint(0, 0)), viewport->size()));
}

/** The columns (or rows) of the shown view that a dotted line in kLineColour runs along: a
 *  third or more of their pixels over the shown part of the picture. */
std::vector<int> LinesShown(const QImage& shown, const QRect& picture, bool columns)
{
    const QRect seen = picture.adjusted(0, 0, 1, 1).intersected(shown.rect());
    std::vector<int> lines;
    const int across = columns ? seen.height() : seen.width();
    for (int at = columns ? seen.left() : seen.top(); at <= (columns ? seen.right() : seen.bottom()); ++at) {
        int hits = 0;
        for (int along = 0; along < across; ++along) {
            const QPoint p = columns ? QPoint(at, seen.top() + along) : QPoint(seen.left() + along, at);
            hits += shown.pixel(p) == kLineColour;
        }
        if (hits * 3 >= across)
            lines.push_back(at);
    }
    return lines;
}

/** Where the grid's lines belong in the view: at every multiple of the grid in image pixels
 *  from the picture's origin, and the closing line at its far edge. */
std::vector<float> LinesOfThePicture(const TImgView32& view, bool columns)
{
    const int extent = columns ? view.Bitmap().Width() : view.Bitmap().Height();
    std::vector<float> lines;
    const auto at = [&](int image) {
        const TFloatPoint p = view.BitmapToControl(TFloatPoint{TFloat(image), TFloat(image)});
        return float(columns ? p.X : p.Y);
    };
    for (int k = 0; k * kGrid <= extent; ++k)
        lines.push_back(at(k * kGrid));
    lines.push_back(at(extent));
    return lines;
}

bool Near(float expected, int seen) { return std::fabs(expected - float(seen)) <= 1.0f; }

/** The grid the window shows lies on the picture's lines, and every point the selection
 *  frame's snapping moves near a drawn line goes onto that line. */
void ExpectGridOverThePicture(TCommonImageEditor& editor, const std::string& grabName)
{
    QCoreApplication::processEvents();
    const QImage shown = ShownView(editor);
    EXPECT_TRUE(SaveGrab(editor.grab().toImage(), QString::fromStdString(grabName)));
    TImgView32& view = editor.ImgView();
    ASSERT_EQ(QSize(view.Width(), view.Height()), shown.size());
    const QRect picture = view.GetBitmapRect();
    TGridLayer* grid = editor.Document().GridLayer();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->Visible());
    const TExtRubberBandLayer* frame = editor.Document().SelectionFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->SnapGrid(), grid);

    for (const bool columns : {true, false}) {
        SCOPED_TRACE(columns ? "columns" : "rows");
        const std::vector<int> seen = LinesShown(shown, picture, columns);
        const std::vector<float> expected = LinesOfThePicture(view, columns);
        const int extent = columns ? view.Bitmap().Width() : view.Bitmap().Height();
        // The lines drawn between the picture's grid lines, the picture's lines in sight with
        // none drawn, and the drawn lines that a point a little past them does not snap onto.
        std::vector<int> between, snappedElsewhere;
        std::vector<float> missing;
        for (const int line : seen)
            if (std::none_of(expected.begin(), expected.end(), [&](float e) { return Near(e, line); }))
                between.push_back(line);
        const int first = std::max(columns ? picture.left() : picture.top(), 0) + 1;
        const int last = std::min(columns ? picture.right() : picture.bottom(), int(columns ? shown.width() : shown.height()) - 2);
        for (const float e : expected)
            if (e >= first && e <= last && std::none_of(seen.begin(), seen.end(), [&](int line) { return Near(e, line); }))
                missing.push_back(e);
        for (const int line : seen) {
            const TFloatPoint onLine = view.ControlToBitmap(TFloatPoint{TFloat(line) + 0.5f, TFloat(line) + 0.5f});
            const TFloat imageAt = columns ? onLine.X : onLine.Y;
            if (imageAt < 0 || imageAt > extent - 2)
                continue;   // the closing line: beyond it lies no grid line
            TFloatPoint p{imageAt + 2, imageAt + 2};
            const bool snapped = grid->Snap(p);
            const TFloatPoint shownAt = view.BitmapToControl(p);
            if (!snapped || !Near(float(columns ? shownAt.X : shownAt.Y), line))
                snappedElsewhere.push_back(line);
        }
        EXPECT_GE(seen.size(), 3u) << "no grid line runs across the picture";
        EXPECT_EQ(between, std::vector<int>()) << "lines drawn between the picture's grid lines";
        EXPECT_EQ(missing, std::vector<float>()) << "grid lines of the picture not drawn";
        EXPECT_EQ(snappedElsewhere, std::vector<int>()) << "drawn lines the snap does not put a point onto";
    }
}

void Zoom(TCommonImageEditor& editor, TImgAction action, int times)
{
    for (int i = 0; i < times; ++i)
        editor.Action(action)->trigger();
}

/** A picture of opaque ramps, in none of whose pixels a grid line's colour lies. */
void PaintPicture(TBitmap32& b, int width, int height)
{
    b.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y, Color32(uint8_t(x % 200), uint8_t(220 - y % 200), 90, 255));
    b.Changed();
}

struct TGridPlaceCase {
    const char* Name;
    int PictureWidth;   // 0: standalone, with the settings' background
    int PictureHeight;
    /** What the user does once the window is open, before looking. */
    std::function<void(TCommonImageEditor&)> Then;
};

class ImageEditorGridPlace : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadCursorSet();
        ResetImageEditorSettings(GetImgDataModule());
    }
    TFreshEditorRun Run;
    TScriptedDialogsGuard Dialogs;   // nothing here may ask
};

} // namespace

// Each case opens a new window once, with the grid shown and no opening before it. The grid
// was placed from a view that had no size yet (or was scrolled) and sat far off the picture,
// its lines away from the ones the snap puts a point onto.
TEST_F(ImageEditorGridPlace, TheGridLiesOverThePictureFromTheFirstOpening)
{
    const TGridPlaceCase cases[] = {
        {"standalone", 0, 0, nullptr},
        {"standalone, the window made larger", 0, 0, [](TCommonImageEditor& e) { e.resize(1300, 900); }},
        {"standalone, zoomed out", 0, 0, [](TCommonImageEditor& e) { Zoom(e, TImgAction::ZoomOut, 3); }},
        {"standalone, zoomed in and scrolled", 0, 0,
         [](TCommonImageEditor& e) {
             Zoom(e, TImgAction::ZoomIn, 12);
             e.ImgView().SetScrollPos(37, 53);
         }},
        {"standalone, made again by a flatten while zoomed in and scrolled", 0, 0,
         [](TCommonImageEditor& e) {
             Zoom(e, TImgAction::ZoomIn, 12);
             e.ImgView().SetScrollPos(0, 0);
             e.Action(TImgAction::NewEmptyLayer)->trigger();
             e.Action(TImgAction::FlattenToBackground)->trigger();
             e.ImgView().SetScrollPos(29, 71);
         }},
        {"a handed-in picture", 150, 100, nullptr},
        {"a handed-in picture, the window made smaller", 150, 100, [](TCommonImageEditor& e) { e.resize(760, 520); }},
        {"a handed-in picture larger than the view, scrolled", 900, 700,
         [](TCommonImageEditor& e) { e.ImgView().SetScrollPos(101, 47); }},
    };
    int n = 0;
    for (const TGridPlaceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string grab = "image-editor-grid-first-opening-" + std::to_string(++n) + ".png";
        TVelmoranImageEditor editor;
        editor.resize(900, 640);
        ASSERT_NO_FATAL_FAILURE(SetUpGridPanel(editor));
        const auto look = [&] {
            if (c.Then)
                c.Then(editor);
            ExpectGridOverThePicture(editor, grab);
        };
        if (c.PictureWidth == 0) {
            editor.ExecuteFor(nullptr, 0, -1, 0);
            ASSERT_TRUE(editor.isVisible());
            look();
            editor.hide();
            continue;
        }
        TBitmap32 picture;
        PaintPicture(picture, c.PictureWidth, c.PictureHeight);
        bool looked = false;
        TModalHookScope hook([&](QDialog& dialog) {
            look();
            looked = true;
            if (dialog.isVisible())
                dialog.reject();
        });
        editor.ExecuteFor(&picture);
        EXPECT_TRUE(looked);
    }
    EXPECT_EQ(Dialogs->Texts(), QStringList());
}
