#include "designer/app/SkinProjectFile.h"

#include "document/MBaseZIP.h"
#include "document/XSkin.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/InputText.h"
#include "platform/core/LoadBudget.h"
#include "platform/core/Paths.h"
#include "platform/core/Streams.h"
#include "platform/gfx/DrawThreadsDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {
// Header layout (little-endian).
constexpr int kTitleOffset = 0;
constexpr int kKindOffset = 52;
constexpr int kShortTextOffset = 56;
constexpr int kShortTextMax = 5;
constexpr int kZeroBytesOffset = 62;
constexpr int kZeroBytesCount = 6;
constexpr int kMarksOffset = 68;
constexpr int kMarksCount = 6;
constexpr int kVersionOffset = 92;
constexpr int kFlagOffset = 96;

constexpr char kHeaderTitle[] = "Skin Project File";
constexpr int32_t kHeaderKind = 100001;
constexpr int32_t kHeaderMark = -9999;
constexpr int32_t kHeaderVersion = 31113;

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

/** A list's access, with the fewest bytes an item of it takes: a shorter one is damage. */
template <typename TList, typename TItem>
TStreamCollection ItemsAccess()
{
    TStreamCollection access = ListAccess<TList>();
    access.MinItemBytes = MinCollectionItemBytes(TItem::StaticClass());
    return access;
}

/** Reads the stream's header and properties into skin, which takes the name read. */
void ReadComponents(TMemoryStream& stream, TSkinComponent& skin)
{
    TReader reader(stream);
    const TComponentHeader header = ReadComponentStream(reader, skin, SkinStreamClasses());
    skin.SetName(header.Name);
}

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
    p[kTitleOffset] = uint8_t(sizeof(kHeaderTitle) - 1);
    std::memcpy(p + kTitleOffset + 1, kHeaderTitle, sizeof(kHeaderTitle) - 1);
    LE::Put32(p + kKindOffset, uint32_t(kHeaderKind));
    p[kShortTextOffset] = std::min<uint8_t>(p[kShortTextOffset], kShortTextMax);
    std::memset(p + kZeroBytesOffset, 0, kZeroBytesCount);
    for (int i = 0; i < kMarksCount; ++i)
        LE::Put32(p + kMarksOffset + 4 * i, uint32_t(kHeaderMark));
    LE::Put32(p + kVersionOffset, uint32_t(kHeaderVersion));
    p[kFlagOffset] = 0;
}

const TStreamClasses& SkinStreamClasses()
{
    static const TStreamClasses classes = [] {
        TStreamClasses c;
        c.RegisterCollection(TSkinPagesList::StaticClass(), ItemsAccess<TSkinPagesList, TSkinPage>());
        c.RegisterCollection(TSkinPopUpsList::StaticClass(), ItemsAccess<TSkinPopUpsList, TSkinPopUp>());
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
    TLoadBudget budget;
    TLoadBudgetScope scope(budget);
    // Pulled as a project file's inflated stream is, so that its entry point reads the same way.
    TBytesSource source(bytes);
    TMemoryStream stream(source);
    ReadComponents(stream, skin);
}

bool LoadSkinComponentStreamFromBytes(const QByteArray& bytes)
{
    try {
        TSkinComponent skin;
        ReadSkinComponentStream(bytes, skin);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void CheckSkinLoadable(const TSkinComponent& skin)
{
    // The budget a load charges: each page and popup, then their objects and pictures.
    TLoadBudget budget;
    const int64_t items = int64_t(skin.SkinPagesList().Count()) + skin.SkinPopUpsList().Count();
    if (!budget.ObjectsFit(items))
        throw ESaveRefusedError(TLoadBudget::TooManyObjectsText(budget.Objects()));
    budget.ChargeObjects(items);
    for (int i = 0; i < skin.SkinPagesList().Count(); ++i)
        CheckObjectsLoadable(skin.SkinPagesList().Items(i)->Objects(), budget);
    for (int i = 0; i < skin.SkinPopUpsList().Count(); ++i)
        CheckObjectsLoadable(skin.SkinPopUpsList().Items(i)->Objects(), budget);
}

void WriteProjectFile(const TProjectHeader& header, const TSkinComponent& skin, const TDeflateWriter::TOutput& output)
{
    CheckSkinLoadable(skin);
    output(reinterpret_cast<const char*>(header.data()), int64_t(header.size()));
    // The stream is compressed as it is written, on the drawing threads: it is never whole in
    // memory.
    const std::unique_ptr<TDeflateWriter> deflate = MakeDeflateOnDrawThreads(output, Z_BEST_COMPRESSION);
    TMemoryStream components(*deflate);
    TWriter writer(components);
    WriteComponentStream(writer, skin, skin.Name(), SkinStreamClasses());
    components.Flush();
    CheckInflatedSize(deflate->Taken());
    deflate->Finish();
}

QByteArray BuildProjectFile(const TProjectHeader& header, const TSkinComponent& skin)
{
    QByteArray file;
    WriteProjectFile(header, skin, [&file](const char* data, int64_t size) { file.append(data, qsizetype(size)); });
    return file;
}

void SaveProjectFile(const QString& fileName, const TProjectHeader& header, const TSkinComponent& skin)
{
    try {
        CheckSkinLoadable(skin); // refused before the file is made, as before anything else
    } catch (const ESaveRefusedError& e) {
        throw ESaveRefusedError(CannotSaveText(fileName, e.Message()));
    }
    TAtomicFile file(fileName);
    try {
        WriteProjectFile(header, skin, [&file](const char* data, int64_t size) { file.Write(data, size); });
    } catch (const ESaveRefusedError& e) {
        throw ESaveRefusedError(CannotSaveText(fileName, e.Message()));
    }
    file.Commit();
}

qint64 SkinProjectFile::MaxFileSize() { return HeaderSize + MaxDeflatedSize(InflateCap()); }

TProjectImage ReadProjectFile(const QByteArray& bytes, int64_t maxStreamSize, const TSkinComponent* base)
{
    TMemoryStream file(bytes);
    TProjectImage image;
    file.ReadBuffer(image.Header.data(), int64_t(image.Header.size()));
    TLoadBudget budget;
    TLoadBudgetScope scope(budget);
    // The stream is read as it is inflated, straight into the skin and its pictures: it is never
    // whole in memory. An inflate refuses the whole stream before a byte of it is read, so its
    // errors come first: an error of the reading is raised only once the rest inflates soundly.
    TInflateSource source(bytes.constData() + file.Position(), file.Remaining(), maxStreamSize);
    TMemoryStream components(source);
    image.Skin = std::make_unique<TSkinComponent>();
    if (base)
        image.Skin->AssignProperties(*base);
    try {
        ReadComponents(components, *image.Skin);
    } catch (...) {
        source.Drain();
        throw;
    }
    source.Drain();
    return image;
}

TProjectImage ReadProjectFromFile(const QString& fileName, const TSkinComponent* base)
{
    return ReadProjectFile(ReadWholeFile(fileName, SkinProjectFile::MaxFileSize()), InflateCap(), base);
}

bool LoadProjectFileFromBytes(const QByteArray& bytes)
{
    try {
        ReadProjectFile(bytes);
        return true;
    } catch (const Exception&) {
        return false;
    }
}
