// The byte reader every hand-written decoder reads through, at its bounds: each read that fits
// what remains succeeds, the first that does not raises "<format> image is not valid" and
// leaves the position where it was. The bytes end where their allocation ends, so a read one
// byte too far is also an AddressSanitizer report.
#include "platform/formats/ImageLimits.h"

#include "common/TailBuffers.h"
#include "common/TestBytes.h"
#include "platform/gfx/Picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

namespace {

// Need(Huge) from position 1 must be refused even though 1 + Huge does not fit in int64_t.
constexpr int64_t Huge = std::numeric_limits<int64_t>::max();

// One row per read. The reader is placed at From and Read is run. When Fits, the result must be
// Value and the position must be To. Otherwise an EInvalidGraphic is expected and the position
// must stay at From.
struct TReadCase {
    const char* Name;
    int64_t From;                                // position before the read
    std::function<uint64_t(TByteReader&)> Read;  // the value read, when it matters
    bool Fits;
    // Value and To are checked only for rows that fit. The defaults fill the rows that raise.
    uint64_t Value = 0;
    int64_t To = -1;                             // position after a read that fits
};

TEST(ByteReader, EveryReadFitsWhatRemainsOrRaisesAndStaysPut)
{
    // Nine bytes 01..09, so the byte at position i is i + 1. For example, U16LE at position 7
    // reads 08 09 as 0x0908.
    const TTailBytes bytes(Hex("01 02 03 04 05 06 07 08 09"));
    const std::vector<TReadCase> cases = {
        {"Need of what remains", 4, [](TByteReader& r) { r.Need(5); return 0u; }, true, 0, 4},
        {"Need of one byte more", 4, [](TByteReader& r) { r.Need(6); return 0u; }, false},
        {"Need of nothing at the end", 9, [](TByteReader& r) { r.Need(0); return 0u; }, true, 0, 9},
        {"Need of one byte at the end", 9, [](TByteReader& r) { r.Need(1); return 0u; }, false},
        {"Need of a negative count", 0, [](TByteReader& r) { r.Need(-1); return 0u; }, false},
        {"Need of the largest count", 1, [](TByteReader& r) { r.Need(Huge); return 0u; }, false},
        {"U8 of the last byte", 8, [](TByteReader& r) { return r.U8(); }, true, 0x09, 9},
        {"U8 at the end", 9, [](TByteReader& r) { return r.U8(); }, false},
        {"U16LE of the last two", 7, [](TByteReader& r) { return r.U16LE(); }, true, 0x0908, 9},
        {"U16BE of the last two", 7, [](TByteReader& r) { return r.U16BE(); }, true, 0x0809, 9},
        {"U16LE with one left", 8, [](TByteReader& r) { return r.U16LE(); }, false},
        {"U16BE with one left", 8, [](TByteReader& r) { return r.U16BE(); }, false},
        {"U32LE of the last four", 5, [](TByteReader& r) { return r.U32LE(); }, true, 0x09080706, 9},
        {"U32BE of the last four", 5, [](TByteReader& r) { return r.U32BE(); }, true, 0x06070809, 9},
        {"U32LE with three left", 6, [](TByteReader& r) { return r.U32LE(); }, false},
        {"U32BE with three left", 6, [](TByteReader& r) { return r.U32BE(); }, false},
        {"F64LE of the last eight", 1, [](TByteReader& r) { r.F64LE(); return 0u; }, true, 0, 9},
        {"F64LE with seven left", 2, [](TByteReader& r) { r.F64LE(); return 0u; }, false},
        {"Take of what remains", 3, [](TByteReader& r) { return uint64_t(r.Take(6)[5]); }, true, 0x09, 9},
        {"Take of one byte more", 3, [](TByteReader& r) { return uint64_t(*r.Take(7)); }, false},
        {"Skip to the end", 2, [](TByteReader& r) { r.Skip(7); return 0u; }, true, 0, 9},
        {"Skip past the end", 2, [](TByteReader& r) { r.Skip(8); return 0u; }, false},
        {"Skip back", 2, [](TByteReader& r) { r.Skip(-1); return 0u; }, false},
        {"Seek to the end", 0, [](TByteReader& r) { r.Seek(9); return 0u; }, true, 0, 9},
        {"Seek past the end", 0, [](TByteReader& r) { r.Seek(10); return 0u; }, false},
        {"Seek before the start", 3, [](TByteReader& r) { r.Seek(-1); return 0u; }, false},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh reader per case keeps one case's position from leaking into the next.
        TByteReader reader(bytes, QStringLiteral("Test"));
        // Every From is within 0..9, so this Seek itself always succeeds.
        reader.Seek(c.From);
        if (c.Fits) {
            EXPECT_EQ(c.Read(reader), c.Value);
            EXPECT_EQ(reader.Position(), c.To);
            // Remaining is the size, 9, minus the position.
            EXPECT_EQ(reader.Remaining(), 9 - c.To);
            continue;
        }
        try {
            c.Read(reader);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Test image is not valid"));
        }
        // A read that raises must leave the position where it was before the read.
        EXPECT_EQ(reader.Position(), c.From);
    }
}

TEST(ByteReader, ReadsTheBytesInTheirOrderUpToTheLastOne)
{
    // Position by position: U8 reads 0, U16LE reads 1–2, Seek(1) rereads them big-endian, I32LE
    // reads 3–6, I32BE reads 7–10, and F64LE reads 11–18, ending exactly at 19.
    const TTailBytes bytes(Hex("FF 01 02 01 02 03 04 01 02 03 04 00 00 00 00 00 00 F0 3F"));
    TByteReader reader(bytes, QStringLiteral("Test"));
    EXPECT_EQ(reader.Size(), 19);
    EXPECT_EQ(reader.U8(), 0xFF);
    EXPECT_EQ(reader.U16LE(), 0x0201);
    reader.Seek(1);
    EXPECT_EQ(reader.U16BE(), 0x0102);
    EXPECT_EQ(reader.I32LE(), 0x04030201);
    EXPECT_EQ(reader.I32BE(), 0x01020304);
    EXPECT_EQ(reader.F64LE(), 1.0);   // 3FF0000000000000, low byte first
    EXPECT_EQ(reader.Remaining(), 0);
}

TEST(ByteReader, AnEmptyInputHasNothingToRead)
{
    // An empty view: asking for zero bytes or seeking to 0 succeeds, while anything that needs a
    // byte raises.
    const TTailBytes bytes{QByteArrayView()};
    TByteReader reader(bytes, QStringLiteral("Test"));
    EXPECT_NO_THROW(reader.Need(0));
    EXPECT_NO_THROW(reader.Seek(0));
    EXPECT_THROW(reader.U8(), EInvalidGraphic);
    EXPECT_THROW(reader.Need(1), EInvalidGraphic);
    EXPECT_THROW(reader.Seek(1), EInvalidGraphic);
}

} // namespace
