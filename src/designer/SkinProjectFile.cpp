/*
 * Builds and reads the skin project file image: a fixed-size header copied byte for byte, followed
 * by the compressed component stream of a TSkinComponent. BuildProjectFile writes the header and
 * then compresses what WriteSkinComponentStream produces. ReadProjectFile reads the header back,
 * inflates the rest under a size cap, and trial-reads the stream before returning it. Reading and
 * writing both go through SkinStreamClasses, which tells the component stream how to walk and
 * refill the page and popup lists, and how each item's objects travel as one binary property.
 * InitProjectHeader fills a new header's fixed fields at the offsets declared below.
 */
#include "designer/SkinProjectFile.h"

#include "document/MBaseZIP.h"
#include "document/XSkin.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"

#include <algorithm>
#include <cstring>

namespace {
// Header layout (little-endian).
constexpr int kTitleOffset = 0;
// Byte offsets into the header. The title at offset 0 is a length-prefixed string, so its
// characters start at offset 1.
constexpr int kKindOffset = 52;
constexpr int kShortTextOffset = 56;
// Only the length byte of the short string is clamped to this value; its characters are left as
// they are.
constexpr int kShortTextMax = 5;
constexpr int kZeroBytesOffset = 62;
constexpr int kZeroBytesCount = 6;
constexpr int kMarksOffset = 68;
constexpr int kMarksCount = 6;
constexpr int kVersionOffset = 92;
constexpr int kFlagOffset = 96;

// sizeof counts the terminating zero, so the code subtracts 1 to get the 17 characters that are
// written.
constexpr char kHeaderTitle[] = "Skin Project File";
constexpr int32_t kHeaderKind = 100001;
constexpr int32_t kHeaderMark = -9999;
constexpr int32_t kHeaderVersion = 31113;

// Returns the four callbacks the component stream uses on a list of type TList: count, item at
// index, clear and add. Each callback casts the persistent it is given to TList.
template <typename TList>
TStreamCollection ListAccess()
{
    return {
        [](const TPersistent& list) { return static_cast<const TList&>(list).Count(); },
        [](const TPersistent& list, int index) -> const TPersistent& { return *static_cast<const TList&>(list).Items(index); },
        [](TPersistent& list) { static_cast<TList&>(list).Clear(); },
        [](TPersistent& list) -> TPersistent& { return *static_cast<TList&>(list).Add(); },
    };
}

// The xObjects property is written only for an item with at least one object. Its bytes are
// produced and consumed by the item's own WriteObjects and ReadObjects.
TBinaryProperty ObjectsProperty()
{
    return {
        QStringLiteral("xObjects"),
        [](const TPersistent& item) { return static_cast<const TSkinCollectionItem&>(item).Objects().Count() > 0; },
        [](const TPersistent& item, TMemoryStream& data) { static_cast<const TSkinCollectionItem&>(item).WriteObjects(data); },
        [](TPersistent& item, TMemoryStream& data) { static_cast<TSkinCollectionItem&>(item).ReadObjects(data); },
    };
}
}

void InitProjectHeader(TProjectHeader& header)
{
    uint8_t* p = header.data();
    // The length prefix is 17, followed by the title's characters with no terminator.
    p[kTitleOffset] = uint8_t(sizeof(kHeaderTitle) - 1);
    std::memcpy(p + kTitleOffset + 1, kHeaderTitle, sizeof(kHeaderTitle) - 1);
    LE::Put32(p + kKindOffset, uint32_t(kHeaderKind));
    // Clamps whatever length byte is already there: a stored 9 becomes 5, while a stored 3 stays
    // 3.
    p[kShortTextOffset] = std::min<uint8_t>(p[kShortTextOffset], kShortTextMax);
    std::memset(p + kZeroBytesOffset, 0, kZeroBytesCount);
    // Writes six int32 values at 68, 72, 76, 80, 84 and 88, ending just before the version field
    // at 92.
    for (int i = 0; i < kMarksCount; ++i)
        LE::Put32(p + kMarksOffset + 4 * i, uint32_t(kHeaderMark));
    LE::Put32(p + kVersionOffset, uint32_t(kHeaderVersion));
    p[kFlagOffset] = 0;
}

const TStreamClasses& SkinStreamClasses()
{
    // Built once, on the first call, and shared by every later read and write.
    static const TStreamClasses classes = [] {
        TStreamClasses c;
        c.RegisterCollection(TSkinPagesList::StaticClass(), ListAccess<TSkinPagesList>());
        c.RegisterCollection(TSkinPopUpsList::StaticClass(), ListAccess<TSkinPopUpsList>());
        c.RegisterBinaryProperty(TSkinCollectionItem::StaticClass(), ObjectsProperty());
        return c;
    }();
    return classes;
}

QByteArray WriteSkinComponentStream(const TSkinComponent& skin)
{
    TMemoryStream stream;
    TWriter writer(stream);
    WriteComponentStream(writer, skin, skin.Name(), SkinStreamClasses());
    return stream.Data();
}

void ReadSkinComponentStream(const QByteArray& bytes, TSkinComponent& skin)
{
    TMemoryStream stream(bytes);
    TReader reader(stream);
    // The name sits in the stream's head, before the properties: the skin takes it at once.
    const TComponentHeader header = ReadComponentStream(reader, skin, SkinStreamClasses());
    skin.SetName(header.Name);
}

QByteArray BuildProjectFile(const TProjectHeader& header, const TSkinComponent& skin)
{
    TMemoryStream file;
    // The header goes first and uncompressed: all 352 bytes of the array.
    file.Write(header.data(), int64_t(header.size()));
    const TMemoryStream components(WriteSkinComponentStream(skin));
    CompressStream(components, file);
    return file.Data();
}

TProjectImage ReadProjectFile(const QByteArray& bytes, int64_t maxStreamSize)
{
    TMemoryStream file(bytes);
    TProjectImage image;
    // Fills the header from the first bytes, leaving the stream positioned where the compressed
    // data begins.
    file.ReadBuffer(image.Header.data(), int64_t(image.Header.size()));
    TMemoryStream components;
    DecompressStream(file, components, maxStreamSize);
    image.Components = components.Data();

    // Whether a read succeeds does not depend on what the skin held before (collections are
    // emptied before their items are read), so a whole read into a scratch skin proves that
    // the read into the real one cannot stop half-way.
    TSkinComponent scratch;
    ReadSkinComponentStream(image.Components, scratch);
    return image;
}
