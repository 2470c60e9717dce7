// The system clipboard under the offscreen platform.
#include "imaging/files/XGR32_Procedures.h"

#include "platform/core/Exceptions.h"
#include "platform/system/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Clipboard, CopyThenPasteRestoresEveryAlpha)
{
    TBitmap32 source(3, 2);
    // The alphas run from fully transparent to opaque, with values in between, so every alpha has
    // to survive the round trip.
    const uint8_t alphas[6] = {0, 7, 64, 128, 255, 192};
    for (int i = 0; i < 6; ++i)
        source.Bits()[i] = Color32(uint8_t(10 * i), uint8_t(200 - i), 0x55, alphas[i]);
    CopyBitmap32ToClipboard(&source);
    ASSERT_TRUE(ClipboardHasBitmap());
    const auto block = ClipboardPrivateData(GetAlphaClipboardFormat());
    ASSERT_TRUE(block.has_value());
    // The block is the pixel count followed by one byte per pixel in pixel order, so it can be
    // checked against the alphas above.
    EXPECT_EQ(block->toHex(), QByteArray("0600000000074080ffc0"));

    TBitmap32 dest;
    int changes = 0;
    // OnChange counts notifications, so a paste that changed the bitmap step by step would show
    // more than one.
    dest.OnChange = [&](TBitmap32&) { ++changes; };
    PasteBitmap32FromClipboard(&dest);
    ASSERT_EQ(dest.Width(), 3);
    ASSERT_EQ(dest.Height(), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dest.Bits()[i], source.Bits()[i]) << i; // colours of transparent pixels too
    EXPECT_EQ(changes, 1);
}

TEST(Clipboard, ForeignImageWithoutTheBlockPastesWithItsOwnAlpha)
{
    // No alpha block is set here, only the image, so every pixel's alpha has to come from the
    // image itself.
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0xFF112233u);
    image.setPixel(1, 0, 0xFF445566u);
    auto* data = new QMimeData;
    data->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(data);
    TBitmap32 dest;
    ASSERT_NO_THROW(PasteBitmap32FromClipboard(&dest));
    EXPECT_EQ(dest.Pixel(1, 0), 0xFF445566u);
}

// A block from another program: a count that differs, or one its bytes do not cover.
TEST(Clipboard, DamagedAlphaBlocksRaiseAndKeepTheImage)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(0xFF102030u);
    // wrongCount states 3 alphas for 4 pixels. truncated states 4 but carries only 2 alpha bytes.
    // tooShort cannot hold even the count.
    const QByteArray wrongCount("\x03\x00\x00\x00\x01\x02\x03", 7);
    const QByteArray truncated("\x04\x00\x00\x00\x01\x02", 6);
    const QByteArray tooShort("\x04\x00", 2);
    const QString mismatch =
        u"Alpha count does not match Bitmap pixel count, PasteBitmap32FromClipboard(const Dest: TBitmap32); (GR32_Extra/XGR32_Procedures)"_s;
    for (const QByteArray& block : {wrongCount, truncated, tooShort}) {
        SetClipboardImage(image, GetAlphaClipboardFormat(), block);
        TBitmap32 dest;
        try {
            PasteBitmap32FromClipboard(&dest);
            ADD_FAILURE() << block.toHex().constData();
        } catch (const Exception& e) {
            if (block == wrongCount)
                EXPECT_EQ(e.Message(), mismatch);
            else
                EXPECT_TRUE(e.Message().startsWith(u"Alpha block is shorter than its count"_s));
        }
        // Each failed paste still leaves dest with the 2 x 2 image, so only the alphas are
        // refused.
        EXPECT_EQ(dest.Width(), 2);
        EXPECT_EQ(dest.Pixel(1, 1), 0xFF102030u);
    }
}

TEST(Clipboard, EmptyBitmapIsNotCopied)
{
    // The clipboard is cleared first, so an image left by an earlier test cannot answer
    // ClipboardHasBitmap.
    QGuiApplication::clipboard()->clear();
    TBitmap32 empty;
    CopyBitmap32ToClipboard(&empty);
    EXPECT_FALSE(ClipboardHasBitmap());
    TBitmap32 dest(1, 1);
    // With nothing on the clipboard, the paste leaves the 1 x 1 destination as it was.
    PasteBitmap32FromClipboard(&dest);
    EXPECT_EQ(dest.Width(), 1);
}

}
