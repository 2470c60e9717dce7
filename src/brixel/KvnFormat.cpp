/*
 * Defines the object kinds with their argument lists, and converts a whole skin between its
 * in-memory form and the .kvn byte image. EncodeKvn writes a 24-byte header (magic, version,
 * header size, three counts and a CRC slot) and then the body: the three texts, the menu colours,
 * the pages, the popups and the bitmap entries. It then patches the CRC of the body into offset
 * 20. DecodeKvn checks the header and CRC, reads the body in the same order while checking every
 * ranged value, unpacks each bitmap, and last checks each object's bitmap indices. The kind table
 * drives both PutObjects and GetObjects, so an argument list's order is the file's order.
 */
#include "brixel/KvnFormat.h"

#include "platform/core/InputText.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/core/Win1252.h"
#include "platform/core/ZlibStreams.h"

#include <algorithm>
#include <vector>
#include <zlib.h>

namespace {
using enum TKvnArgType;

// Argument lists in the order of the source lines; the file stores the values in this order too.
constexpr TKvnArgDef kBackground[] = {{"Image", atBitmap}};
// Shared by LOCKICON, TRASHICON and PICTURE_MASKED, which all take X, Y, Image and Mask.
constexpr TKvnArgDef kIcon[] = {{"X", atInt}, {"Y", atInt}, {"Image", atBitmap}, {"Mask", atBitmap}};
constexpr TKvnArgDef kToday[] = {
    {"Y", atInt}, {"Height", atInt}, {"TextColor", atColour}, {"SelectedTextColor", atColour},
    {"HighlightColor", atColour}, {"HighlightOpacity", atInt}};
// Type is a byte from 1 to 6; GetObjects rejects any other value as damage.
constexpr TKvnArgDef kTodayIndicator[] = {
    {"X", atInt}, {"Y", atInt}, {"SelImage", atBitmap}, {"SelMask", atBitmap},
    {"DeSelImage", atBitmap}, {"DeSelMask", atBitmap}, {"PressedImage", atBitmap},
    {"PressedMask", atBitmap}, {"Type", atCode, 1, 6}};
// For the atText arguments here, Max is the most characters allowed (50); for atCode it is the
// highest value.
constexpr TKvnArgDef kLabel[] = {
    {"X", atInt}, {"Y", atInt}, {"Width", atInt}, {"Height", atInt}, {"FontName", atText},
    {"FontSize", atInt}, {"TextColor", atColour}, {"Align", atCode, 1, 3}, {"Bold", atCode, 0, 1},
    {"LabelType", atInt}, {"TextArgument", atText, 0, 50}};
constexpr TKvnArgDef kPicture[] = {{"X", atInt}, {"Y", atInt}, {"Image", atBitmap}};
constexpr TKvnArgDef kButton[] = {
    {"X", atInt}, {"Y", atInt}, {"Command", atInt}, {"CommandUID", atText, 0, 50},
    {"Image", atBitmap}, {"Pressed", atBitmap}};
constexpr TKvnArgDef kButtonMasked[] = {
    {"X", atInt}, {"Y", atInt}, {"Command", atInt}, {"CommandUID", atText, 0, 50},
    {"Image", atBitmap}, {"Mask", atBitmap}, {"Pressed", atBitmap}, {"PressedMask", atBitmap}};

using K = TKvnObjectKind;
// Kept in kind-number order. The two flags say whether a kind may appear in popups and whether it
// may appear only once per page: BACKGROUND is allowed in both ways, TODAYINDICATOR in neither.
constexpr TKvnObjectDef kObjectDefs[] = {
    {K::okBackground, "BACKGROUND", true, true, kBackground},
    {K::okLockIcon, "LOCKICON", false, true, kIcon},
    {K::okTrashIcon, "TRASHICON", false, true, kIcon},
    {K::okToday, "TODAY", false, true, kToday},
    {K::okTodayIndicator, "TODAYINDICATOR", false, false, kTodayIndicator},
    {K::okLabel, "LABEL", true, false, kLabel},
    {K::okPicture, "PICTURE", true, false, kPicture},
    {K::okPictureMasked, "PICTURE_MASKED", true, false, kIcon},
    {K::okButton, "BUTTON", true, false, kButton},
    {K::okButtonMasked, "BUTTON_MASKED", true, false, kButtonMasked},
};

// Every structural problem found while decoding goes through here, so all of those messages share
// the same prefix.
[[noreturn]] void Damaged(const QString& why)
{
    throw Exception(QStringLiteral("The skin file is damaged: %1.").arg(why));
}

// The limit applies to the Windows-1252 bytes, not to the QString's length, because the length is
// stored as a u16 ahead of the bytes. For example, a 70000-byte text raises.
void PutText(TMemoryStream& out, const QString& text)
{
    const QByteArray bytes = ToAnsi(text);
    if (bytes.size() > 0xFFFF)
        throw Exception(QStringLiteral("A text of %1 bytes is too long for a skin file.").arg(bytes.size()));
    out.WriteU16(uint16_t(bytes.size()));
    out.WriteBytes(bytes);
}

// A zero length gives an empty text. In DecodeKvn, a read past the end is reported as the file
// ending too early.
QString GetText(TMemoryStream& in)
{
    const uint16_t length = in.ReadU16();
    return FromAnsi(in.ReadBytes(length));
}

// Writes a u32 count, then for each object its kind byte and one value per argument of its kind,
// in the definition's order. Values.at throws std::out_of_range when an object has fewer values
// than its kind has arguments.
void PutObjects(TMemoryStream& out, const std::vector<TKvnObject>& objects)
{
    out.WriteU32(uint32_t(objects.size()));
    for (const TKvnObject& object : objects) {
        const TKvnObjectDef* def = FindKvnObjectDef(uint8_t(object.Kind));
        out.WriteU8(uint8_t(object.Kind));
        for (size_t i = 0; i < def->Args.size(); ++i) {
            const TKvnValue& value = object.Values.at(i);
            switch (def->Args[i].Type) {
            case atInt: out.WriteI32(int32_t(value.Number)); break;
            // Codes are stored as a single byte and colours and bitmap indices as u32, so the
            // Number must already be in range.
            case atCode: out.WriteU8(uint8_t(value.Number)); break;
            case atText: PutText(out, value.Text); break;
            case atColour:
            case atBitmap: out.WriteU32(uint32_t(value.Number)); break;
            }
        }
    }
}

std::vector<TKvnObject> GetObjects(TMemoryStream& in)
{
    std::vector<TKvnObject> objects;
    const uint32_t count = in.ReadU32();
    // Every object takes at least five bytes; a count beyond that is damage, not a reason to allocate.
    if (count > in.Remaining() / 5)
        Damaged(QStringLiteral("object count %1 exceeds the file").arg(count));
    for (uint32_t n = 0; n < count; ++n) {
        const uint8_t kind = in.ReadU8();
        const TKvnObjectDef* def = FindKvnObjectDef(kind);
        if (!def)
            Damaged(QStringLiteral("unknown object kind %1").arg(kind));
        TKvnObject object;
        object.Kind = def->Kind;
        for (const TKvnArgDef& arg : def->Args) {
            TKvnValue value;
            switch (arg.Type) {
            case atInt: value.Number = in.ReadI32(); break;
            case atCode:
                value.Number = in.ReadU8();
                // For example, a LABEL whose Align byte is 4 (allowed range 1 to 3) fails with
                // "Align 4 of LABEL out of range".
                if (value.Number < arg.Min || value.Number > arg.Max)
                    Damaged(QStringLiteral("%1 %2 of %3 out of range").arg(QLatin1String(arg.Name))
                                .arg(value.Number).arg(QLatin1String(def->Keyword)));
                break;
            case atText: value.Text = GetText(in); break;
            case atColour:
                value.Number = in.ReadU32();
                // Object colours must fit in 24 bits, so 0x01000000 is rejected. Unlike the menu
                // colours, they cannot be KvnNoColour.
                if (value.Number > 0xFFFFFF)
                    Damaged(QStringLiteral("colour %1 of %2 out of range").arg(QLatin1String(arg.Name),
                                                                                QLatin1String(def->Keyword)));
                break;
            // Not checked here, because the bitmap table is only read after every page and popup;
            // CheckBitmapIndices checks these once it has been read.
            case atBitmap: value.Number = in.ReadU32(); break;
            }
            object.Values.push_back(std::move(value));
        }
        objects.push_back(std::move(object));
    }
    return objects;
}

// With 3 bitmaps, index 3 fails and indices 0 to 2 pass. The widening to uint64_t also covers a
// negative Number, which becomes a huge value and so fails.
void CheckBitmapIndices(const std::vector<TKvnObject>& objects, size_t bitmapCount)
{
    for (const TKvnObject& object : objects) {
        const TKvnObjectDef* def = FindKvnObjectDef(uint8_t(object.Kind));
        for (size_t i = 0; i < def->Args.size(); ++i)
            if (def->Args[i].Type == atBitmap && uint64_t(object.Values[i].Number) >= bitmapCount)
                Damaged(QStringLiteral("%1 refers to bitmap %2 of %3").arg(QLatin1String(def->Keyword))
                            .arg(object.Values[i].Number).arg(bitmapCount));
    }
}

// zlib's crc32 takes a uInt length, so large buffers are fed to it in 1 GiB chunks. Continuing
// from the running value gives the same CRC as a single pass.
uint32_t Crc32(const char* data, int64_t size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        const uInt chunk = uInt(std::min<int64_t>(size, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data), chunk);
        data += chunk;
        size -= chunk;
    }
    return uint32_t(crc);
}

// Each side must be from 1 to 32768, and the picture must be at most 256 MiB unpacked. For
// example, 8192 x 8192 x 4 is exactly 256 MiB and passes, while 32768 x 32768 fails on the byte
// limit even though both sides are allowed. The 64-bit product avoids overflow.
void CheckBitmapSize(int32_t width, int32_t height)
{
    if (width < 1 || height < 1 || width > KvnMaxBitmapSide || height > KvnMaxBitmapSide
        || int64_t(width) * height * 4 > KvnMaxBitmapBytes)
        Damaged(QStringLiteral("bitmap size %1 x %2 out of range").arg(width).arg(height));
}
}

std::span<const TKvnObjectDef> KvnObjectDefs() { return kObjectDefs; }

// A linear search of the ten entries; 0 or 11 gives nullptr.
const TKvnObjectDef* FindKvnObjectDef(uint8_t kind)
{
    for (const TKvnObjectDef& def : kObjectDefs)
        if (uint8_t(def.Kind) == kind)
            return &def;
    return nullptr;
}

// The match ignores case, so "label" and "Label" both find LABEL.
const TKvnObjectDef* FindKvnObjectDef(const QString& keyword)
{
    for (const TKvnObjectDef& def : kObjectDefs)
        if (keyword.compare(QLatin1String(def.Keyword), Qt::CaseInsensitive) == 0)
            return &def;
    return nullptr;
}

struct TKvnBitmapPacker::TState {
    z_stream Stream{};
    // Ready is false when deflateInit failed. Every Pack call then raises, and the destructor
    // skips deflateEnd.
    bool Ready = false;
    // Deflate writes here and the entry takes a copy of its size: a buffer of the bound for
    // every picture would be fresh memory to touch each time, and mostly unused.
    std::vector<Bytef> Out;
};

TKvnBitmapPacker::TKvnBitmapPacker() : FState(std::make_unique<TState>())
{
    // The same stream compress2 makes at level 9: default window, memory level and strategy.
    FState->Ready = deflateInit(&FState->Stream, 9) == Z_OK;
}

TKvnBitmapPacker::~TKvnBitmapPacker()
{
    if (FState->Ready)
        deflateEnd(&FState->Stream);
}

TKvnBitmap TKvnBitmapPacker::Pack(const QString& name, uint16_t sourceBits, int32_t width, int32_t height,
                                  const QByteArray& pixels)
{
    TKvnBitmap bitmap;
    bitmap.Name = name;
    bitmap.SourceBits = sourceBits;
    bitmap.Width = width;
    bitmap.Height = height;
    z_stream& zs = FState->Stream;
    // Pictures are at most KvnMaxBitmapBytes, so every count fits zlib's 32-bit ones.
    // A large picture is packed straight into its entry: a buffer kept for it would hold its
    // size for as long as the packer lives.
    constexpr size_t KeptBufferBytes = size_t(4) << 20;
    bool inBuffer = false;
    // Short-circuit order: the lambda runs only when the stream exists and deflateReset has
    // cleared the previous picture's state while keeping the level-9 settings.
    const bool packed = FState->Ready && deflateReset(&zs) == Z_OK && [&] {
        // Output space of deflateBound lets one Z_FINISH call finish the stream, so any result
        // other than Z_STREAM_END is treated as failure.
        const size_t bound = deflateBound(&zs, uLong(pixels.size()));
        // With the 4 MiB limit, a 512 x 512 picture (1 MiB unpacked) is packed through the kept
        // buffer, while a 2048 x 2048 one (16 MiB) is packed straight into its entry.
        inBuffer = bound <= KeptBufferBytes;
        std::vector<Bytef>& out = FState->Out;
        if (inBuffer)
            out.resize(std::max(out.size(), bound));
        else
            bitmap.Packed.resize(qsizetype(bound));
        // zlib's next_in is not const, but deflate only reads the input.
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pixels.constData()));
        zs.avail_in = uInt(pixels.size());
        zs.next_out = inBuffer ? out.data() : reinterpret_cast<Bytef*>(bitmap.Packed.data());
        zs.avail_out = uInt(inBuffer ? out.size() : bound);
        return deflate(&zs, Z_FINISH) == Z_STREAM_END;
    }();
    if (!packed)
        throw Exception(QStringLiteral("The picture %1 could not be compressed.").arg(InputExcerpt(name)));
    // Copies exactly total_out bytes out of the kept buffer, or shrinks the entry to total_out
    // when it was packed in place.
    if (inBuffer)
        bitmap.Packed = QByteArray(reinterpret_cast<const char*>(FState->Out.data()), qsizetype(zs.total_out));
    else
        bitmap.Packed.resize(qsizetype(zs.total_out));
    // The CRC covers the unpacked pixels, not the packed stream, so the listing can compare
    // pictures by content.
    bitmap.PixelCrc = Crc32(pixels.constData(), pixels.size());
    return bitmap;
}

TKvnBitmap PackKvnBitmap(const QString& name, uint16_t sourceBits, int32_t width, int32_t height,
                         const QByteArray& pixels)
{
    // Sets up and ends a level-9 stream of its own for each call, which is the set-up cost that
    // TKvnBitmapPacker spreads over many pictures.
    return TKvnBitmapPacker().Pack(name, sourceBits, width, height, pixels);
}

QByteArray UnpackKvnBitmap(const TKvnBitmap& bitmap)
{
    // The size is checked before inflating, so the cap passed to ZInflate is at most 256 MiB. For
    // example, 100 x 50 gives 20000 expected bytes.
    CheckBitmapSize(bitmap.Width, bitmap.Height);
    const int64_t expected = int64_t(bitmap.Width) * bitmap.Height * 4;
    // Capped at exactly the expected size: a stream that wants to write more, ends early or
    // leaves bytes behind is damaged.
    QByteArray pixels;
    int64_t used = 0;
    try {
        pixels = ZInflate(bitmap.Packed, expected, TInflateEnd::WholeStream, &used);
    } catch (const EZDecompressionError&) {
        // A decompression error becomes an empty result, so the size check below reports it as
        // damage in this bitmap.
        pixels.clear();
    }
    // A stream that ends before filling the pixels, or leaves bytes after its end in Packed, fails
    // here.
    if (pixels.size() != expected || used != bitmap.Packed.size())
        Damaged(QStringLiteral("the pixels of bitmap %1 are damaged").arg(InputExcerpt(bitmap.Name)));
    return pixels;
}

QByteArray EncodeKvn(const TKvnSkin& skin)
{
    // The whole file in one buffer of about its size: the pictures' bytes are copied once.
    int64_t estimate = KvnHeaderSize + (int64_t(1) << 16);
    for (const TKvnBitmap& bitmap : skin.Bitmaps)
        estimate += bitmap.Packed.size() + 2 * bitmap.Name.size() + 16;
    TMemoryStream file;
    file.Data().reserve(qsizetype(std::min<int64_t>(estimate, int64_t(1) << 30)));
    file.Write(KvnMagic, 4);
    file.WriteU16(KvnVersion);
    file.WriteU16(KvnHeaderSize);
    file.WriteU32(uint32_t(skin.Pages.size()));
    file.WriteU32(uint32_t(skin.PopUps.size()));
    file.WriteU32(uint32_t(skin.Bitmaps.size()));
    // Left as zero until the whole body has been written; it is patched at offset 20 below.
    file.WriteU32(0); // the CRC, once the body is there

    // The body goes into the same stream straight after the 24 header bytes, so the header offsets
    // stay fixed.
    TMemoryStream& body = file;
    PutText(body, skin.TITLE);
    PutText(body, skin.AUTHOR);
    PutText(body, skin.COMMENT);
    // All six colours are always written, with no count in front, and KvnNoColour is stored as is.
    for (uint32_t colour : skin.MenuColours)
        body.WriteU32(colour);
    for (const TKvnPage& page : skin.Pages) {
        PutText(body, page.FILENAME);
        PutText(body, page.NAME);
        body.WriteU8(page.SCREENTYPE);
        PutObjects(body, page.Objects);
    }
    for (const TKvnPopUp& popup : skin.PopUps) {
        PutText(body, popup.FILENAME);
        // A popup's fixed part is 2 (name length) + 16 (rectangle) + 4 (rule bytes) + 4 (object
        // count) = 26 bytes, the minimum that DecodeKvn assumes.
        for (int32_t v : {popup.Left, popup.Top, popup.Width, popup.Height})
            body.WriteI32(v);
        for (uint8_t v : {popup.CLOSE_ANYCOMMAND, popup.CLOSE_FOCUSLOST, popup.CLOSE_OTHERPOPUPS,
                          popup.CLOSE_INDICATOR})
            body.WriteU8(v);
        PutObjects(body, popup.Objects);
    }
    // PixelCrc is not written; DecodeKvn computes it again from the unpacked pixels.
    for (const TKvnBitmap& bitmap : skin.Bitmaps) {
        PutText(body, bitmap.Name);
        body.WriteU16(bitmap.SourceBits);
        body.WriteI32(bitmap.Width);
        body.WriteI32(bitmap.Height);
        body.WriteU32(uint32_t(bitmap.Packed.size()));
        body.WriteBytes(bitmap.Packed);
    }

    QByteArray& bytes = file.Data();
    // The CRC covers everything from offset 24 to the end, so damage to the header fields is
    // caught by their own checks instead.
    LE::Put32(reinterpret_cast<uint8_t*>(bytes.data()) + 20,
              Crc32(bytes.constData() + KvnHeaderSize, bytes.size() - KvnHeaderSize));
    return std::move(bytes);
}

TKvnSkin DecodeKvn(const QByteArray& bytes)
{
    // Anything shorter than the 24-byte header, or with other first bytes, is rejected as not a
    // skin file rather than as damaged.
    if (bytes.size() < KvnHeaderSize || !bytes.startsWith(QByteArray(KvnMagic, 4)))
        throw Exception(QStringLiteral("This is not a built skin file (*.kvn)."));
    const auto* head = reinterpret_cast<const uint8_t*>(bytes.constData());
    const uint16_t version = LE::U16(head + 4);
    // A different version gets its own message instead of "damaged", because the file may be whole
    // but newer or older.
    if (version != KvnVersion)
        throw Exception(QStringLiteral("The skin file has version %1; this tool reads version %2.")
                            .arg(version).arg(KvnVersion));
    if (LE::U16(head + 6) != KvnHeaderSize)
        Damaged(QStringLiteral("header size %1").arg(LE::U16(head + 6)));
    const uint32_t pageCount = LE::U32(head + 8);
    const uint32_t popupCount = LE::U32(head + 12);
    const uint32_t bitmapCount = LE::U32(head + 16);
    // The CRC is checked before any parsing, so random corruption in the body is reported as a
    // checksum mismatch rather than as some odd field.
    if (Crc32(bytes.constData() + KvnHeaderSize, bytes.size() - KvnHeaderSize) != LE::U32(head + 20))
        Damaged(QStringLiteral("checksum mismatch"));

    // Reads only the body bytes, so Remaining counts from the end of the header.
    TMemoryStream in(bytes.mid(KvnHeaderSize));
    // The smallest page, popup and bitmap entries take 9, 26 and 16 bytes.
    if (pageCount > in.Remaining() / 9 || popupCount > in.Remaining() / 26 || bitmapCount > in.Remaining() / 16)
        Damaged(QStringLiteral("counts exceed the file"));
    TKvnSkin skin;
    try {
        skin.TITLE = GetText(in);
        skin.AUTHOR = GetText(in);
        skin.COMMENT = GetText(in);
        for (uint32_t& colour : skin.MenuColours) {
            colour = in.ReadU32();
            // Menu colours may be 0x00RRGGBB or exactly KvnNoColour; any other value above
            // 0xFFFFFF is damage.
            if (colour != KvnNoColour && colour > 0xFFFFFF)
                Damaged(QStringLiteral("menu colour out of range"));
        }
        for (uint32_t n = 0; n < pageCount; ++n) {
            TKvnPage page;
            page.FILENAME = GetText(in);
            page.NAME = GetText(in);
            page.SCREENTYPE = in.ReadU8();
            // Only screen types 0, 1 and 2 are accepted.
            if (page.SCREENTYPE > 2)
                Damaged(QStringLiteral("screen type %1").arg(page.SCREENTYPE));
            page.Objects = GetObjects(in);
            skin.Pages.push_back(std::move(page));
        }
        for (uint32_t n = 0; n < popupCount; ++n) {
            TKvnPopUp popup;
            popup.FILENAME = GetText(in);
            popup.Left = in.ReadI32();
            popup.Top = in.ReadI32();
            popup.Width = in.ReadI32();
            popup.Height = in.ReadI32();
            for (uint8_t* rule : {&popup.CLOSE_ANYCOMMAND, &popup.CLOSE_FOCUSLOST,
                                  &popup.CLOSE_OTHERPOPUPS, &popup.CLOSE_INDICATOR}) {
                *rule = in.ReadU8();
                // Each closing rule is a flag, 0 or 1.
                if (*rule > 1)
                    Damaged(QStringLiteral("closing rule %1").arg(*rule));
            }
            popup.Objects = GetObjects(in);
            skin.PopUps.push_back(std::move(popup));
        }
        for (uint32_t n = 0; n < bitmapCount; ++n) {
            TKvnBitmap bitmap;
            bitmap.Name = GetText(in);
            bitmap.SourceBits = in.ReadU16();
            bitmap.Width = in.ReadI32();
            bitmap.Height = in.ReadI32();
            // Checked before the packed bytes are read, so an absurd size is reported as a bad
            // size and not as a decompression failure.
            CheckBitmapSize(bitmap.Width, bitmap.Height);
            const uint32_t packedSize = in.ReadU32();
            bitmap.Packed = in.ReadBytes(packedSize);
            // Every picture is fully inflated while decoding, so damage in any single picture
            // rejects the whole file.
            const QByteArray pixels = UnpackKvnBitmap(bitmap);
            bitmap.PixelCrc = Crc32(pixels.constData(), pixels.size());
            skin.Bitmaps.push_back(std::move(bitmap));
        }
    } catch (const EReadError&) {
        // A short read anywhere in the body ends up here and is reported as the file ending too
        // early.
        Damaged(QStringLiteral("it ends too early"));
    }
    // Bytes left after the last bitmap entry mean the counts and the body disagree, so the file is
    // rejected.
    if (in.Remaining() != 0)
        Damaged(QStringLiteral("%1 bytes follow the last bitmap").arg(in.Remaining()));
    // Index checks run last, after the whole body has been read successfully, against the table
    // that was actually decoded.
    for (const TKvnPage& page : skin.Pages)
        CheckBitmapIndices(page.Objects, skin.Bitmaps.size());
    for (const TKvnPopUp& popup : skin.PopUps)
        CheckBitmapIndices(popup.Objects, skin.Bitmaps.size());
    return skin;
}
