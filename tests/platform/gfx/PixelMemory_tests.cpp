#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/PixelMemory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace {

// 2048 x 1024 pixels: 8 MiB, four huge pages.
constexpr int LargeWidth = 2048;
constexpr int LargeHeight = 1024;

/** The VmFlags of the mapping of /proc/self/smaps that holds address. */
QStringList MappingFlags(const void* address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto at = reinterpret_cast<uintptr_t>(address);
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        bool fromOk = false, toOk = false;
        if (dash > 0 && space > dash) {
            const uintptr_t from = line.left(dash).toULongLong(&fromOk, 16);
            const uintptr_t to = line.mid(dash + 1, space - dash - 1).toULongLong(&toOk, 16);
            if (fromOk && toOk) {
                inside = from <= at && at < to;
                continue;
            }
        }
        if (inside && line.startsWith("VmFlags:"))
            return QString::fromLatin1(line.mid(8)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return {};
}

/** How many of the small pages of [data, data + bytes) are in memory (mincore). */
size_t ResidentPages(const void* data, size_t bytes)
{
    const size_t page = size_t(sysconf(_SC_PAGE_SIZE));
    const auto start = reinterpret_cast<uintptr_t>(data) / page * page;
    const auto end = (reinterpret_cast<uintptr_t>(data) + bytes + page - 1) / page * page;
    std::vector<unsigned char> resident((end - start) / page);
    if (mincore(reinterpret_cast<void*>(start), end - start, resident.data()) != 0)
        return size_t(-1);
    size_t count = 0;
    for (unsigned char r : resident)
        count += r & 1;
    return count;
}

} // namespace

TEST(PixelMemory, ALargePictureLiesOnAHugePageBoundaryInAMappingMarkedForHugePages)
{
    TBitmap32 large(LargeWidth, LargeHeight);
    const auto address = reinterpret_cast<uintptr_t>(large.Bits());
    EXPECT_EQ(address % PixelMemory::HugePageBytes, 0u);
    EXPECT_TRUE(MappingFlags(large.Bits()).contains(QStringLiteral("hg"))) << "no MADV_HUGEPAGE on the pixels";

    // A copy and an adopted image get the same memory.
    TBitmap32 copy;
    copy.Assign(large);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(copy.Bits()) % PixelMemory::HugePageBytes, 0u);
    EXPECT_TRUE(MappingFlags(copy.Bits()).contains(QStringLiteral("hg")));
}

TEST(PixelMemory, SizingWithoutAFillTouchesNoneOfALargePicture)
{
    // A decoder sizes its picture and then writes it: nothing may have filled it before.
    TBitmap32 picture;
    picture.SetSizeForOverwrite(LargeWidth, LargeHeight);
    ASSERT_EQ(picture.Width(), LargeWidth);
    ASSERT_EQ(picture.Height(), LargeHeight);
    const size_t bytes = size_t(LargeWidth) * LargeHeight * sizeof(TColor32);
    EXPECT_EQ(ResidentPages(picture.Bits(), bytes), 0u);
    // A plain SetSize of fresh memory needs no fill either: it reads as zero as it is.
    TBitmap32 zeroed(LargeWidth, LargeHeight);
    EXPECT_EQ(ResidentPages(zeroed.Bits(), bytes), 0u);
}

TEST(PixelMemory, APlainSetSizeGivesZeroPixelsAtEverySizeAndAfterOtherContent)
{
    struct TCase {
        int Width, Height;
    };
    const TCase cases[] = {{3, 2}, {200, 150}, {LargeWidth, LargeHeight}, {LargeWidth + 7, LargeHeight / 2 + 3}};
    TBitmap32 b;
    for (const TCase& c : cases) {
        b.SetSize(c.Width, c.Height);
        bool zero = true;
        for (int y = 0; y < b.Height() && zero; y += 1 + b.Height() / 64)
            for (int x = 0; x < b.Width(); ++x)
                zero = zero && b.Pixel(x, y) == 0;
        EXPECT_TRUE(zero) << c.Width << " x " << c.Height;
        EXPECT_EQ(b.Pixel(b.Width() - 1, b.Height() - 1), 0u);
        b.Clear(0xFF123456u); // the next size must not show this
    }
    // The same size keeps the pixels, as before.
    b.SetSize(b.Width(), b.Height());
    EXPECT_EQ(b.Pixel(0, 0), 0xFF123456u);
}

TEST(PixelMemory, SizingForOverwriteGivesTheSizeAndKeepsPixelsAtTheSameSize)
{
    TBitmap32 b(4, 3);
    b.Clear(0xFF00FF00u);
    b.SetSizeForOverwrite(4, 3);
    EXPECT_EQ(b.Pixel(3, 2), 0xFF00FF00u);
    b.SetSizeForOverwrite(-1, 5);
    EXPECT_TRUE(b.Empty());
    int changes = 0;
    b.OnChange = [&changes](TBitmap32&) { ++changes; };
    b.SetSizeForOverwrite(5, 6);
    EXPECT_EQ(b.Width(), 5);
    EXPECT_EQ(b.Height(), 6);
    EXPECT_EQ(changes, 1);
    b.SetSize(7, 7);
    EXPECT_EQ(changes, 2) << "one change notice per resize";
}
