// The image editor's view redrawn: the bytes of the plain composition over backgrounds that are
// opaque, partly transparent and translucent at several zooms (however the view saves work
// under an opaque background), and that a redraw starts no thread of its own.
#include "imageeditor/ImageEditorDocument.h"

#include "imageeditor/support/DocumentTest.h"
#include "imageeditor/support/PlainViewComposition.h"

#include "common/PixelHash.h"
#include "platform/gfx/DrawThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <dlfcn.h>
#include <pthread.h>
#include <sstream>
#include <thread>
#include <vector>

namespace {

std::atomic<int> ThreadsStarted{0};

} // namespace

// Every thread the program starts comes through here (std::thread, the toolkit's threads):
// counted, then started by the C library (or the sanitizer that stands before it).
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg)
{
    using TCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto next = reinterpret_cast<TCreate>(dlsym(RTLD_NEXT, "pthread_create"));
    ThreadsStarted.fetch_add(1);
    return next(thread, attr, start, arg);
}

namespace {

enum class TBackground { Opaque, TransparentStrip, HolesInSomeRows, Translucent };

// The editor's view of 300 x 220 over a 240 x 180 background and seven layers: moved, turned,
// scaled, skewed, flipped, translucent; nearest and linear; the checkerboard stage bound as the
// window binds it, the grid hidden.
class ImageEditorRedraw : public TDocumentTest {
protected:
    ImageEditorRedraw()
    {
        View.OnPaintStage = [this](TCustomImage32&, TBitmap32& buffer, int stage) { Doc.ImgViewPaintStage(buffer, stage); };
        View.SetSize(300, 220);
        for (int i = 0; i < 7; ++i) {
            TExtBitmapLayer* layer = AddLayer();
            TBitmap32& b = layer->Bitmap();
            b.SetSize(50 + 9 * i, 36 + 5 * i);
            for (int y = 0; y < b.Height(); ++y)
                for (int x = 0; x < b.Width(); ++x)
                    b.SetPixel(x, y, Color32(uint8_t(x * 11 + i * 30), uint8_t(y * 5 + i), uint8_t((x ^ y) * 3),
                                             uint8_t(std::clamp((x + 3 * y + i * 17) % 89 * 4 - 30, 0, 255))));
            b.SetStretchFilter(i % 2 ? TStretchFilter::sfLinear : TStretchFilter::sfNearest);
            b.SetMasterAlpha(i == 4 ? 140 : 255);
            b.Changed();
            layer->SetPivotAnchor(0);
            layer->SetPosition(TFloat(i * 23 - 12), TFloat(i * 17 - 8));
            switch (i) {
            case 1: layer->SetAngle(33); break;
            case 2: layer->SetScaling(1.7f, 0.8f); break;
            case 3: layer->SetSkew(0.25f, -0.1f); break;
            case 4: layer->SetScaling(-1, 1); break;   // flipped
            case 5:
                layer->SetAngle(-71);
                layer->SetScaling(0.9f, 1.3f);
                break;
            case 6: layer->SetAngle(180); break;
            default: break;
            }
        }
        Doc.LayerListSelectItem(2);
    }

    void PaintBackground(TBackground kind)
    {
        TBitmap32& bg = View.Bitmap();
        bg.SetSize(240, 180);
        for (int y = 0; y < bg.Height(); ++y)
            for (int x = 0; x < bg.Width(); ++x) {
                uint8_t a = 255;
                if (kind == TBackground::TransparentStrip && x >= 200)
                    a = 0;
                if (kind == TBackground::HolesInSomeRows && y % 7 == 3 && (x == 0 || x == 120 || x == 239))
                    a = 60;
                if (kind == TBackground::Translucent)
                    a = uint8_t(128 + (x + y) % 100);
                bg.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y + x / 3), uint8_t((x ^ y) * 5), a));
            }
        bg.Changed();
    }

    uint64_t Shown() { return PixelHash(View.PaintBuffer()); }
};

} // namespace

TEST_F(ImageEditorRedraw, ComposesThePlainBytesOverEveryBackground)
{
    struct TShown {
        TBackground Background;
        float Zoom;
        QPoint Scroll;
        bool Interpolated;
    };
    const TShown shown[] = {
        {TBackground::Opaque, 1.0f, {0, 0}, false},
        {TBackground::Opaque, 2.0f, {90, 70}, false},
        {TBackground::Opaque, 0.55f, {0, 0}, false},
        {TBackground::Opaque, 3.0f, {200, 150}, true},
        {TBackground::Opaque, 1.0f, {0, 0}, true},
        {TBackground::TransparentStrip, 1.0f, {0, 0}, false},
        {TBackground::TransparentStrip, 2.0f, {150, 30}, false},
        {TBackground::HolesInSomeRows, 1.0f, {0, 0}, false},
        {TBackground::HolesInSomeRows, 1.3f, {10, 5}, false},
        {TBackground::Translucent, 1.0f, {0, 0}, false},
    };
    const int threads = DrawThreads();
    const int64_t from = DrawThreadsFrom();
    // One thread on a small buffer (every step on the whole of it), one thread on a buffer
    // counted as large (every stage and layer in areas), and five threads (every layer in areas
    // on the drawing threads): each the plain composition, and each as the first.
    struct TWay {
        int Threads;
        int64_t From;
    };
    const auto bytes = [](const TBitmap32& b) {
        return std::vector<TColor32>(b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height()));
    };
    std::vector<std::vector<TColor32>> first;
    bool firstWay = true;
    for (const TWay way : {TWay{1, from}, TWay{1, 1}, TWay{5, 1}}) {
        SetDrawThreads(way.Threads);
        SetDrawThreadsFrom(way.From);
        for (size_t i = 0; i < std::size(shown); ++i) {
            const TShown& s = shown[i];
            PaintBackground(s.Background);
            View.Bitmap().SetStretchFilter(s.Interpolated ? TStretchFilter::sfLinear : TStretchFilter::sfNearest);
            View.SetScale(s.Zoom);
            View.SetScrollPos(s.Scroll.x(), s.Scroll.y());
            View.Invalidate();
            const std::vector<TColor32> now = bytes(View.PaintBuffer());
            std::ostringstream where;
            where << way.Threads << " threads from " << way.From << ", background " << int(s.Background) << ", zoom "
                  << s.Zoom;
            EXPECT_TRUE(ShowsThePlainComposition(View)) << where.str();
            if (firstWay)
                first.push_back(now);
            else
                EXPECT_TRUE(now == first[i]) << where.str() << ": not as on one thread on a small buffer";
            // Dragged away and back: repainted from the picture kept of the layers below it.
            ASSERT_TRUE(View.KeepsPictureBelowEditedLayer());
            TExtBitmapLayer* selected = Doc.SelectedLayer();
            const TFloat x = selected->PositionX(), y = selected->PositionY();
            selected->SetPosition(x + 5, y - 3);
            EXPECT_TRUE(ShowsThePlainComposition(View)) << where.str() << " dragged";
            selected->SetPosition(x, y);
            EXPECT_TRUE(bytes(View.PaintBuffer()) == now) << where.str() << " after a drag";
        }
        firstWay = false;
    }
    SetDrawThreads(threads);
    SetDrawThreadsFrom(from);
}

// A picture small enough to work out by hand: 2 x 2 at zoom 2 filling a view of 4 x 4, so that
// neither the checkerboard (under an opaque image), the veil nor the frame (outside the view)
// shows; view pixel (x, y) shows image pixel (x / 2, y / 2) and the layer over it.
class ImageEditorHandWorkedView : public TDocumentTest {};

TEST_F(ImageEditorHandWorkedView, ATranslucentLayerOverAnOpaqueImageAtZoomTwo)
{
    View.OnPaintStage = [this](TCustomImage32&, TBitmap32& buffer, int stage) { Doc.ImgViewPaintStage(buffer, stage); };
    View.SetSize(4, 4);
    TBitmap32& bg = View.Bitmap();
    bg.SetSize(2, 2);
    bg.SetPixel(0, 0, Color32(100, 100, 100));
    bg.SetPixel(1, 0, Color32(0, 50, 250));
    bg.SetPixel(0, 1, Color32(255, 0, 0));
    bg.SetPixel(1, 1, Color32(10, 20, 30));
    bg.Changed();
    TExtBitmapLayer* layer = AddLayer();
    TBitmap32& b = layer->Bitmap();
    b.SetSize(2, 2);
    // Alpha 51 is a fifth: each channel moves a fifth of the way from the image's to the layer's.
    b.SetPixel(0, 0, Color32(200, 0, 100, 51));
    b.SetPixel(1, 0, Color32(255, 255, 0, 51));
    b.SetPixel(0, 1, Color32(9, 9, 9, 0));
    b.SetPixel(1, 1, Color32(1, 2, 3, 255));
    b.SetStretchFilter(TStretchFilter::sfNearest);
    b.Changed();
    layer->SetPosition(0, 0);
    Doc.SelectLayer(nullptr); // no selection frame over it
    View.SetScale(2);
    View.Invalidate();
    // The layer's source area is (0, 0)-(1, 1), pixel centres; zoomed, its bounds are (0, 0)-(2, 2)
    // rounded out by a half, halves to even: view columns and rows 0..2 only. Column 2 maps back
    // to (2 x 2048 + 2047) >> 12 = 1. Column and row 3 show the image alone.
    const TColor32 image[2][2] = {{Color32(100, 100, 100), Color32(0, 50, 250)}, {Color32(255, 0, 0), Color32(10, 20, 30)}};
    const TColor32 withLayer[2][2] = {
        {Color32(120, 80, 100), Color32(51, 91, 200)},   // 100 + 100 / 5, 100 - 100 / 5, 100; 0 + 255 / 5, 50 + 205 / 5, 250 - 250 / 5
        {Color32(255, 0, 0), Color32(1, 2, 3)},          // transparent: the image; opaque: the layer
    };
    const TBitmap32& shown = View.PaintBuffer();
    ASSERT_EQ(shown.Width(), 4);
    ASSERT_EQ(shown.Height(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const TColor32 want = x < 3 && y < 3 ? withLayer[y / 2][x / 2] : image[y / 2][x / 2];
            EXPECT_EQ(shown.Pixel(x, y), want) << "pixel " << x << "," << y << ": 0x" << std::hex << shown.Pixel(x, y);
        }
    EXPECT_TRUE(ShowsThePlainComposition(View));
}

TEST_F(ImageEditorRedraw, ARedrawStartsNoThread)
{
    // The counting works: a thread started here is seen.
    const int before = ThreadsStarted.load();
    std::thread([] {}).join();
    ASSERT_EQ(ThreadsStarted.load(), before + 1);

    const int threads = DrawThreads();
    const int64_t from = DrawThreadsFrom();
    SetDrawThreads(5);
    SetDrawThreadsFrom(1); // every drawing runs in bands on the drawing threads
    PaintBackground(TBackground::HolesInSomeRows);
    Shown(); // the drawing threads start at the first drawing in bands, once for the program
    const int started = ThreadsStarted.load();
    for (const float zoom : {1.0f, 2.0f, 0.55f}) {
        View.SetScale(zoom);
        View.Invalidate();
        Shown();
        // A drag of the selected layer repaints from the picture kept below it.
        TExtBitmapLayer* selected = Doc.SelectedLayer();
        selected->SetPosition(selected->PositionX() + 3, selected->PositionY());
        Shown();
    }
    EXPECT_EQ(ThreadsStarted.load(), started);
    SetDrawThreads(threads);
    SetDrawThreadsFrom(from);
}
