/*
 * Checks the zlib stream helpers. CompressStream packs the whole source from its start into the
 * destination at the destination's current position. DecompressStream inflates from the source's
 * position, appends to the destination and rewinds the destination to 0. Damaged data and output
 * past an optional size limit raise EZDecompressionError.
 */
#include "document/MBaseZIP.h"

#include "platform/core/Streams.h"

#include <gtest/gtest.h>

namespace {

TEST(ZipStreams, RoundTripAppendsAtTheDestinationAndRewinds)
{
    TMemoryStream source(QByteArray(1000, 'a') + QByteArray("tail"));
    // The round trip below must still return all 1004 bytes for this to hold.
    source.SetPosition(500); // compression always takes the whole source
    TMemoryStream packed(QByteArray("HDR"));
    packed.SetPosition(3);
    CompressStream(source, packed);
    EXPECT_EQ(packed.Data().left(3), QByteArray("HDR"));
    // The two bytes after the kept header form the zlib header, and the second of them depends on
    // the compression level.
    EXPECT_EQ(uint8_t(packed.Data()[3]), 0x78);
    EXPECT_EQ(uint8_t(packed.Data()[4]), 0xDA) << "level 9";

    packed.SetPosition(3);
    TMemoryStream unpacked;
    DecompressStream(packed, unpacked);
    EXPECT_EQ(unpacked.Data(), source.Data());
    EXPECT_EQ(unpacked.Position(), 0);
}

TEST(ZipStreams, NothingLeftInflatesToNothing)
{
    TMemoryStream source;
    TMemoryStream dest(QByteArray("xy"));
    dest.SetPosition(2);
    DecompressStream(source, dest);
    EXPECT_EQ(dest.Data(), QByteArray("xy"));
    // Even with nothing to append, the destination is rewound to 0 and its bytes stay as they
    // were.
    EXPECT_EQ(dest.Position(), 0);
}

TEST(ZipStreams, DamagedTruncatedOrOversizedDataRaises)
{
    TMemoryStream big(QByteArray(100000, '\0'));
    TMemoryStream packed;
    CompressStream(big, packed);

    TMemoryStream truncated(packed.Data().left(packed.Data().size() / 2));
    TMemoryStream out1;
    EXPECT_THROW(DecompressStream(truncated, out1), EZDecompressionError);

    TMemoryStream garbage(QByteArray("not a zlib stream at all"));
    TMemoryStream out2;
    EXPECT_THROW(DecompressStream(garbage, out2), EZDecompressionError);

    packed.SetPosition(0);
    TMemoryStream out3;
    // A limit of 99999 is one byte short of the 100000 inflated bytes, so it raises and leaves
    // out3 empty; exactly 100000 passes.
    EXPECT_THROW(DecompressStream(packed, out3, 99999), EZDecompressionError);
    EXPECT_EQ(out3.Size(), 0);
    packed.SetPosition(0);
    TMemoryStream out4;
    DecompressStream(packed, out4, 100000);
    EXPECT_EQ(out4.Size(), 100000);
}

} // namespace
