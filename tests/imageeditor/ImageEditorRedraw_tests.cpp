// The image editor's view redrawn: the bytes it composes, pinned, over backgrounds that are
// opaque, partly transparent and translucent at several zooms (however the view saves work
// under an opaque background), and that a redraw starts no thread of its own.
#include "imageeditor/ImageEditorDocument.h"

#include "imageeditor/support/DocumentTest.h"

#include "common/PixelHash.h"
#include "platform/gfx/DrawThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <dlfcn.h>
#include <pthread.h>
#include <thread>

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

TEST_F(ImageEditorRedraw, ComposesThePinnedBytesOverEveryBackground)
{
    struct TShown {
        TBackground Background;
        float Zoom;
        QPoint Scroll;
        bool Interpolated;
        uint64_t Hash;
    };
    const TShown shown[] = {
        {TBackground::Opaque, 1.0f, {0, 0}, false, 0x3e7e8affc1192abdu},
        {TBackground::Opaque, 2.0f, {90, 70}, false, 0xa2ecf9ad9de89092u},
        {TBackground::Opaque, 0.55f, {0, 0}, false, 0xf96d12797bf986ceu},
        {TBackground::Opaque, 3.0f, {200, 150}, true, 0xa7054d202e26bd91u},
        {TBackground::Opaque, 1.0f, {0, 0}, true, 0x3e7e8affc1192abdu},
        {TBackground::TransparentStrip, 1.0f, {0, 0}, false, 0xf76eea02f33acfd9u},
        {TBackground::TransparentStrip, 2.0f, {150, 30}, false, 0x5c3fd67bd2b0157cu},
        {TBackground::HolesInSomeRows, 1.0f, {0, 0}, false, 0xce5af6d0e40acaffu},
        {TBackground::HolesInSomeRows, 1.3f, {10, 5}, false, 0x3a0a3bcd237fc0c3u},
        {TBackground::Translucent, 1.0f, {0, 0}, false, 0xbb9477583cc31c70u},
    };
    const int threads = DrawThreads();
    const int64_t from = DrawThreadsFrom();
    // One thread on a small buffer (every step on the whole of it), one thread on a buffer
    // counted as large (every stage and layer in areas), and five threads (every layer in areas
    // on the drawing threads).
    struct TWay {
        int Threads;
        int64_t From;
    };
    for (const TWay way : {TWay{1, from}, TWay{1, 1}, TWay{5, 1}}) {
        SetDrawThreads(way.Threads);
        SetDrawThreadsFrom(way.From);
        for (const TShown& s : shown) {
            PaintBackground(s.Background);
            View.Bitmap().SetStretchFilter(s.Interpolated ? TStretchFilter::sfLinear : TStretchFilter::sfNearest);
            View.SetScale(s.Zoom);
            View.SetScrollPos(s.Scroll.x(), s.Scroll.y());
            View.Invalidate();
            EXPECT_EQ(Shown(), s.Hash) << way.Threads << " threads from " << way.From << ", background "
                                       << int(s.Background) << ", zoom " << s.Zoom << " 0x" << std::hex << Shown();
            // Dragged away and back: repainted from the picture kept of the layers below it.
            ASSERT_TRUE(View.KeepsPictureBelowEditedLayer());
            TExtBitmapLayer* selected = Doc.SelectedLayer();
            const TFloat x = selected->PositionX(), y = selected->PositionY();
            selected->SetPosition(x + 5, y - 3);
            Shown();
            selected->SetPosition(x, y);
            EXPECT_EQ(Shown(), s.Hash) << way.Threads << " threads from " << way.From << ", background "
                                       << int(s.Background) << ", zoom " << s.Zoom << " after a drag";
        }
    }
    SetDrawThreads(threads);
    SetDrawThreadsFrom(from);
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
