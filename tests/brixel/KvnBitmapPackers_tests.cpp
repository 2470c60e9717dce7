// The compiler's packing threads: every entry the bytes of its picture packed alone, in the
// order the pictures were added, whatever the number of threads and however many wait.
#include "brixel/KvnBitmapPackers.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct TPicture {
    QString Name;
    uint16_t Bits;
    int32_t Width, Height;
    QByteArray Pixels;
};

/** Pictures of several sizes and contents, more than the packers let wait, so that the calling
 *  thread packs some of them itself. */
std::vector<TPicture> Pictures()
{
    std::vector<TPicture> pictures;
    for (int i = 0; i < 41; ++i) {
        const int w = 1 + (i * 37) % 90, h = 1 + (i * 13) % 70;
        QByteArray pixels(w * h * 4, Qt::Uninitialized);
        for (qsizetype k = 0; k < pixels.size(); ++k)
            pixels[k] = char((k * (i + 3)) % 251 < 100 ? k / (i + 5) : i);
        pictures.push_back({QStringLiteral("picture%1").arg(i), uint16_t(i % 2 ? 24 : 32), w, h, pixels});
    }
    return pictures;
}

TEST(KvnBitmapPackers, EveryEntryIsItsPicturePackedAloneInTheOrderAdded)
{
    const std::vector<TPicture> pictures = Pictures();
    std::vector<TKvnBitmap> alone;
    for (const TPicture& p : pictures)
        alone.push_back(PackKvnBitmap(p.Name, p.Bits, p.Width, p.Height, p.Pixels));
    for (int threads : {0, 1, 3}) {
        SCOPED_TRACE(threads);
        TKvnBitmapPackers packers(threads);
        EXPECT_EQ(packers.Threads(), threads);
        for (size_t i = 0; i < pictures.size(); ++i) {
            const TPicture& p = pictures[i];
            EXPECT_EQ(packers.Add(p.Name, p.Bits, p.Width, p.Height, p.Pixels), uint32_t(i));
        }
        std::vector<TKvnBitmapPackers::TFailure> failures;
        const std::vector<TKvnBitmap> packed = packers.Finish(failures);
        EXPECT_TRUE(failures.empty());
        ASSERT_EQ(packed.size(), alone.size());
        for (size_t i = 0; i < packed.size(); ++i) {
            EXPECT_EQ(packed[i].Name, alone[i].Name) << i;
            EXPECT_EQ(packed[i].SourceBits, alone[i].SourceBits) << i;
            EXPECT_EQ(packed[i].Width, alone[i].Width) << i;
            EXPECT_EQ(packed[i].Height, alone[i].Height) << i;
            EXPECT_EQ(packed[i].PixelCrc, alone[i].PixelCrc) << i;
            EXPECT_EQ(packed[i].Packed, alone[i].Packed) << i;
        }
    }
}

TEST(KvnBitmapPackers, NoPictureGivesNoEntry)
{
    for (int threads : {0, 2}) {
        TKvnBitmapPackers packers(threads);
        std::vector<TKvnBitmapPackers::TFailure> failures;
        EXPECT_TRUE(packers.Finish(failures).empty());
        EXPECT_TRUE(failures.empty());
    }
}

// Packers that are ended without Finish (the compiler left by an error) end their threads.
TEST(KvnBitmapPackers, PackersEndedWithPicturesInHandEndTheirThreads)
{
    const std::vector<TPicture> pictures = Pictures();
    TKvnBitmapPackers packers(2);
    for (const TPicture& p : pictures)
        packers.Add(p.Name, p.Bits, p.Width, p.Height, p.Pixels);
}

} // namespace
