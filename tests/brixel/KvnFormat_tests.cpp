// The .kvn bytes against the layout in docs/kvn-format.md, and the reader's refusals.
#include "brixel/KvnFormat.h"

#include "brixel/KvnListing.h"
#include "brixel/support/ExpectRefused.h"
#include "common/TestBytes.h"
#include "platform/core/Streams.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>
#include <zlib.h>

namespace {

// Standard zlib CRC-32 over the whole array, started from crc32's own initial value; the header
// stores this value, and the listing prints it for pixels.
uint32_t Crc(const QByteArray& bytes)
{
    return uint32_t(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

/** Sets the header's CRC after a test changed the body. */
QByteArray WithCrc(QByteArray file)
{
    // The header is 24 bytes and its CRC at offset 20 covers everything after it, so a test that
    // edits the body calls this to get past the checksum and reach the check it targets.
    LE::Put32(reinterpret_cast<uint8_t*>(file.data()) + 20, Crc(file.mid(24)));
    return file;
}

// The smallest skin: a title and one page without objects, with every other field left at its
// default.
TKvnSkin TinySkin()
{
    TKvnSkin skin;
    skin.TITLE = QStringLiteral("A");
    skin.Pages.push_back({QStringLiteral("P"), QStringLiteral("N"), 0, {}});
    return skin;
}

// The smallest file, as the format document spells it out.
const char* const TinyFile =
    "4B564E1A" "0100" "1800" "01000000" "00000000" "00000000" "E48FB8C0"
    "010041" "0000" "0000" "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "010050" "01004E" "00" "00000000";

TEST(KvnFormat, TinySkinMatchesTheDocumentedBytes)
{
    EXPECT_EQ(EncodeKvn(TinySkin()).toHex().toUpper().toStdString(), std::string(TinyFile));
    const TKvnSkin read = DecodeKvn(Hex(TinyFile));
    EXPECT_EQ(read.TITLE, QStringLiteral("A"));
    ASSERT_EQ(read.Pages.size(), 1u);
    EXPECT_EQ(read.Pages[0].NAME, QStringLiteral("N"));
    EXPECT_TRUE(read.PopUps.empty());
}

// One deflate state packs picture after picture: each entry is a whole zlib stream of its
// own pixels, the same as packing it alone, whatever came before it.
TEST(KvnFormat, OnePackerPacksEveryPictureAsPackingItAlone)
{
    std::vector<QByteArray> pictures;
    // A large picture is followed by small ones, so any state carried over from a bigger stream
    // would show up in the next entry.
    for (int side : {1, 7, 64, 300, 2})
    {
        QByteArray pixels(side * side * 4, Qt::Uninitialized);
        for (qsizetype i = 0; i < pixels.size(); ++i)
            pixels[i] = char((i * 31 + side) % 251 < 120 ? i / 13 : side);
        pictures.push_back(pixels);
    }
    TKvnBitmapPacker packer;
    for (size_t i = 0; i < pictures.size(); ++i) {
        // The side is recovered from the pixel count, e.g. 360000 bytes / 4 = 90000, whose square
        // root is 300; lround absorbs floating-point error in sqrt.
        const int side = int(std::lround(std::sqrt(double(pictures[i].size() / 4))));
        const TKvnBitmap packed = packer.Pack(QStringLiteral("b%1").arg(i), 32, side, side, pictures[i]);
        const TKvnBitmap alone = PackKvnBitmap(QStringLiteral("b%1").arg(i), 32, side, side, pictures[i]);
        EXPECT_EQ(packed.Name, QStringLiteral("b%1").arg(i));
        EXPECT_EQ(packed.Width, side);
        EXPECT_EQ(packed.SourceBits, 32);
        EXPECT_EQ(packed.PixelCrc, Crc(pictures[i]));
        EXPECT_EQ(UnpackKvnBitmap(packed), pictures[i]) << i;
        // Reusing one packer must not change the output: each entry has to equal a fresh
        // PackKvnBitmap of the same pixels.
        EXPECT_EQ(packed.Packed, alone.Packed) << i;
        // A zlib stream at the highest level: header 78 DA.
        EXPECT_EQ(packed.Packed.left(2).toHex(), QByteArray("78da"));
    }
}

TEST(KvnFormat, PageObjectAndBitmapEntryBytes)
{
    TKvnSkin skin = TinySkin();
    skin.MenuColours[0] = 0x112233;
    skin.Pages[0].SCREENTYPE = 1;
    skin.Pages[0].Objects.push_back({TKvnObjectKind::okPicture, {{-1, {}}, {2, {}}, {0, {}}}});
    const QByteArray pixels = Hex("0A0B0CFF");
    skin.Bitmaps.push_back(PackKvnBitmap(QStringLiteral("b"), 24, 1, 1, pixels));
    const QByteArray file = EncodeKvn(skin);

    EXPECT_EQ(file.left(20).toHex().toUpper(), QByteArray("4B564E1A" "0100" "1800" "01000000" "00000000" "01000000"));
    const QByteArray fixedPart = Hex(
        "010041" "0000" "0000" "33221100" "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
        "010050" "01004E" "01" "01000000"
        "07" "FFFFFFFF" "02000000" "00000000"   // PICTURE X -1, Y 2, bitmap 0
        "010062" "1800" "01000000" "01000000"); // bitmap "b", 24 bits, 1 x 1
    // Ensures the file reaches past the fixed part and the four-byte packed size before those
    // bytes are read.
    ASSERT_GT(file.size(), 24 + fixedPart.size() + 4);
    EXPECT_EQ(file.mid(24, fixedPart.size()).toHex().toUpper(), fixedPart.toHex().toUpper());
    const int packedAt = 24 + int(fixedPart.size());
    const uint32_t packedSize = LE::U32(reinterpret_cast<const uint8_t*>(file.constData()) + packedAt);
    // The bitmap is the last entry, so the stored packed size must equal every byte after its size
    // field.
    EXPECT_EQ(int64_t(packedSize), file.size() - packedAt - 4);
    // 16 bytes is more than the 4 pixel bytes; uncompress lowers inflatedSize to the real length,
    // which is why only that many bytes are compared.
    QByteArray inflated(16, '\0');
    uLongf inflatedSize = 16;
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &inflatedSize,
                         reinterpret_cast<const Bytef*>(file.constData()) + packedAt + 4, packedSize), Z_OK);
    EXPECT_EQ(inflated.left(int(inflatedSize)), pixels);
    EXPECT_EQ(LE::U32(reinterpret_cast<const uint8_t*>(file.constData()) + 20), Crc(file.mid(24)));

    // The listing prints the pixel CRC as eight uppercase hex digits, zero-padded.
    EXPECT_EQ(KvnListing(DecodeKvn(file)).toStdString(),
              "KVN 1\nTITLE \"A\"\nAUTHOR \"\"\nCOMMENT \"\"\nUICOLORS 112233 none none none none none\n"
              "PAGE 1 FILENAME=\"P\" NAME=\"N\" SCREENTYPE=1 OBJECTS=1\n  PICTURE X=-1 Y=2 Image=#0\n"
              "BITMAP #0 \"b\" 1x1 BITS=24 CRC=" + QStringLiteral("%1").arg(Crc(pixels), 8, 16, QLatin1Char('0')).toUpper().toStdString()
              + "\n");
}

TEST(KvnFormat, DamagedFilesAreRefusedWithTheReason)
{
    const QByteArray tiny = Hex(TinyFile);
    // A page with one BACKGROUND object referring to bitmap 0 and one bitmap; the object and
    // bitmap cases edit this file, since the tiny skin has neither.
    const QByteArray objectPage = EncodeKvn([] {
        TKvnSkin skin = TinySkin();
        skin.Pages[0].Objects.push_back({TKvnObjectKind::okBackground, {{0, {}}}});
        skin.Bitmaps.push_back(PackKvnBitmap(QStringLiteral("b"), 24, 1, 1, Hex("01020304")));
        return skin;
    }());
    // 24 + 3 + 2 + 2 + 24 + 3 + 3 + 1 + 4 = 66.
    const int objectAt = 24 + 3 + 2 + 2 + 24 + 3 + 3 + 1 + 4; // the kind byte of the page's object
    // Overwrites strlen(hex)/2 bytes at the offset with the decoded hex, then refreshes the CRC so
    // that the decoder rejects the edited field rather than the checksum.
    auto changed = [](QByteArray bytes, int at, const char* hex) { return WithCrc(bytes.replace(at, int(strlen(hex) / 2), Hex(hex))); };
    // Flips bits in a byte near the end of the file, which lies within the last bitmap's packed
    // bytes. The CRC is refreshed, so only inflating the pixels can notice.
    const QByteArray packedGarbage = [&] {
        QByteArray b = objectPage;
        b[b.size() - 3] = char(b[b.size() - 3] ^ 0x55);
        return WithCrc(b);
    }();
    // Each case is refused for one reason. Cases that edit the body refresh the CRC, except the
    // one that changes byte 30 in place, which must fail on the checksum. For the bitmap cases, +5
    // passes the object's kind byte and bitmap reference, +3 +2 pass the bitmap's name and bit
    // fields, landing on the width (00000100 read as 65536); 4 more bytes reach the height.
    const struct {
        QByteArray File;
        const char* Message;
    } cases[] = {
        {Hex("4B564E"), "This is not a built skin file (*.kvn)."},
        {changed(tiny, 0, "4B564E00"), "This is not a built skin file (*.kvn)."},
        {changed(tiny, 4, "0200"), "The skin file has version 2; this tool reads version 1."},
        {changed(tiny, 6, "1900"), "The skin file is damaged: header size 25."},
        {[&] { QByteArray b = tiny; b[30] = 'x'; return b; }(), "The skin file is damaged: checksum mismatch."},
        {WithCrc(tiny.left(tiny.size() - 2)), "The skin file is damaged: it ends too early."},
        {WithCrc(tiny + "xy"), "The skin file is damaged: 2 bytes follow the last bitmap."},
        {changed(tiny, 8, "FFFFFFFF"), "The skin file is damaged: counts exceed the file."},
        {changed(tiny, tiny.size() - 5, "03"), "The skin file is damaged: screen type 3."},
        {changed(tiny, tiny.size() - 4, "FFFFFF7F"), "The skin file is damaged: object count 2147483647 exceeds the file."},
        {changed(tiny, 34, "00000001"), "The skin file is damaged: menu colour out of range."},
        {changed(objectPage, objectAt, "0B"), "The skin file is damaged: unknown object kind 11."},
        {changed(objectPage, objectAt + 1, "01000000"), "The skin file is damaged: BACKGROUND refers to bitmap 1 of 1."},
        {changed(objectPage, objectAt + 5 + 3 + 2, "00000100"), "The skin file is damaged: bitmap size 65536 x 1 out of range."},
        {packedGarbage, "The skin file is damaged: the pixels of bitmap b are damaged."},
        {changed(objectPage, objectAt + 5 + 3 + 2 + 4, "02000000"), "The skin file is damaged: the pixels of bitmap b are damaged."},
    };
    // The unedited base file must decode, so every refusal below comes from its single edit.
    ASSERT_NO_THROW(DecodeKvn(objectPage));
    for (const auto& c : cases)
        ExpectRefused([&] { DecodeKvn(c.File); }, c.Message);
}
}
