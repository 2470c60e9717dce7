/*
 * Tests the zlib wrappers. ZInflate enforces an output limit, either on the whole stream or by
 * stopping at a prefix, and can report how much input it consumed. InflateCap gives the default
 * limit derived from memory, and TScopedInflateCap overrides it for a scope. ZDeflate appends one
 * stream to an existing buffer. Failures arrive as EZDecompressionError, which InflateError turns
 * into a string so tables of cases can compare messages.
 */
#include "platform/core/ZlibStreams.h"

#include "common/ZlibBytes.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

/** A zlib stream of pieces x 1 MiB zero bytes. After a full flush deflate starts afresh, so
 *  every further MiB compresses to the same bytes: they are made once and repeated. */
QByteArray DeflatedZeroMiBs(int pieces)
{
    // The zero MiB is static, so every call and every piece reuses the same input buffer.
    static const QByteArray zeros(1 << 20, '\0');
    z_stream zs{};
    EXPECT_EQ(deflateInit(&zs, 9), Z_OK);
    // Compresses `input` zeros with the given flush. A completely filled 64 KiB buffer means more
    // output may be pending, so the loop repeats until deflate returns with room to spare.
    const auto run = [&](int flush, qsizetype input) {
        QByteArray out;
        char buffer[1 << 16];
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        zs.avail_in = uInt(input);
        do {
            zs.next_out = reinterpret_cast<Bytef*>(buffer);
            zs.avail_out = sizeof(buffer);
            deflate(&zs, flush);
            out.append(buffer, qsizetype(sizeof(buffer) - zs.avail_out));
        } while (zs.avail_out == 0);
        return out;
    };
    const QByteArray first = run(Z_FULL_FLUSH, zeros.size());
    const QByteArray next = run(Z_FULL_FLUSH, zeros.size());
    // A third piece must equal the second. This proves that repeating `next` reproduces exactly
    // what deflate would have written for further MiBs.
    EXPECT_EQ(run(Z_FULL_FLUSH, zeros.size()), next);
    // Finishing with no input emits the final block and a trailer. The trailer's checksum covers
    // the 3 MiB actually compressed, so it is replaced below.
    QByteArray tail = run(Z_FINISH, 0);
    deflateEnd(&zs);
    // The Adler-32 of n zero bytes: the sum 1, the sum of sums n (modulo 65521), big-endian.
    tail.chop(4);
    // Worked example for pieces = 5: n = 5242880, and 5242880 mod 65521 = 1200. The checksum is
    // therefore 1200 << 16 | 1, appended high byte first.
    const uint32_t adler = uint32_t((int64_t(pieces) << 20) % 65521) << 16 | 1;
    for (int shift : {24, 16, 8, 0})
        tail.append(char(adler >> shift));
    // Only `first` carries the zlib header, so `next` is repeated pieces - 1 times. With pieces =
    // 1 the repetition is empty.
    return first + next.repeated(pieces - 1) + tail;
}

// Returns the error message, or an empty string when the stream inflates within the limit.
QString InflateError(const QByteArray& stream, int64_t limit, TInflateEnd end = TInflateEnd::WholeStream)
{
    try {
        ZInflate(stream, limit, end);
    } catch (const EZDecompressionError& e) {
        return e.Message();
    }
    return QString();
}

TEST(InflateCap, AQuarterOfTheMemoryAndAtLeastTwoGiB)
{
    const int64_t GiB = int64_t(1) << 30;
    const struct {
        int64_t Memory;
        int64_t Cap;
    } rows[] = {{0, 2 * GiB}, {4 * GiB, 2 * GiB}, {8 * GiB, 2 * GiB}, {16 * GiB, 4 * GiB}, {23 * GiB, 23 * GiB / 4}};
    for (const auto& row : rows)
        EXPECT_EQ(InflateCapForMemory(row.Memory), row.Cap) << row.Memory;
    EXPECT_GE(InflateCap(), MinInflateCap);
    {
        // Scoped caps nest. The inner one wins while it lives, and leaving its scope restores the
        // outer value rather than the default.
        TScopedInflateCap small(1000);
        EXPECT_EQ(InflateCap(), 1000);
        {
            TScopedInflateCap smaller(10);
            EXPECT_EQ(InflateCap(), 10);
        }
        EXPECT_EQ(InflateCap(), 1000);
    }
    EXPECT_GE(InflateCap(), MinInflateCap);
}

TEST(ZInflate, TheCapBoundsTheSizeNeverTheRatio)
{
    // Flat pictures compress a thousandfold and more: accepted up to the cap, whatever the ratio.
    const QByteArray stream = DeflatedZeroMiBs(5);
    // 5 MiB / 1000 is 5242 bytes, so this stream expands more than a thousandfold.
    ASSERT_LT(stream.size(), (5 << 20) / 1000);
    {
        TScopedInflateCap cap(5 << 20);
        const QByteArray inflated = ZInflate(stream, InflateCap());
        ASSERT_EQ(inflated.size(), 5 << 20);
        EXPECT_EQ(inflated.count('\0'), inflated.size());
    }
    // One byte less than the output is enough to fail, and the message is the one InflateCapText
    // builds for that limit.
    TScopedInflateCap cap((5 << 20) - 1);
    EXPECT_EQ(InflateError(stream, InflateCap()), InflateCapText((5 << 20) - 1));
}

TEST(ZInflate, WholeStreamsUpToTheLimit)
{
    QByteArray data(100000, 'a');
    for (int i = 0; i < data.size(); i += 7)
        data[i] = char(i);
    const QByteArray stream = Deflated(data);
    EXPECT_EQ(ZInflate(stream, data.size()), data);
    EXPECT_EQ(ZInflate(stream, InflateCap()), data);
    // A limit equal to the output size passes. One byte less fails, and the message names the
    // limit.
    EXPECT_EQ(InflateError(stream, data.size() - 1), QStringLiteral("Decompressed data exceeds 99999 bytes"));
    EXPECT_EQ(InflateError(stream, 0), QStringLiteral("Decompressed data exceeds 0 bytes"));

    const struct {
        const char* What;
        QByteArray Stream;
        QString Error;
    } damaged[] = {
        {"cut short", stream.left(stream.size() / 2), QStringLiteral("data error")},
        {"without its checksum", stream.left(stream.size() - 2), QStringLiteral("data error")},
        {"not zlib at all", QByteArray("not a zlib stream at all"), QStringLiteral("data error")},
        {"empty", QByteArray(), QStringLiteral("data error")},
    };
    // Truncated, checksum-less, foreign and empty input all give the same "data error" message.
    for (const auto& row : damaged)
        EXPECT_EQ(InflateError(row.Stream, InflateCap()), row.Error) << row.What;
}

TEST(ZInflate, PrefixesStopAtTheLimitOrTheEnd)
{
    const QByteArray data = QByteArray("0123456789").repeated(1000);
    const QByteArray stream = Deflated(data);
    EXPECT_EQ(ZInflate(stream, 4, TInflateEnd::Prefix), QByteArray("0123"));
    EXPECT_EQ(ZInflate(stream, data.size() + 10, TInflateEnd::Prefix), data);
    // Input that ends early gives what came of it.
    const QByteArray cut = ZInflate(stream.left(stream.size() / 2), data.size(), TInflateEnd::Prefix);
    EXPECT_LT(cut.size(), data.size());
    EXPECT_EQ(cut, data.left(cut.size()));
}

TEST(ZInflate, AnswersTheInputTheStreamTook)
{
    const QByteArray stream = Deflated(QByteArray(5000, 'x'));
    int64_t used = 0;
    // The bytes after the stream are ignored, and `used` counts only the stream's own bytes.
    EXPECT_EQ(ZInflate(stream + QByteArray("trailing"), 5000, TInflateEnd::WholeStream, &used), QByteArray(5000, 'x'));
    EXPECT_EQ(used, stream.size());
}

TEST(ZDeflate, AppendsOneZlibStreamInPlace)
{
    const QByteArray data = QByteArray("skin ").repeated(2000);
    for (int level : {1, Z_DEFAULT_COMPRESSION, 9}) {
        QByteArray out("HEAD");
        ZDeflate(data.constData(), data.size(), level, out);
        EXPECT_EQ(out.left(4), QByteArray("HEAD"));
        // 0x78 is the zlib header byte for deflate with a 32 KiB window. Every level must start
        // the stream right after the existing "HEAD".
        EXPECT_EQ(uint8_t(out[4]), 0x78) << level;
        EXPECT_EQ(ZInflate(out.mid(4), data.size()), data) << level;
    }
    QByteArray nine;
    ZDeflate(data.constData(), data.size(), 9, nine);
    // At level 9 the second header byte is 0xDA, the flag byte zlib writes for maximum
    // compression.
    EXPECT_EQ(uint8_t(nine[1]), 0xDA) << "level 9";
    EXPECT_LE(nine.size(), MaxDeflatedSize(data.size()));
}

} // namespace
