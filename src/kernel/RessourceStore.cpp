/*
 * Stores named file bytes either raw or as one zlib stream that holds a 4-byte little-endian
 * length N followed by the N file bytes. Empty files and smStore keep the bytes as they are. Each
 * TPackedItem keeps FData encoded for FStoreMode, and changing the mode decodes with the old mode
 * and encodes with the new one. The exception is while the owning store's FLoading is set: then
 * the mode is only recorded and ResData is read unchanged. TPackedRessources owns the items and
 * numbers them from FNextID, and TRessourceStore checks embedded images before filling its
 * collection. Item names are compared without regard to case.
 */
#include "kernel/RessourceStore.h"

#include "platform/core/Paths.h"

#include <QFile>
#include <zlib.h>

#include <limits>

namespace {

// smStore maps to 0, but Encode returns before asking for a level in that mode.
int ZlibLevel(TStoreMode mode)
{
    switch (mode) {
    case TStoreMode::smZipLow: return 1;
    case TStoreMode::smZipMed: return Z_DEFAULT_COMPRESSION;
    case TStoreMode::smZipMax: return 9;
    case TStoreMode::smStore: break;
    }
    return 0;
}

[[noreturn]] void RaiseDuplicateItemName(const QString& name)
{
    throw ERessourceStoreError(QStringLiteral("Item name \"%1\" already exists !").arg(name));
}

} // namespace

QString StoreModeName(TStoreMode mode)
{
    switch (mode) {
    case TStoreMode::smStore: return QStringLiteral("smStore");
    case TStoreMode::smZipLow: return QStringLiteral("smZipLow");
    case TStoreMode::smZipMed: return QStringLiteral("smZipMed");
    case TStoreMode::smZipMax: return QStringLiteral("smZipMax");
    }
    return QString();
}

QByteArray EncodePackedItemData(const QByteArray& file, TStoreMode mode)
{
    // Empty input is returned as it is in every mode, so an empty file stores zero bytes and
    // decodes back to empty.
    if (file.isEmpty() || mode == TStoreMode::smStore)
        return file;
    // The length prefix is a signed 32-bit count, so the file plus its 4 prefix bytes must fit in
    // int32.
    if (file.size() > std::numeric_limits<int32_t>::max() - 4)
        throw EStreamError(SysTexts::StreamWrite);
    QByteArray plain;
    plain.reserve(file.size() + 4);
    // For example, a 10-byte file is deflated as 14 bytes: the count 10, then the ten bytes.
    LE::Append32(plain, uint32_t(file.size()));
    plain.append(file);
    QByteArray stored;
    ZDeflate(plain.constData(), plain.size(), ZlibLevel(mode), stored);
    return stored;
}

QByteArray DecodePackedItemData(const QByteArray& stored, TStoreMode mode)
{
    if (stored.isEmpty() || mode == TStoreMode::smStore)
        return stored;
    // The stored count N comes from the data: it is checked against the cap before anything
    // is inflated for it.
    const QByteArray head = ZInflate(stored, 4, TInflateEnd::Prefix);
    if (head.size() < 4)
        RaiseStreamReadError();
    const int32_t count = int32_t(LE::U32(reinterpret_cast<const uint8_t*>(head.constData())));
    // A count that is negative or above the cap less the prefix is refused before the second
    // inflate asks for count + 4 bytes.
    if (count < 0 || count > InflateCap() - 4)
        RaiseStreamReadError();
    // A stream that holds only the prefix decodes to empty. Encode never writes one, but it is
    // still read.
    if (count == 0)
        return QByteArray();
    QByteArray whole = ZInflate(stored, int64_t(count) + 4, TInflateEnd::Prefix);
    // A stream shorter than its prefix claims is an error. With count 10, 14 bytes must come out,
    // and mid(4) drops the prefix.
    if (whole.size() < qsizetype(count) + 4)
        RaiseStreamReadError();
    return whole.mid(4);
}

// ---- TPackedItem ----

TPackedItem::TPackedItem(TPackedRessources* collection)
    : FCollection(collection), FID(collection->FNextID++)
{
}

int TPackedItem::Index() const { return FCollection->IndexOf(this); }

TRessourceStore* TPackedItem::Store() const { return FCollection->GetOwner(); }

void TPackedItem::SetStoreMode(TStoreMode value)
{
    TRessourceStore* store = Store();
    // During loading the ResData that follows is already encoded for the new mode, so decoding it
    // with the old mode would be wrong.
    if (store && store->Loading()) {
        // The ResData that follows in the form is already encoded for this mode.
        FStoreMode = value;
        return;
    }
    if (value == FStoreMode)
        return;
    // The bytes are decoded with the old mode before FStoreMode changes, and LoadFromStream then
    // encodes them with the new mode. Reversing the order would decode with the wrong mode.
    TMemoryStream plain(DecodePackedItemData(FData.Data(), FStoreMode));
    FStoreMode = value;
    LoadFromStream(plain);
}

void TPackedItem::SetName(const QString& value)
{
    for (const auto& other : FCollection->FItems) {
        // The item skips itself by ID, so renaming an item to its own name in another case passes.
        // "a.TXT" against another item's "A.txt" raises.
        if (other->FID != FID && other->FName.compare(value, Qt::CaseInsensitive) == 0)
            RaiseDuplicateItemName(value);
    }
    FName = value;
}

void TPackedItem::LoadFromStream(TMemoryStream& src)
{
    // Uses the whole of src's data, whatever its position.
    FData = TMemoryStream(EncodePackedItemData(src.Data(), FStoreMode));
}

void TPackedItem::SaveToStream(TMemoryStream& dst) const
{
    // Decodes on each call; the stored bytes stay as they are.
    dst.WriteBytes(DecodePackedItemData(FData.Data(), FStoreMode));
}

void TPackedItem::SaveToFile(const QString& fileName, TFileSync sync) const
{
    WriteFileAtomically(fileName, DecodePackedItemData(FData.Data(), FStoreMode), sync);
    // Bits are only added: each read bit of owner, group or other adds the matching run bit.
    if (FExecutable) {
        // A program keeps its run bit wherever it may be read.
        QFile::Permissions p = QFile::permissions(fileName);
        if (p & QFile::ReadOwner) p |= QFile::ExeOwner | QFile::ExeUser;
        if (p & QFile::ReadGroup) p |= QFile::ExeGroup;
        if (p & QFile::ReadOther) p |= QFile::ExeOther;
        QFile::setPermissions(fileName, p);
    }
}

TMemoryStream& TPackedItem::GetRawStream()
{
    // After this the stream holds raw bytes, so callers may edit it directly while the mode stays
    // smStore.
    if (FStoreMode != TStoreMode::smStore) {
        FData = TMemoryStream(DecodePackedItemData(FData.Data(), FStoreMode));
        FStoreMode = TStoreMode::smStore;
    }
    FData.SetPosition(0);
    return FData;
}

void TPackedItem::Assign(const TPackedItem& source)
{
    if (&source == this)
        return;
    // The name goes first, so a clash raises before anything else of this item changes.
    SetName(source.FName);
    // FData is cleared so the mode change re-encodes nothing (empty stays empty). The source's
    // stored bytes then arrive already matching that mode.
    FData.Clear();
    SetStoreMode(source.FStoreMode);
    FExecutable = source.FExecutable;
    FData = TMemoryStream(source.FData.Data());
}

QString TPackedItem::GetDisplayName() const
{
    // An item with no stored bytes, such as an empty file, shows the class name.
    return HasResData() ? FName : QStringLiteral("TPackedItem");
}

void TPackedItem::WriteResData(TMemoryStream& stream) const
{
    // The same layout as TPackedItemImage's ResData: the count S, then the S bytes.
    stream.WriteI32(int32_t(FData.Size()));
    stream.WriteBytes(FData.Data());
}

void TPackedItem::ReadResData(TMemoryStream& stream)
{
    // Cleared first, so a failed read leaves the item empty rather than holding its old bytes.
    FData.Clear();
    const int32_t count = stream.ReadI32();
    if (count < 0)
        RaiseStreamReadError();
    FData = TMemoryStream(stream.ReadBytes(count));
}

// ---- TPackedRessources ----

TPackedItem& TPackedRessources::GetItem(int index) const
{
    // This check also serves Delete, which calls GetItem only for it.
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return *FItems[std::size_t(index)];
}

TPackedItem& TPackedRessources::Add()
{
    // The constructor takes FNextID and increments it. Nothing here resets it, so IDs keep rising
    // after Delete and Clear.
    FItems.push_back(std::make_unique<TPackedItem>(this));
    return *FItems.back();
}

void TPackedRessources::Delete(int index)
{
    GetItem(index);
    FItems.erase(FItems.begin() + index);
}

void TPackedRessources::Clear() { FItems.clear(); }

int TPackedRessources::IndexOf(const TPackedItem* item) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == item)
            return int(i);
    return -1;
}

TPackedItem* TPackedRessources::FindItem(const QString& name) const
{
    for (const auto& item : FItems)
        if (item->Name().compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

void TPackedRessources::Assign(const TPackedRessources& source)
{
    if (&source == this)
        return;
    // Each copy goes through SetName, so its name is checked against the items copied before it.
    Clear();
    for (const auto& item : source.FItems)
        Add().Assign(*item);
}

// ---- TRessourceStore ----

TRessourceStore::TRessourceStore() : FItems(this) {}

int TRessourceStore::Size() const
{
    int64_t sum = 0;
    for (int i = 0; i < FItems.Count(); ++i)
        sum += FItems.GetItem(i).Size();
    // Summed in 64 bits and capped at INT_MAX instead of overflowing int.
    return int(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
}

void TRessourceStore::LoadFromImage(std::span<const TPackedItemImage> items)
{
    // Check every embedded item first, so that a bad one leaves the store as it was.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TPackedItemImage& image = items[i];
        // The leading count must equal ResDataSize - 4; for example, 14 bytes of ResData must
        // start with 10.
        if (image.ResDataSize < 4 || LE::U32(image.ResData) != image.ResDataSize - 4)
            RaiseStreamReadError();
        const QString name = QString::fromUtf16(image.Name);
        for (std::size_t j = 0; j < i; ++j)
            if (name.compare(QString::fromUtf16(items[j].Name), Qt::CaseInsensitive) == 0)
                RaiseDuplicateItemName(name);
    }
    // The old items are dropped only after every image passed the checks.
    FItems.Clear();
    // With FLoading set, SetStoreMode only records the mode, so ReadResData keeps the embedded
    // bytes encoded as they are.
    FLoading = true;
    try {
        for (const TPackedItemImage& image : items) {
            TPackedItem& item = FItems.Add();
            item.SetStoreMode(image.StoreMode);
            item.SetName(QString::fromUtf16(image.Name));
            item.SetExecutable(image.Executable);
            TMemoryStream resData(QByteArray(reinterpret_cast<const char*>(image.ResData),
                                             qsizetype(image.ResDataSize)));
            item.ReadResData(resData);
        }
    } catch (...) {
        FLoading = false;
        FItems.Clear();
        throw;
    }
    FLoading = false;
}

void TRessourceStore::SaveAllToDirectory(const QString& dir, TFileSync sync) const
{
    for (int i = 0; i < FItems.Count(); ++i) {
        const QString& name = FItems.GetItem(i).Name();
        // Every name is checked before any file is written, so one unsafe name means nothing is
        // written.
        if (!IsSafePathComponent(name))
            throw ERessourceStoreError(QStringLiteral("Item name \"%1\" is not a file name").arg(name));
    }
    QString folder = NormalizeSeparators(dir);
    // An empty dir leaves the item names as they are, relative to the current directory.
    if (!folder.isEmpty())
        folder = IncludeTrailingPathDelimiter(folder);
    for (int i = 0; i < FItems.Count(); ++i) {
        const TPackedItem& item = FItems.GetItem(i);
        item.SaveToFile(folder + item.Name(), sync);
    }
}
