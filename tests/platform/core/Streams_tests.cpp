/*
 * Exercises TMemoryStream, a growable little-endian byte buffer with one position that reads and
 * writes share, and the LE helpers for raw buffers. Reads past the end raise EReadError and keep
 * the position. Seeks stop at zero, and writes past the end zero-fill the gap. A file load
 * replaces the contents only when the file opens.
 */
#include "platform/core/Streams.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(MemoryStream, LittleEndianGoldenBytes)
{
    TMemoryStream s;
    s.WriteU8(0x01);
    s.WriteU16(0x0302);
    s.WriteU32(0x07060504);
    s.WriteU64(0x0F0E0D0C0B0A0908ULL);
    s.WriteI16(-2);
    // Each value goes low byte first, so the bytes count up from 01 to 0f in write order, and -2
    // as 16 bits ends the buffer as fe ff.
    EXPECT_EQ(s.Data(), QByteArray::fromHex("0102030405060708090a0b0c0d0e0ffeff"));
    s.SetPosition(0);
    EXPECT_EQ(s.ReadU8(), 0x01);
    EXPECT_EQ(s.ReadU16(), 0x0302);
    EXPECT_EQ(s.ReadU32(), 0x07060504u);
    EXPECT_EQ(s.ReadU64(), 0x0F0E0D0C0B0A0908ULL);
    EXPECT_EQ(s.ReadI16(), -2);
    EXPECT_EQ(s.Remaining(), 0);
}

TEST(MemoryStream, ShortReadsRaiseAndLeaveThePosition)
{
    TMemoryStream s(QByteArray("abc"));
    s.SetPosition(1);
    try {
        s.ReadU32();
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Stream read error"));
    }
    EXPECT_EQ(s.Position(), 1);
    // From position 1 only two bytes remain, so three fail, and a negative count fails instead of
    // reading nothing.
    EXPECT_THROW(s.ReadBytes(3), EReadError);
    EXPECT_THROW(s.ReadBytes(-1), EReadError);
    EXPECT_EQ(s.ReadBytes(2), QByteArray("bc"));
    char buffer[4];
    // Read, unlike ReadBytes, answers the count it got, here 0 at the end, instead of raising.
    EXPECT_EQ(s.Read(buffer, 4), 0);
}

TEST(MemoryStream, SeekSizeAndWritesPastTheEnd)
{
    TMemoryStream s;
    s.WriteBytes(QByteArray("ab"));
    // Seeking two past the two bytes lands at 4, and the write there leaves bytes 2 and 3 as
    // zeros.
    EXPECT_EQ(s.Seek(2, TSeekOrigin::soCurrent), 4);
    s.WriteU8('z');
    // The gap is zero-filled.
    EXPECT_EQ(s.Data(), QByteArray("ab\0\0z", 5));
    EXPECT_EQ(s.Seek(-1, TSeekOrigin::soEnd), 4);
    EXPECT_EQ(s.Seek(-10, TSeekOrigin::soBeginning), 0);
    s.SetSize(7);
    EXPECT_EQ(s.Data(), QByteArray("ab\0\0z\0\0", 7));
    s.SetPosition(6);
    // Shrinking below the position pulls the position back to the new size.
    s.SetSize(3);
    EXPECT_EQ(s.Position(), 3);
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Position(), 0);
}

TEST(MemoryStream, ViewsAndCopiesOfTheBytesRead)
{
    TMemoryStream s(QByteArray("0123456789"));
    s.SetPosition(2);
    const QByteArray view = s.ReadView(3);
    EXPECT_EQ(view, QByteArray("234"));
    // ReadView answers bytes that share the stream's own storage, here at offset 2.
    EXPECT_EQ(view.constData(), s.Data().constData() + 2) << "a view copies nothing";
    EXPECT_EQ(s.Position(), 5);
    EXPECT_THROW(s.ReadView(6), EReadError);
    // A stream over a view hands out copies of its own, which outlive the view.
    QByteArray copy;
    {
        TMemoryStream over(view);
        copy = over.ReadBytes(over.Remaining());
    }
    EXPECT_NE(copy.constData(), view.constData());
    EXPECT_EQ(copy, QByteArray("234"));
}

TEST(MemoryStream, ReleasesWhatWasReadOnlyWhenAsked)
{
    const int64_t size = int64_t(8) << 20;
    QByteArray bytes(qsizetype(size), 'x');
    TMemoryStream kept(bytes);
    kept.SetPosition(size - 1);
    // Without SetReleaseAsRead(true) this call keeps every byte.
    kept.ReleaseReadBytes();
    EXPECT_EQ(kept.Data().count('x'), size) << "not marked: nothing released";

    TMemoryStream released(QByteArray(qsizetype(size), 'x'));
    released.SetReleaseAsRead(true);
    // With the position at the midpoint, the byte 8192 below it must read as zero, while the half
    // from the position on keeps its x's.
    released.SetPosition(size / 2);
    released.ReleaseReadBytes();
    const QByteArray& data = released.Data();
    // Whole pages before the position now read as zeros; the rest is untouched.
    EXPECT_EQ(data.at(size / 2 - 8192), '\0');
    EXPECT_EQ(data.mid(size / 2, size / 2).count('x'), size / 2);
    EXPECT_GT(data.count('\0'), size / 2 - 8192);

    // bytes is held by kept and by shared as well, so releasing through shared has to leave that
    // array's contents alone.
    TMemoryStream shared(bytes);
    shared.SetReleaseAsRead(true);
    shared.SetPosition(size);
    shared.ReleaseReadBytes();
    EXPECT_EQ(bytes.count('x'), size) << "a buffer shared with another array is never released";
}

TEST(MemoryStream, FilesWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("s.bin"));
    TMemoryStream out(QByteArray("\x00\x01\x02", 3));
    out.SaveToFile(name);
    TMemoryStream in;
    // The junk shows that LoadFromFile replaces the contents and resets the position to 0.
    in.WriteBytes("junk");
    in.LoadFromFile(name);
    EXPECT_EQ(in.Data(), out.Data());
    EXPECT_EQ(in.Position(), 0);
    try {
        in.LoadFromFile(dir.filePath(QStringLiteral("missing.bin")));
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot open file \"")));
    }
    EXPECT_EQ(in.Data(), out.Data());
}

TEST(LittleEndian, BufferHelpers)
{
    uint8_t b[4];
    LE::Put32(b, 0x11223344);
    EXPECT_EQ(b[0], 0x44);
    EXPECT_EQ(LE::U32(b), 0x11223344u);
    LE::Put16(b, 0xA1B2);
    EXPECT_EQ(LE::U16(b), 0xA1B2);
    QByteArray out;
    LE::Append16(out, 0x0102);
    LE::Append32(out, 0x03040506);
    // Both append low byte first: 0x0102 becomes 02 01, then 0x03040506 becomes 06 05 04 03.
    EXPECT_EQ(out, QByteArray::fromHex("020106050403"));
}

} // namespace
