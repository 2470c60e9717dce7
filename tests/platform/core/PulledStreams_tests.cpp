// Streams read as their source gives the bytes (an inflating project) and written as their sink
// takes them (a compressing save), and the inflater and compressor behind them.
#include "platform/core/DeflateWriter.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"
#include "platform/core/Streams.h"
#include "platform/core/ZlibStreams.h"

#include "common/RequestsSource.h"
#include "common/ZlibBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

#include <thread>
#include <vector>

namespace {

/** Bytes that compress like pictures do: runs, ramps and a little noise. */
QByteArray ArtworkBytes(int size, uint32_t seed = 57)
{
    QByteArray bytes(size, '\0');
    uint32_t noise = seed;
    for (int i = 0; i < size; ++i) {
        noise = noise * 1664525u + 1013904223u;
        bytes[i] = char((i / 64) % 251 + ((noise >> 29) & 1));
    }
    return bytes;
}


QString ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

QByteArray PulledWhole(const QByteArray& stream, int64_t limit, int64_t step)
{
    TInflateSource source(stream.constData(), stream.size(), limit);
    QByteArray out;
    QByteArray piece(int(step), '\0');
    for (int64_t n; (n = source.Pull(piece.data(), step)) > 0;)
        out.append(piece.constData(), qsizetype(n));
    source.Drain();
    return out;
}

QString PullError(const QByteArray& stream, int64_t limit)
{
    return ErrorOf([&] { PulledWhole(stream, limit, 1000); });
}

QString WholeError(const QByteArray& stream, int64_t limit)
{
    return ErrorOf([&] { ZInflate(stream, limit); });
}

} // namespace

TEST(InflateSource, GivesTheBytesAndRefusesWhatAWholeInflateRefusesWithItsErrors)
{
    const QByteArray data = ArtworkBytes(300000);
    const QByteArray stream = Deflated(data);
    for (int64_t step : {1, 7, 4096, 1 << 20})
        EXPECT_EQ(PulledWhole(stream, InflateCap(), step), data) << step;
    EXPECT_EQ(PulledWhole(stream, data.size(), 4096), data) << "exactly at the limit";

    QByteArray flipped = stream;
    flipped[flipped.size() / 2] = char(flipped.at(flipped.size() / 2) ^ 0x10);
    QByteArray badAdler = stream;
    badAdler[badAdler.size() - 1] = char(badAdler.back() ^ 1);
    const struct {
        const char* What;
        QByteArray Stream;
        int64_t Limit;
    } refused[] = {
        {"cut short", stream.left(stream.size() / 2), InflateCap()},
        {"without its checksum", stream.left(stream.size() - 2), InflateCap()},
        {"a flipped bit", flipped, InflateCap()},
        {"a wrong checksum", badAdler, InflateCap()},
        {"not zlib at all", QByteArray("not a zlib stream at all"), InflateCap()},
        {"one byte over the limit", stream, data.size() - 1},
        {"a limit of nothing", stream, 0},
    };
    for (const auto& row : refused) {
        EXPECT_FALSE(WholeError(row.Stream, row.Limit).isEmpty()) << row.What;
        EXPECT_EQ(PullError(row.Stream, row.Limit), WholeError(row.Stream, row.Limit)) << row.What;
    }

    // No input is an empty stream, as a file that ends after its header reads; a failed source
    // says so again at every pull.
    TInflateSource empty(nullptr, 0);
    char byte;
    EXPECT_EQ(empty.Pull(&byte, 1), 0);
    const QByteArray cut = stream.left(100);
    TInflateSource failed(cut.constData(), cut.size());
    QByteArray room(1 << 20, '\0');
    EXPECT_EQ(ErrorOf([&] { failed.Pull(room.data(), room.size()); }), QStringLiteral("data error"));
    EXPECT_EQ(ErrorOf([&] { failed.Pull(room.data(), 1); }), QStringLiteral("data error"));
}

TEST(PulledStream, SmallReadsGoThroughAWindowLargeOnesStraightIntoTheBuffer)
{
    const QByteArray data = ArtworkBytes(100000);
    TRequestsSource source(data);
    TMemoryStream stream(source);
    EXPECT_TRUE(stream.HasSource());
    EXPECT_EQ(stream.ReadU32(), LE::U32(reinterpret_cast<const uint8_t*>(data.constData())));
    EXPECT_EQ(stream.ReadBytes(6), data.mid(4, 6));
    stream.SetPosition(2); // back within the window
    EXPECT_EQ(stream.ReadU16(), LE::U16(reinterpret_cast<const uint8_t*>(data.constData()) + 2));
    ASSERT_NE(stream.Peek(3), nullptr);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(stream.Peek(3)), 3), data.mid(4, 3));
    EXPECT_EQ(stream.Position(), 4) << "a peek reads nothing";

    // A large read: what the window holds, the rest pulled straight into the reader's buffer.
    const size_t requests = source.Requests.size();
    QByteArray big(60000, '\0');
    stream.ReadBuffer(big.data(), big.size());
    EXPECT_EQ(big, data.mid(4, 60000));
    ASSERT_GT(source.Requests.size(), requests);
    EXPECT_GE(source.Requests[requests], 60000 - 4096);
    EXPECT_THROW(stream.SetPosition(10), EStreamError) << "the window starts again behind a large read";

    stream.Skip(100);
    EXPECT_EQ(stream.ReadU8(), uint8_t(data.at(60104)));
    EXPECT_EQ(ErrorOf([&] { stream.Skip(data.size()); }), QStringLiteral("Stream read error"));
}

TEST(PulledStream, ABoundGivesTheSizeAndStopsEveryReadAtIt)
{
    const QByteArray data = ArtworkBytes(5000);
    TBytesSource source(data);
    TMemoryStream stream(source);
    EXPECT_FALSE(stream.Bounded());
    stream.Skip(10);
    const int64_t outer = stream.BoundTo(110);
    EXPECT_TRUE(stream.Bounded());
    EXPECT_EQ(stream.Size(), 110);
    EXPECT_EQ(stream.Remaining(), 100);
    EXPECT_EQ(stream.ReadBytes(100), data.mid(10, 100));
    EXPECT_EQ(ErrorOf([&] { stream.ReadU8(); }), QStringLiteral("Stream read error"));
    EXPECT_EQ(ErrorOf([&] { stream.BoundTo(200); }), QStringLiteral("Stream read error")) << "beyond the bound";
    stream.RestoreBound(outer);
    EXPECT_EQ(stream.ReadU8(), uint8_t(data.at(110)));

    // Beyond the source's end every read fails alike, whatever a bound claimed.
    stream.BoundTo(6000);
    EXPECT_EQ(stream.Gather(10000), 5000 - 111);
    EXPECT_EQ(stream.Peek(5000), nullptr);
    QByteArray rest(5000, '\0');
    EXPECT_EQ(ErrorOf([&] { stream.ReadBuffer(rest.data(), rest.size()); }), QStringLiteral("Stream read error"));
}

namespace {
class TCollectingSink : public TStreamSink {
public:
    void Take(const char* data, int64_t count) override
    {
        Bytes.append(data, qsizetype(count));
        Pieces.push_back(count);
    }
    QByteArray Bytes;
    std::vector<int64_t> Pieces;
};
} // namespace

TEST(SinkStream, HandsOnWhatIsWrittenInOrderAndGoesBackOnlyOverWhatItStillHolds)
{
    TCollectingSink sink;
    TMemoryStream stream(sink);
    EXPECT_TRUE(stream.HasSink());
    stream.WriteU32(0);
    stream.WriteBytes("ab");
    stream.SetPosition(0); // fill in a count written before
    stream.WriteU32(0x01020304);
    stream.SetPosition(stream.Size());
    const QByteArray large = ArtworkBytes(3 << 20);
    stream.WriteBytes(large); // straight to the sink, after what was before it
    EXPECT_EQ(stream.Position(), 6 + large.size());
    EXPECT_EQ(ErrorOf([&] { stream.SetPosition(0); }), QStringLiteral("Stream write error"));
    for (int i = 0; i < 3000; ++i)
        stream.WriteU16(uint16_t(i));
    stream.Flush();
    QByteArray expected("\x04\x03\x02\x01" "ab", 6);
    expected += large;
    for (int i = 0; i < 3000; ++i)
        LE::Append16(expected, uint16_t(i));
    EXPECT_EQ(sink.Bytes, expected);
    EXPECT_EQ(stream.Size(), expected.size());
}

namespace {

/** The bits of a deflate stream, packed from the lowest bit of each byte (the format's order). */
class TBitWriter {
public:
    void Bits(uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            Bit((value >> i) & 1);
    }
    /** A Huffman code: its bits from the most significant one. */
    void Code(uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            Bit((code >> i) & 1);
    }
    void Bit(uint32_t bit)
    {
        if (FUsed % 8 == 0)
            Bytes.append('\0');
        if (bit)
            Bytes[Bytes.size() - 1] = char(uint8_t(Bytes.back()) | (1u << (FUsed % 8)));
        ++FUsed;
    }
    int UnusedBits() const { return (8 - FUsed % 8) % 8; }
    QByteArray Bytes;

private:
    int FUsed = 0;
};

/** One block of fixed codes with the literal byte value count times, then the end-of-block code
 *  (literals 0-143: 8-bit codes 00110000 + value; 144-255: 9-bit codes 110010000 +
 *  (value - 144); 256: the 7-bit code 0). */
void FixedBlockInto(TBitWriter& w, bool final, int value, int count)
{
    w.Bit(final ? 1 : 0);
    w.Bits(1, 2); // BTYPE 01: fixed codes
    for (int i = 0; i < count; ++i) {
        if (value < 144)
            w.Code(0x30 + uint32_t(value), 8);
        else
            w.Code(0x190 + uint32_t(value - 144), 9);
    }
    w.Code(0, 7);
}

TBitWriter FixedBlock(bool final, int value, int count)
{
    TBitWriter w;
    FixedBlockInto(w, final, value, count);
    return w;
}

/** The same bits with an empty stored block after them: three zero bits, zeros up to the byte
 *  boundary, LEN 0000 and NLEN FFFF. */
QByteArray WithEmptyStoredBlock(TBitWriter w)
{
    w.Bits(0, 3);
    while (w.UnusedBits() != 0)
        w.Bit(0);
    w.Bytes.append("\x00\x00\xFF\xFF", 4);
    return w.Bytes;
}

} // namespace

TEST(DeflatePieces, ThePieceEndsInANotFinalBlockAndAnEmptyStoredBlockOnAByteBoundary)
{
    // "a" is 4B 04 00, as zlib writes it raw: its final bit cleared, the stored block's three
    // zero bits fit in the last byte's six unused ones, then LEN 0000 and NLEN FFFF.
    QByteArray a("\x4B\x04\x00", 3);
    EndDeflatePieceUnfinished(a);
    EXPECT_EQ(a.toHex(' '), QByteArray("4a 04 00 00 00 ff ff"));

    // Every count of unused bits in the last byte: 9-bit literals move the end by one bit each.
    for (int count = 1; count <= 8; ++count) {
        QByteArray piece = FixedBlock(true, 200, count).Bytes;
        EndDeflatePieceUnfinished(piece);
        EXPECT_EQ(piece.toHex(' '), WithEmptyStoredBlock(FixedBlock(false, 200, count)).toHex(' ')) << count << " literals";
    }
    // Two blocks in one run of bits: only the last one's final bit is cleared.
    TBitWriter two;
    FixedBlockInto(two, false, 'x', 2);
    FixedBlockInto(two, true, 'y', 1);
    TBitWriter expected;
    FixedBlockInto(expected, false, 'x', 2);
    FixedBlockInto(expected, false, 'y', 1);
    QByteArray piece = two.Bytes;
    EndDeflatePieceUnfinished(piece);
    EXPECT_EQ(piece.toHex(' '), WithEmptyStoredBlock(expected).toHex(' '));
    EXPECT_THROW(
        [] {
            QByteArray notDeflate("\x07\xFF\xFF", 3);
            EndDeflatePieceUnfinished(notDeflate);
        }(),
        EZCompressionError);
}

namespace {

QByteArray Compressed(const QByteArray& data, int pieces, int64_t pieceBytes, bool onThreads)
{
    QByteArray out;
    const TDeflateWriter::TRunPieces run = [](int count, const std::function<void(int)>& piece) {
        std::vector<std::thread> threads;
        for (int i = 1; i < count; ++i)
            threads.emplace_back([&piece, i] { piece(i); });
        piece(0);
        for (std::thread& t : threads)
            t.join();
    };
    TDeflateWriter writer([&out](const char* bytes, int64_t size) { out.append(bytes, qsizetype(size)); }, 9, pieces,
                          onThreads ? run : TDeflateWriter::TRunPieces(), pieceBytes);
    // Written in uneven parts, as a stream hands them on.
    for (qsizetype at = 0, part = 1; at < data.size(); at += part, part = part * 3 % 10007 + 1)
        writer.Take(data.constData() + at, std::min<qsizetype>(part, data.size() - at));
    EXPECT_EQ(writer.Taken(), data.size());
    writer.Finish();
    return out;
}

QByteArray ZlibUncompressed(const QByteArray& stream, qsizetype size)
{
    QByteArray out(size + 1, '\0');
    uLongf length = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(stream.constData()),
                   uLong(stream.size()))
        != Z_OK)
        return QByteArray("(zlib refused the stream)");
    out.resize(qsizetype(length));
    return out;
}

} // namespace

TEST(DeflateWriter, PiecesJoinIntoOneZlibStreamThatZlibInflates)
{
    const QByteArray data = ArtworkBytes(35000);
    const struct {
        qsizetype Size;
        int Pieces;
        bool OnThreads;
    } cases[] = {{0, 1, false}, {1, 1, false}, {999, 3, true}, {1000, 3, true}, {1001, 3, true},
                 {3500, 3, false}, {35000, 4, true}, {35000, 1, false}};
    for (const auto& c : cases) {
        const QByteArray input = data.left(c.Size);
        const QByteArray stream = Compressed(input, c.Pieces, 1000, c.OnThreads);
        ASSERT_GE(stream.size(), 2 + 2 + 4);
        EXPECT_EQ(stream.left(2).toHex(), QByteArray("78da")) << "level 9's header";
        const uLong adler = adler32(1, reinterpret_cast<const Bytef*>(input.constData()), uInt(input.size()));
        EXPECT_EQ(stream.right(4).toHex(), QByteArray::number(qulonglong(adler), 16).rightJustified(8, '0'));
        EXPECT_EQ(ZlibUncompressed(stream, input.size()), input) << c.Size << " bytes in pieces of 1000";
        EXPECT_EQ(ZInflate(stream, InflateCap()), input) << c.Size;
    }
    // Nothing at all: the header, an empty final block, the Adler-32 of nothing.
    EXPECT_EQ(Compressed(QByteArray(), 2, 1000, false).toHex(' '), QByteArray("78 da 03 00 00 00 00 01"));
}

TEST(AtomicFile, TheTargetChangesOnlyAtTheCommitAndAnUncommittedFileLeavesNothing)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("skin.Qvx"));
    WriteFileAtomically(target, QByteArray("old"));
    {
        TAtomicFile file(target);
        file.Write("new ", 4);
        file.Write("bytes", 5);
        EXPECT_EQ(ReadWholeFile(target), QByteArray("old"));
    } // dropped: a failed save
    EXPECT_EQ(ReadWholeFile(target), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("skin.Qvx")});
    {
        TAtomicFile file(target);
        file.Write("new ", 4);
        file.Write("bytes", 5);
        file.Commit();
    }
    EXPECT_EQ(ReadWholeFile(target), QByteArray("new bytes"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("skin.Qvx")});
    EXPECT_THROW(TAtomicFile(folder.filePath(QStringLiteral("missing/skin.Qvx"))), Exception);
}
