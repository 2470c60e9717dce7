#include "platform/core/ZlibStreams.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QByteArray Varying(int n)
{
    QByteArray out(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        out[i] = char((i * 7) ^ (i >> 5));
    return out;
}

} // namespace

TEST(ZlibStreams, InflateTakesTheWholeStreamWithOrWithoutAHint)
{
    for (const int n : {1, 1000, 65536, 300000}) {
        const QByteArray data = Varying(n);
        const QByteArray packed = CompressBytes(data.constData(), data.size());
        EXPECT_EQ(uint8_t(packed.at(0)), 0x78);
        EXPECT_EQ(uint8_t(packed.at(1)), 0xDA) << "level 9";
        // No hint, an exact one, one too small, one too large: the same bytes.
        for (const int64_t hint : {int64_t(0), int64_t(n), int64_t(n / 3), int64_t(n) * 4})
            EXPECT_EQ(InflateBytes(packed.constData(), packed.size(), n, hint), data) << n << " hint " << hint;
    }
}

TEST(ZlibStreams, InflateStopsAtTheCapAndAtDamage)
{
    const QByteArray data = Varying(5000);
    const QByteArray packed = CompressBytes(data.constData(), data.size());
    struct Case {
        const char* What;
        QByteArray Input;
        int64_t Cap, Hint;
        QString Message;
    };
    const Case cases[] = {
        {"one byte over the cap", packed, 4999, 0, QStringLiteral("Decompressed data exceeds 4999 bytes")},
        {"over the cap with a hint", packed, 4999, 4999, QStringLiteral("Decompressed data exceeds 4999 bytes")},
        {"cut short", packed.left(packed.size() - 5), 5000, 5000, QStringLiteral("data error")},
        {"nothing", QByteArray(), 5000, 0, QStringLiteral("data error")},
        {"not zlib", QByteArray("plain text, no stream"), 5000, 0, QStringLiteral("data error")},
    };
    for (const Case& c : cases) {
        try {
            InflateBytes(c.Input.constData(), c.Input.size(), c.Cap, c.Hint);
            ADD_FAILURE() << c.What << " was inflated";
        } catch (const EZDecompressionError& e) {
            EXPECT_EQ(e.Message(), c.Message) << c.What;
        }
    }
    EXPECT_EQ(InflateBytes(packed.constData(), packed.size(), 5000).size(), 5000) << "exactly the cap";
}
