// Hostile files kept as fixtures (tests/fixtures/hostile/<reader>/) and hand-made ones of the
// same kind: each ends in the decoder's own error, reads nothing outside its buffer (the
// sanitizers watch) and leaves the caller's bitmap as it was.
#include "platform/formats/DdsCodec.h"
#include "platform/formats/Jpeg2000Codec.h"
#include "platform/formats/PngCodec.h"
#include "platform/formats/PspCodec.h"
#include "platform/gfx/Picture.h"
#include "platform/formats/support/Fixtures.h"

#include "common/Fixtures.h"
#include "common/TailBuffers.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using TDecoder = std::function<void(const QByteArray&, TBitmap32&)>;

void ExpectRefusedKeepingBitmap(const TDecoder& decode, const QByteArray& bytes, const QString& message,
                                const std::string& what)
{
    TBitmap32 bitmap(1, 1);
    bitmap.Clear(0x12345678u);
    try {
        decode(TTailBytes(bytes), bitmap);
        ADD_FAILURE() << what << ": accepted as " << bitmap.Width() << " x " << bitmap.Height();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), message) << what;
    }
    EXPECT_EQ(bitmap.Width(), 1) << what;
    EXPECT_EQ(bitmap.Pixel(0, 0), 0x12345678u) << what;
}

TEST(HostileFiles, KeptFixturesAreRefusedWithTheFormatsError)
{
    const struct {
        const char* Reader;
        const char* File;
        TDecoder Decode;
        const char* Message;
    } cases[] = {
        // The declared packed size runs past the file: the unpacker read heap bytes.
        {"psp", "overread_4KiB.psp", DecodePsp, "PSP image is not valid"},
        {"psp", "overread_64MiB.psp", DecodePsp, "PSP image is not valid"},
        {"psp", "psp_fuzzer_overread.psp", DecodePsp, "PSP image is not valid"},
        // 0xFFFFFFFF x 0xFFFFFFFF x 4 bytes overflowed 64 bits.
        {"dds", "dds_huge_uncompressed.dds", DecodeDds, "DDS image is not valid"},
        // Chunks declaring 1.4 GB and 2 GB in files of 63 and 244 bytes.
        {"png", "huge_text_chunk.png", DecodePng, "PNG image is not valid"},
        {"png", "oom.png", DecodePng, "PNG image is not valid"},
    };
    for (const auto& c : cases)
        ExpectRefusedKeepingBitmap(c.Decode, HostileFixture(QString::fromLatin1(c.Reader), QString::fromLatin1(c.File)),
                                   QString::fromLatin1(c.Message), c.File);
}

// The first channel of the PSP fixture (red, uncompressed) with other packed and unpacked sizes.
QByteArray PspWithFirstChannelSizes(uint32_t packed, uint32_t unpacked)
{
    QByteArray b = PspFixture();
    const qsizetype channel = b.indexOf(QByteArray("~BK\0\x05\x00", 6));
    QByteArray sizes;
    Le32(sizes, packed);
    Le32(sizes, unpacked);
    return b.replace(channel + 14, 8, sizes);
}

TEST(HostileFiles, PspChannelIsUnpackedFromTheBytesItReallyHas)
{
    TBitmap32 bitmap;
    DecodePsp(PspWithFirstChannelSizes(4, 4), bitmap); // as stored: the fixture itself
    EXPECT_EQ(bitmap.Pixel(0, 0), 0xFFFF0000u);
    // The channel holds 4 bytes but claims 8: the next block's header would become pixels.
    ExpectRefusedKeepingBitmap(DecodePsp, PspWithFirstChannelSizes(8, 8), u"PSP image is not valid"_s, "claims 8");
    ExpectRefusedKeepingBitmap(DecodePsp, PspWithFirstChannelSizes(1000, 1000), u"PSP image is not valid"_s,
                               "claims 1000");
}

TEST(HostileFiles, PspLayerFarLargerThanTheImageIsWalkedOnlyWhereItCoversIt)
{
    // A 2 x 2 image with a visible layer of 8192 x 8192 (found by fuzzing: it took seconds,
    // walking every pixel the layer claims).
    TBitmap32 bitmap;
    DecodePsp(HostileFixture(u"psp"_s, u"psp_layer_far_larger_than_image.psp"_s), bitmap);
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(bitmap.Height(), 2);
}

// A JPEG 2000 code stream's main header (SIZ, COD, QCD) for an 8192 x 8192 image of `components`
// 8-bit planes, one empty tile, padded past the size the image's pixels need to be plausible.
QByteArray J2kMainHeader(int components)
{
    QByteArray b("\xFF\x4F\xFF\x51", 4);
    Be16(b, unsigned(38 + 3 * components));
    Be16(b, 0);
    for (uint32_t v : {8192u, 8192u, 0u, 0u, 8192u, 8192u, 0u, 0u})
        Be32(b, v);
    Be16(b, unsigned(components));
    for (int c = 0; c < components; ++c)
        b.append("\x07\x01\x01", 3);
    b.append("\xFF\x52\x00\x0C\x00\x00\x00\x01\x00\x05\x04\x04\x00\x01", 14); // COD: 5 levels, 5-3
    b.append("\xFF\x5C\x00\x13\x40", 5);                                          // QCD: reversible
    b.append(16, '\x48');
    b.append("\xFF\x90\x00\x0A\x00\x00\x00\x00\x00\x00\x00\x01\xFF\x93\xFF\xD9", 16);
    return b + QByteArray(9000, '\0');
}

TEST(HostileFiles, Jpeg2000PlanesBeyondTheLoadLimitAreRefusedBeforeDecoding)
{
    // Five full 8192 x 8192 planes of 32-bit samples and the image itself: 1.5 GiB.
    ExpectRefusedKeepingBitmap(DecodeJpeg2000, J2kMainHeader(5), u"JPEG 2000 image is not valid"_s, "five planes");
}

TEST(HostileFiles, PngChunkRunningPastTheEndIsRefusedBeforeTheLibrarySeesIt)
{
    TBitmap32 image;
    SampleBitmap(image);
    const QByteArray png = EncodePng(image);
    // A text chunk right after the header that claims 1.4 GB; the rest of the file follows it.
    QByteArray text;
    Be32(text, 0x54000000u);
    text.append("tEXtdate");
    QByteArray hostile = png;
    hostile.insert(8 + 25, text);
    ExpectRefusedKeepingBitmap(DecodePng, hostile, u"PNG image is not valid"_s, "tEXt of 1.4 GB");
    QByteArray overLimit = png;
    overLimit.insert(8 + 25, QByteArray("\x80\x00\x00\x00IDAT", 8));
    ExpectRefusedKeepingBitmap(DecodePng, overLimit, u"PNG image is not valid"_s, "length of 2^31");
}

}
