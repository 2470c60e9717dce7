/*
 * Exercises the packed-item store. Each item holds a file under a name and a store mode, and keeps
 * its stored bytes either raw or as one zlib stream of an int32 little-endian count followed by
 * the file. Its size is the stored length. The tests feed files in through memory streams and read
 * them back by stream, file, folder and resource data. They check that name clashes, unsafe names
 * and damaged data raise the store's errors while earlier state stays in place. Inflate and
 * AddItem are the helpers the tests share.
 */
#include "kernel/RessourceStore.h"

#include "TestStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>
#include "common/TestBytes.h"
#include "common/TestFiles.h"

namespace {

// Decodes a stored zlib stream with plain zlib, so the format is checked apart from the store's
// own decoder. The 64 KiB buffer bounds the decoded size, so only small payloads fit, and
// uncompress sets length to the real decoded count before the resize trims the buffer.
QByteArray Inflate(const QByteArray& stored)
{
    QByteArray out(1 << 16, '\0');
    uLongf length = uLongf(out.size());
    // A failed check is recorded but the helper still returns, so the caller's own comparison then
    // shows what came out.
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                         reinterpret_cast<const Bytef*>(stored.constData()), uLong(stored.size())), Z_OK);
    out.resize(qsizetype(length));
    return out;
}

// Adds an item to the store's list and fills it the way a file load does: the mode is set first,
// then the name, then the file is read from a memory stream over the given bytes. The default mode
// is the strongest zlib level.
TPackedItem& AddItem(TRessourceStore& store, const QString& name, const QByteArray& file,
                     TStoreMode mode = TStoreMode::smZipMax)
{
    TPackedItem& item = store.Items().Add();
    item.SetStoreMode(mode);
    item.SetName(name);
    TMemoryStream src(file);
    item.LoadFromStream(src);
    return item;
}

} // namespace

// In store mode the stored bytes are the file itself, so Size is the file length. The resource
// data is the int32 little-endian count, here 3, followed by the same three bytes.
TEST(RessourceStore, StoredBytesOfStoreModeAreTheFileAndResDataCarriesTheirCount)
{
    TRessourceStore store;
    TPackedItem& item = AddItem(store, QStringLiteral("abc.txt"), "ABC", TStoreMode::smStore);
    EXPECT_EQ(item.StoredBytes(), QByteArray("ABC"));
    EXPECT_EQ(item.Size(), 3);
    TMemoryStream res;
    item.WriteResData(res);
    EXPECT_EQ(res.Data(), Bytes({0x03, 0x00, 0x00, 0x00, 'A', 'B', 'C'}));
}

// Each level's stream, once inflated, is the count 5 then "Hello". Size is the compressed length,
// and saving yields the plain file again.
TEST(RessourceStore, EachZipLevelStoresOneZlibStreamOfCountThenBytes)
{
    // Second header byte: FLEVEL 0 for level 1, 2 for the default level, 3 for level 9.
    const struct { TStoreMode Mode; int HeaderByte2; } cases[] = {
        {TStoreMode::smZipLow, 0x01}, {TStoreMode::smZipMed, 0x9C}, {TStoreMode::smZipMax, 0xDA}};
    for (const auto& c : cases) {
        SCOPED_TRACE(StoreModeName(c.Mode).toStdString());
        TRessourceStore store;
        TPackedItem& item = AddItem(store, QStringLiteral("f"), "Hello", c.Mode);
        const QByteArray stored = item.StoredBytes();
        ASSERT_GE(stored.size(), 2);
        EXPECT_EQ(uint8_t(stored[0]), 0x78);
        EXPECT_EQ(uint8_t(stored[1]), c.HeaderByte2);
        EXPECT_EQ(Inflate(stored), Bytes({0x05, 0x00, 0x00, 0x00, 'H', 'e', 'l', 'l', 'o'}));
        EXPECT_EQ(item.Size(), stored.size());
        TMemoryStream out;
        item.SaveToStream(out);
        EXPECT_EQ(out.Data(), QByteArray("Hello"));
    }
}

// An empty file stores zero bytes in every mode and has no resource data. It shows the class name
// rather than its item name, and saving it still creates the file at length zero.
TEST(RessourceStore, EmptyFileStoresNothingInEveryModeAndSavesAnEmptyFile)
{
    QTemporaryDir dir;
    for (TStoreMode mode : {TStoreMode::smStore, TStoreMode::smZipLow, TStoreMode::smZipMed, TStoreMode::smZipMax}) {
        TRessourceStore store;
        TPackedItem& item = AddItem(store, QStringLiteral("empty"), QByteArray(), mode);
        EXPECT_EQ(item.Size(), 0);
        EXPECT_FALSE(item.HasResData());
        EXPECT_EQ(item.GetDisplayName(), QStringLiteral("TPackedItem"));
        const QString file = dir.filePath(QStringLiteral("empty"));
        item.SaveToFile(file);
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_EQ(QFileInfo(file).size(), 0);
    }
}

// Names are compared without case against the other items, so the upper-case spelling collides
// with the first item's name. The failed rename throws before changing anything. Renaming an item
// to its own name in another case is allowed and also changes its display name.
TEST(RessourceStore, RenameToAnotherItemsNameInOtherCaseFailsAndKeepsTheOldName)
{
    TRessourceStore store;
    AddItem(store, QStringLiteral("Brixel.exe"), "x");
    TPackedItem& second = AddItem(store, QStringLiteral("other"), "y");
    try {
        second.SetName(QStringLiteral("BRIXEL.EXE"));
        FAIL() << "no error";
    } catch (const ERessourceStoreError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Item name \"BRIXEL.EXE\" already exists !"));
    }
    EXPECT_EQ(second.Name(), QStringLiteral("other"));
    second.SetName(QStringLiteral("OTHER"));
    EXPECT_EQ(second.Name(), QStringLiteral("OTHER"));
    EXPECT_EQ(second.GetDisplayName(), QStringLiteral("OTHER"));
}

// Changing the mode re-stores the same file. 4000 repeated bytes pack below 4000, store mode shows
// the full 4000, and going back to the strongest level gives the same packed length again. With
// one item, the store's size equals that item's.
TEST(RessourceStore, ChangingModeKeepsTheFileAndChangesTheShownSize)
{
    TRessourceStore store;
    const QByteArray file(4000, 'z');
    TPackedItem& item = AddItem(store, QStringLiteral("z"), file);
    const int packed = item.Size();
    EXPECT_LT(packed, 4000);
    item.SetStoreMode(TStoreMode::smStore);
    EXPECT_EQ(item.Size(), 4000);
    EXPECT_EQ(item.StoredBytes(), file);
    item.SetStoreMode(TStoreMode::smZipMax);
    EXPECT_EQ(item.Size(), packed);
    TMemoryStream out;
    item.SaveToStream(out);
    EXPECT_EQ(out.Data(), file);
    EXPECT_EQ(store.Size(), packed);
}

// Asking for the raw stream switches a zipped item to store mode. It returns one stream owned by
// the item, rewound to position 0 on every call even after the caller moved it.
TEST(RessourceStore, GetRawStreamAnswersTheFileAtPositionZeroAndLeavesTheItemUncompressed)
{
    TRessourceStore store;
    TPackedItem& item = AddItem(store, QStringLiteral("pic.bmp"), "BMdata");
    TMemoryStream& raw = item.GetRawStream();
    EXPECT_EQ(raw.Position(), 0);
    EXPECT_EQ(raw.Data(), QByteArray("BMdata"));
    EXPECT_EQ(item.StoreMode(), TStoreMode::smStore);
    raw.SetPosition(3);
    EXPECT_EQ(item.GetRawStream().Position(), 0);
    EXPECT_EQ(&item.GetRawStream(), &raw);
}

// Three spellings of a folder must all write the same two files: no trailing separator, a trailing
// slash, and backslashes with a trailing backslash.
TEST(RessourceStore, SaveAllToDirectoryWritesTheSameFilesWithAndWithoutTrailingSeparator)
{
    QTemporaryDir tmp;
    TRessourceStore store;
    AddItem(store, QStringLiteral("a.txt"), "first");
    AddItem(store, QStringLiteral("b.bin"), "second", TStoreMode::smStore);
    const QString base = tmp.path();
    for (const QString& dir : {base + QStringLiteral("/one"), base + QStringLiteral("/two/"),
                               base + QStringLiteral("\\three\\")}) {
        SCOPED_TRACE(dir.toStdString());
        // The expected folder is rebuilt with forward slashes only, so it can be created and read
        // whatever separator dir uses. The copy is needed because dir is const.
        const QString folder = QDir::fromNativeSeparators(QString(dir).replace(QLatin1Char('\\'), QLatin1Char('/')));
        QDir().mkpath(folder);
        store.SaveAllToDirectory(dir);
        EXPECT_EQ(ReadFile(QDir(folder).filePath(QStringLiteral("a.txt"))), QByteArray("first"));
        EXPECT_EQ(ReadFile(QDir(folder).filePath(QStringLiteral("b.bin"))), QByteArray("second"));
    }
    // An empty folder writes the bare names, relative to the current folder.
    const QString previous = QDir::currentPath();
    QDir().mkpath(base + QStringLiteral("/cwd"));
    // The current folder is changed only around the save and restored before the check, which
    // reads through an absolute path.
    QDir::setCurrent(base + QStringLiteral("/cwd"));
    store.SaveAllToDirectory(QString());
    QDir::setCurrent(previous);
    EXPECT_EQ(ReadFile(base + QStringLiteral("/cwd/a.txt")), QByteArray("first"));
}

// Each bad name sits after a good item: empty, the parent folder, or holding either separator. The
// save must throw before writing anything, so even good.txt must not appear in the folder.
TEST(RessourceStore, UnsafeItemNamesAreRefusedBeforeAnythingIsWritten)
{
    for (const QString& bad : {QString(), QStringLiteral(".."), QStringLiteral("../evil"),
                               QStringLiteral("sub/evil"), QStringLiteral("sub\\evil")}) {
        SCOPED_TRACE(bad.toStdString());
        QTemporaryDir tmp;
        TRessourceStore store;
        AddItem(store, QStringLiteral("good.txt"), "ok");
        AddItem(store, bad, "bad");
        EXPECT_THROW(store.SaveAllToDirectory(tmp.path()), ERessourceStoreError);
        EXPECT_TRUE(QDir(tmp.path()).isEmpty());
    }
}

TEST(RessourceStore, DamagedZlibDataRaisesWhenDecoded)
{
    // EncodePackedItemData gives a valid zlib stream to damage three ways: bytes that are not zlib
    // at all, one byte inside the stream with bits flipped, and only the first half.
    const QByteArray good = EncodePackedItemData("some file content", TStoreMode::smZipMax);
    QByteArray flipped = good;
    flipped[5] = char(flipped[5] ^ 0x55);
    const struct { const char* What; QByteArray Stored; } cases[] = {
        {"not zlib", QByteArray("garbage!")},
        {"flipped", flipped},
        {"truncated", good.left(good.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_THROW(DecodePackedItemData(c.Stored, TStoreMode::smZipMax), Exception);
    }
    // int32 count 100, then only 3 bytes.
    QByteArray plain = Bytes({100, 0, 0, 0, 'a', 'b', 'c'});
    // 256 bytes is ample room for level-9 output of seven input bytes. len comes back as the used
    // length and trims the buffer.
    QByteArray stored(256, '\0');
    uLongf len = uLongf(stored.size());
    compress2(reinterpret_cast<Bytef*>(stored.data()), &len, reinterpret_cast<const Bytef*>(plain.constData()),
              uLong(plain.size()), 9);
    stored.resize(qsizetype(len));
    try {
        DecodePackedItemData(stored, TStoreMode::smZipMax);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Stream read error"));
    }
}

// SetItems copies each item's name, mode and stored bytes as they are, with no decode and
// re-encode, so the zipped bytes compare equal. The copy holds exactly one item, so index 1 is out
// of range and throws.
TEST(RessourceStore, AssignCopiesNameModeAndStoredBytesUndecoded)
{
    TRessourceStore a;
    AddItem(a, QStringLiteral("x.dll"), "library bytes", TStoreMode::smZipLow);
    TRessourceStore b;
    b.SetItems(a.Items());
    ASSERT_EQ(b.Items().Count(), 1);
    EXPECT_EQ(b.Items().Items(0).Name(), QStringLiteral("x.dll"));
    EXPECT_EQ(b.Items().Items(0).StoreMode(), TStoreMode::smZipLow);
    EXPECT_EQ(b.Items().Items(0).StoredBytes(), a.Items().Items(0).StoredBytes());
    EXPECT_THROW(b.Items().GetItem(1), EListError);
}

// The resource data announces 16 bytes (0x10) but carries one, so reading it throws a read error.
TEST(RessourceStore, ReadResDataRefusesACountBeyondTheValue)
{
    TRessourceStore store;
    TPackedItem& item = AddItem(store, QStringLiteral("i"), "keep");
    TMemoryStream res(Bytes({0x10, 0, 0, 0, 'a'}));
    EXPECT_THROW(item.ReadResData(res), EReadError);
}

// TestStore supplies the packed image of three items, and loading it must give the expected names,
// modes and stored bytes. Saving the folder sets the run bit only on the item flagged executable,
// and the empty item still becomes a zero-length file.
TEST(RessourceStore, PackedDataLoadsAsFormLoadingDidAndProgramsKeepTheirRunBit)
{
    TRessourceStore store;
    store.LoadFromImage(TestStore());
    ASSERT_EQ(store.Items().Count(), 3);
    const TPackedItem& hello = store.Items().Items(0);
    EXPECT_EQ(hello.Name(), QStringLiteral("Hello.txt"));
    EXPECT_EQ(hello.StoreMode(), TStoreMode::smStore);
    EXPECT_EQ(hello.StoredBytes(), QByteArray("Hello, store!\n"));
    const TPackedItem& tool = store.Items().Items(1);
    EXPECT_EQ(tool.Name(), QStringLiteral("Tool"));
    EXPECT_EQ(tool.StoreMode(), TStoreMode::smZipMax);
    EXPECT_EQ(uint8_t(tool.StoredBytes()[0]), 0x78);
    EXPECT_TRUE(tool.Executable());
    const TPackedItem& empty = store.Items().Items(2);
    EXPECT_EQ(empty.Size(), 0);
    EXPECT_EQ(empty.StoreMode(), TStoreMode::smZipLow);

    QTemporaryDir tmp;
    store.SaveAllToDirectory(tmp.path());
    const QString toolFile = tmp.filePath(QStringLiteral("Tool"));
    EXPECT_EQ(ReadFile(toolFile), QByteArray("#!/bin/sh\necho packed tool\n"));
    EXPECT_TRUE(QFileInfo(toolFile).isExecutable());
    EXPECT_FALSE(QFileInfo(tmp.filePath(QStringLiteral("Hello.txt"))).isExecutable());
    EXPECT_EQ(QFileInfo(tmp.filePath(QStringLiteral("Empty.bin"))).size(), 0);
}

// Two damaged images: one item whose count 9 exceeds its single data byte, and two names that
// differ only in case. Each load throws. Afterwards the store still has just its earlier item and
// is out of the loading state, so a failed load replaces nothing.
TEST(RessourceStore, DamagedEmbeddedItemsLeaveTheStoreAsItWas)
{
    static const unsigned char shortData[] = {9, 0, 0, 0, 'a'};
    static const unsigned char okData[] = {1, 0, 0, 0, 'a'};
    const TPackedItemImage bad[] = {{u"bad", TStoreMode::smStore, false, shortData, sizeof shortData}};
    const TPackedItemImage twice[] = {{u"Same", TStoreMode::smStore, false, okData, sizeof okData},
                                      {u"SAME", TStoreMode::smStore, false, okData, sizeof okData}};
    TRessourceStore store;
    AddItem(store, QStringLiteral("kept"), "kept");
    EXPECT_THROW(store.LoadFromImage(bad), EReadError);
    EXPECT_THROW(store.LoadFromImage(twice), ERessourceStoreError);
    ASSERT_EQ(store.Items().Count(), 1);
    EXPECT_EQ(store.Items().Items(0).Name(), QStringLiteral("kept"));
    EXPECT_FALSE(store.Loading());
}
