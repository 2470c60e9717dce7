#pragma once
// A store of named files kept with a form. Each item holds one file's bytes either as they
// are or as a zlib stream; the build embeds the stored bytes as generated data (see
// packer/) and the store loads them at start-up the way form loading filled them.

#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"
#include "platform/core/Streams.h"
#include "platform/core/ZlibStreams.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

/** How an item keeps its bytes: unchanged, or zlib at level 1, zlib's default level, 9. */
enum class TStoreMode { smStore, smZipLow, smZipMed, smZipMax };

/** Raised for a duplicate or unsafe item name. */
class ERessourceStoreError : public Exception { using Exception::Exception; };

class TRessourceStore;
class TPackedRessources;

/** One named file of a store. */
class TPackedItem {
public:
    explicit TPackedItem(TPackedRessources* collection);
    TPackedItem(const TPackedItem&) = delete;
    TPackedItem& operator=(const TPackedItem&) = delete;

    /** The item's ID: unique within its collection for the collection's lifetime. */
    int ID() const { return FID; }
    int Index() const;

    TStoreMode StoreMode() const { return FStoreMode; }
    /** While the store is loading only records the mode; otherwise re-encodes the bytes. */
    void SetStoreMode(TStoreMode value);
    /** The stored byte count. */
    int Size() const { return int(FData.Size()); }
    const QString& Name() const { return FName; }
    /** Raises "Item name "%s" already exists !" when another item has the name in any case. */
    void SetName(const QString& value);
    /** Whether the file is a program, so that a written-out copy keeps its run bit. */
    bool Executable() const { return FExecutable; }
    void SetExecutable(bool value) { FExecutable = value; }

    /** Replaces the stored bytes by the whole of src, encoded for the current mode. */
    void LoadFromStream(TMemoryStream& src);
    /** Writes the uncompressed bytes to dst at its position. */
    void SaveToStream(TMemoryStream& dst) const;
    /** Writes the uncompressed bytes to a file, replacing it whole. */
    void SaveToFile(const QString& fileName, TFileSync sync = TFileSync::Synced) const;
    /** Switches the item to smStore and returns its own stream positioned at 0. */
    TMemoryStream& GetRawStream();

    /** Copies name, mode and stored bytes (not decoded) of another item. */
    void Assign(const TPackedItem& source);
    /** The name when the item holds stored bytes, else the class name. */
    QString GetDisplayName() const;
    /** Whether the binary property "ResData" is written: at least one stored byte. */
    bool HasResData() const { return FData.Size() > 0; }
    /** "ResData": int32 LE stored byte count S, then the S stored bytes. */
    void WriteResData(TMemoryStream& stream) const;
    void ReadResData(TMemoryStream& stream);

    /** The stored bytes themselves (encoded for StoreMode()). */
    const QByteArray& StoredBytes() const { return FData.Data(); }

private:
    TRessourceStore* Store() const;

    TPackedRessources* FCollection;
    int FID;
    TStoreMode FStoreMode = TStoreMode::smZipMax;
    QString FName;
    bool FExecutable = false;
    TMemoryStream FData;
};

/** The store's items in order; owns them. */
class TPackedRessources {
public:
    explicit TPackedRessources(TRessourceStore* owner) : FOwner(owner) {}
    TPackedRessources(const TPackedRessources&) = delete;
    TPackedRessources& operator=(const TPackedRessources&) = delete;

    TRessourceStore* GetOwner() const { return FOwner; }
    int Count() const { return int(FItems.size()); }
    /** Raises "List index out of bounds (%d)" for a bad index. */
    TPackedItem& GetItem(int index) const;
    TPackedItem& Items(int index) const { return GetItem(index); }
    TPackedItem& Add();
    void Delete(int index);
    void Clear();
    int IndexOf(const TPackedItem* item) const;
    /** The first item of that name, compared without regard to case; null when none. */
    TPackedItem* FindItem(const QString& name) const;
    /** Replaces the items by copies of another collection's (names, modes, stored bytes). */
    void Assign(const TPackedRessources& source);

private:
    friend class TPackedItem;
    TRessourceStore* FOwner;
    int FNextID = 0;
    std::vector<std::unique_ptr<TPackedItem>> FItems;
};

/** One item as the build embeds it: name, mode, run bit and the "ResData" value. */
struct TPackedItemImage {
    const char16_t* Name;
    TStoreMode StoreMode;
    bool Executable;
    const unsigned char* ResData;   // int32 LE S, then S stored bytes
    std::size_t ResDataSize;        // S + 4
};

class TRessourceStore {
public:
    TRessourceStore();
    TRessourceStore(const TRessourceStore&) = delete;
    TRessourceStore& operator=(const TRessourceStore&) = delete;

    TPackedRessources& Items() { return FItems; }
    const TPackedRessources& Items() const { return FItems; }
    /** Writing Items assigns the given collection's items to the store's own. */
    void SetItems(const TPackedRessources& items) { FItems.Assign(items); }
    /** The sum of the items' stored byte counts. */
    int Size() const;

    /** Fills the store from embedded items as form loading did: mode recorded, name set, then
     *  ResData read unchanged. Reads into a fresh collection and swaps it in only when whole. */
    void LoadFromImage(std::span<const TPackedItemImage> items);
    /** True while LoadFromImage runs (the toolkit's csLoading). */
    bool Loading() const { return FLoading; }

    /** Writes every item uncompressed to Dir + Name (Dir gets a trailing separator when not
     *  empty). Every name is checked to be one safe path component before anything is written. */
    void SaveAllToDirectory(const QString& dir, TFileSync sync = TFileSync::Synced) const;

private:
    TPackedRessources FItems;
    bool FLoading = false;
};

/** The stored bytes of a file for a mode: the file itself for smStore, else one zlib stream
 *  at the mode's level holding int32 LE N and the N bytes; an empty file stores nothing. */
QByteArray EncodePackedItemData(const QByteArray& file, TStoreMode mode);
/** The file back from stored bytes; raises EZDecompressionError or "Stream read error". */
QByteArray DecodePackedItemData(const QByteArray& stored, TStoreMode mode);
/** "smStore", "smZipLow", "smZipMed", "smZipMax". */
QString StoreModeName(TStoreMode mode);
