/*
 * Saves and loads the pages and popups of a skin as files. Each file is an 88-byte header followed
 * by one zlib stream, which holds the object list, a picture block with every object's bitmaps,
 * and a trailer of the item's own fields. Saving first charges the objects to a load budget, so a
 * file that a load would refuse is never started. Loading reads the inflated payload into a blank
 * item of the same kind and takes its objects and trailer only once all of it was read. Page
 * objects clear a shared registry of weak watches before running their OnGone handlers, and two
 * free functions answer false for any Exception of a damaged file.
 */
#include "document/XSkinPage.h"

#include "document/MBaseZIP.h"
#include "platform/core/PublishedProperties.h"
#include "document/XSkinPageObjects.h"
#include "platform/core/Exceptions.h"
#include "platform/core/InputText.h"
#include "platform/core/LoadBudget.h"
#include "platform/core/Paths.h"
#include "platform/core/Streams.h"
#include "platform/core/ValueStream.h"
#include "platform/core/Win1252.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/DrawThreadsDeflate.h"

#include <zlib.h>

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace PP = PublishedProperties;

// ---------------------------------------------------------------------------------------------
// TPageObject and its list

namespace {

// Every live watch, shared by all objects; each watch adds itself when constructed and removes
// itself when destroyed, so an object's destructor finds its watches here. It is a function-local
// static so it exists before the first watch, and it has no lock.
std::vector<TPageObjectWatch*>& LiveWatches()
{
    static std::vector<TPageObjectWatch*> watches;
    return watches;
}

} // namespace

TPageObjectWatch::TPageObjectWatch() { LiveWatches().push_back(this); }

TPageObjectWatch::~TPageObjectWatch()
{
    std::vector<TPageObjectWatch*>& watches = LiveWatches();
    // Erase-remove takes out every entry for this watch and does nothing when there is none.
    watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
}

TPageObject::~TPageObject()
{
    // All watches on this object let go before any OnGone runs: a handler may free other
    // watches or reach another watch of the same object.
    std::vector<TPageObjectWatch*> gone;
    for (TPageObjectWatch* watch : LiveWatches())
        if (watch->FObject == this) {
            watch->FObject = nullptr;
            gone.push_back(watch);
        }
    // Each watch is looked up again before its handler runs, because an earlier OnGone may have
    // destroyed it; calling OnGone on a freed watch would follow a dangling pointer.
    for (TPageObjectWatch* watch : gone) {
        const std::vector<TPageObjectWatch*>& live = LiveWatches();
        if (std::find(live.begin(), live.end(), watch) != live.end() && watch->OnGone)
            watch->OnGone(this);
    }
}

void TPageObject::Assign(const TPersistent* source)
{
    // Only another page object gives its position; any source still reaches the base Assign.
    if (const auto* object = ClassCast<TPageObject>(source)) {
        FX = object->FX;
        FY = object->FY;
    }
    TWCollectionItem::Assign(source);
}

void TPageObject::WriteData(TWriter& writer) const
{
    TWCollectionItem::WriteData(writer);
    // The coordinates follow the base item's data; ReadData reads them back in the same order, so
    // changing either method changes the stored form of every page object.
    writer.WriteInteger(FX);
    writer.WriteInteger(FY);
}

void TPageObject::ReadData(TReader& reader)
{
    TWCollectionItem::ReadData(reader);
    FX = reader.ReadInteger();
    FY = reader.ReadInteger();
}

std::vector<const TBitmap32*> TPageObject::ConstPictures() const
{
    // Pictures is not const, so the const view casts const away and only converts the returned
    // pointers.
    const std::vector<TBitmap32*> pictures = const_cast<TPageObject*>(this)->Pictures();
    return {pictures.begin(), pictures.end()};
}

const TClassRef& TPageObjectsList::StaticClass()
{
    // Registered under the name that files carry, with a factory that makes an empty list.
    static const TClassRef ref(QStringLiteral("TPageObjectsList"), &TWCollection::StaticClass(),
                               [] { return std::make_unique<TPageObjectsList>(); });
    return ref;
}

TPageObjectsList::TPageObjectsList(TPersistent* owner)
    : TWCollection(owner)
{
    // A list read from a file finds its kinds by name, so they must be known before any read.
    static const bool registered = (RegisterPageObjectClasses(), true);
    (void)registered;
}

const TWItemClassRef& TPageObjectsList::ItemClass() const { return TPageObject::StaticClass(); }

namespace {
// Bitmap file header (14 bytes) and information header (40 bytes).
constexpr int BmpHeadersSize = 54;
constexpr int BmpFileHeaderSize = 14;
}

int64_t TPageObjectsList::MinTrailingBytes(const TWCollectionItem& item) const
{
    // Each picture takes at least a bitmap file's two headers in the picture block; an object with
    // 3 pictures needs at least 3 × 54 = 162 trailing bytes.
    return int64_t(static_cast<const TPageObject&>(item).ConstPictures().size()) * BmpHeadersSize;
}

int64_t TPageObjectsList::MinItemBytes() const
{
    // Starts at the int64 maximum so that finding no registered class is detectable; then the base
    // collection's figure is used instead.
    int64_t least = std::numeric_limits<int64_t>::max();
    for (const TWItemClassRef* cls : GetWItemClasses(&TPageObject::StaticClass()))
        least = std::min(least, LeastItemBytes(*cls));
    return least == std::numeric_limits<int64_t>::max() ? TWCollection::MinItemBytes() : least;
}

// ---------------------------------------------------------------------------------------------
// Picture block

namespace {
/** The form of an empty image: a 32-bit bitmap file of zero width and height with no pixel
 *  data. Readers before this form wrote nothing for an empty image, which shifted every later
 *  image; files of theirs never hold this form, so they read as before. */
QByteArray EmptyBitmapImage()
{
    // Starts as 54 zero bytes, so every field not set below (compression, image size, resolutions,
    // colour counts) is zero.
    QByteArray bytes(BmpHeadersSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    p[0] = 'B';
    p[1] = 'M';
    LE::Put32(p + 2, BmpHeadersSize);  // file size
    LE::Put32(p + 10, BmpHeadersSize); // offset of the (absent) pixels
    LE::Put32(p + 14, 40);             // information header size
    LE::Put32(p + 18, 0);              // width
    LE::Put32(p + 22, 0);              // height
    LE::Put16(p + 26, 1);              // planes
    LE::Put16(p + 28, 32);             // bits per pixel
    return bytes;                      // BI_RGB, no image size, no palette
}

void WritePicture(const TBitmap32& bitmap, TMemoryStream& stream)
{
    // An empty bitmap still takes 54 bytes so the images after it keep their places; ReadPicture
    // knows it by its zero width or height.
    if (bitmap.Empty())
        stream.WriteBytes(EmptyBitmapImage());
    else
        bitmap.SaveToStream(stream);
}

void ReadPicture(TBitmap32& bitmap, TMemoryStream& stream)
{
    // The headers are only looked at here; the Skip or LoadFromStream below consumes them. Fewer
    // than 54 bytes left cannot hold them, so the read fails at once.
    const uint8_t* p = stream.Remaining() < BmpHeadersSize ? nullptr : stream.Peek(BmpHeadersSize);
    if (!p)
        RaiseStreamReadError();
    // Only a BM signature with an information header of at least 40 bytes is inspected; anything
    // else goes straight to LoadFromStream, which raises its own error.
    if (p[0] == 'B' && p[1] == 'M' && LE::U32(p + BmpFileHeaderSize) >= 40) {
        // The fields are read as signed 32-bit values, so a negative height (rows stored top-down)
        // keeps its sign.
        const int64_t width = int32_t(LE::U32(p + 18));
        const int64_t height = int32_t(LE::U32(p + 22));
        if (width == 0 || height == 0) {
            const int64_t declared = LE::U32(p + 2);
            // The declared size is skipped only when it lies between 54 and what remains; a
            // declared 4,000,000 with 100 bytes left skips just 54.
            const int64_t size = declared >= BmpHeadersSize && declared <= stream.Remaining() ? declared : BmpHeadersSize;
            stream.Skip(size);
            bitmap.Delete();
            return;
        }
        // Uncompressed pixels must be there before anything is allocated for them. The header
        // may claim 2^31 rows of 2^44 bytes: the product is checked, never formed.
        const uint32_t compression = LE::U32(p + 30);
        const int64_t bits = LE::U16(p + 28);
        // Only uncompressed (0) and bit-field (3) images have a pixel size computable from width
        // and depth; other compressions and negative widths go to LoadFromStream unchecked.
        if ((compression == 0 || compression == 3) && bits > 0 && width > 0) {
            // Rows are padded to 4 bytes: width 3 at 24 bits gives (72 + 31) / 32 × 4 = 12 bytes.
            const int64_t rowBytes = (width * bits + 31) / 32 * 4;
            const int64_t rows = height < 0 ? -height : height;
            int64_t pixelBytes = 0;
            // The overflow builtin reports a product too big for int64 instead of wrapping it; the
            // read error is raised for that and for pixels longer than the bytes that remain.
            if (__builtin_mul_overflow(rowBytes, rows, &pixelBytes) || pixelBytes > stream.Remaining())
                RaiseStreamReadError();
        }
    }
    bitmap.LoadFromStream(stream);
}
}

void WritePictureBlock(const TPageObjectsList& objects, TMemoryStream& stream)
{
    // The block has no counts or markers: images follow list order and then each object's Pictures
    // order, and ReadPictureBlock walks the same order, so the objects must be read before their
    // pictures.
    for (int i = 0; i < objects.Count(); ++i)
        for (const TBitmap32* picture : objects.Items(i)->ConstPictures())
            WritePicture(*picture, stream);
}

void ReadPictureBlock(TPageObjectsList& objects, TMemoryStream& stream)
{
    for (int i = 0; i < objects.Count(); ++i)
        for (TBitmap32* picture : objects.Items(i)->Pictures())
            ReadPicture(*picture, stream);
}

// ---------------------------------------------------------------------------------------------
// TSkinCollectionItem

namespace {
// Header layout: a length byte and signature text within the first 72 bytes, the kind number at
// 72, the version at 76, zeros up to 88.
constexpr int FileHeaderSize = 88;
constexpr int FileSignatureField = 72;
constexpr int FileKindOffset = 72;
constexpr int FileVersionOffset = 76;
constexpr int32_t FileVersion = 101;

QByteArray FileHeader(const QString& signature, int32_t kind)
{
    QByteArray header(FileHeaderSize, '\0');
    // Cut to 71 bytes so that, with its length byte in byte 0, the text fits before the kind
    // number.
    const QByteArray text = ToAnsi(signature).left(FileSignatureField - 1);
    header[0] = char(text.size());
    header.replace(1, text.size(), text);
    auto* p = reinterpret_cast<uint8_t*>(header.data());
    LE::Put32(p + FileKindOffset, uint32_t(kind));
    LE::Put32(p + FileVersionOffset, uint32_t(FileVersion));
    return header;
}
}

const TClassRef& TSkinCollectionItem::StaticClass()
{
    // The base class is registered with no factory; only the page and popup classes pass one.
    static const TClassRef ref(QStringLiteral("TCollectionItem"), &TPersistent::StaticClass());
    return ref;
}

TSkinCollectionItem::TSkinCollectionItem(TSkinCollection* collection)
    : FCollection(collection)
    , FObjects(std::make_unique<TPageObjectsList>(this))
{
}

TSkinCollectionItem::~TSkinCollectionItem() = default;

// Asked of the collection on each call rather than stored, so it follows the item when the list is
// reordered.
int TSkinCollectionItem::Index() const { return FCollection ? FCollection->IndexOfItem(this) : -1; }

TPersistent* TSkinCollectionItem::GetOwner() const { return FCollection; }

void TSkinCollectionItem::SetFILENAME(const QString& value)
{
    QString name = value;
    // Only spaces are removed. For a page at index 2, an empty or all-space value becomes
    // "File_Page3"; an item with no collection gets the prefix followed by 0.
    name.remove(QLatin1Char(' '));
    if (name.isEmpty())
        name = DefaultFileNamePrefix() + QString::number(Index() + 1);
    FFILENAME = name;
}

void TSkinCollectionItem::WriteObjects(TMemoryStream& stream) const
{
    TWriter writer(stream);
    // The item list goes first, then the raw picture block in the same stream; ReadObjects expects
    // that order.
    FObjects->WriteItems(writer);
    WritePictureBlock(*FObjects, stream);
}

void TSkinCollectionItem::ReadObjects(TMemoryStream& stream)
{
    // Read into a separate list so that a read that raises leaves the current objects untouched;
    // only SwapItems changes them.
    TPageObjectsList fresh(this);
    TReader reader(stream);
    fresh.ReadItems(reader);
    ReadPictureBlock(fresh, stream);
    FObjects->SwapItems(fresh);
}

bool TSkinCollectionItem::SaveToStream(TMemoryStream* stream) const
{
    if (!stream)
        return false;
    // Gathered first: a refused item writes nothing into the stream.
    QByteArray image;
    // The whole image is gathered in memory, so a refusal raised part-way leaves the caller's
    // stream unchanged.
    WriteFileImage([&image](const char* data, int64_t size) { image.append(data, qsizetype(size)); });
    stream->WriteBytes(image);
    return true;
}

void TSkinCollectionItem::WriteFileImage(const std::function<void(const char* data, int64_t size)>& output) const
{
    // What a load of the file would refuse is refused here, before anything is written.
    TLoadBudget budget;
    // The objects are checked before the header goes out, so a refusal at this step writes nothing
    // to output.
    CheckObjectsLoadable(*FObjects, budget);
    const QByteArray header = FileHeader(FileSignature(), FileKind());
    output(header.constData(), header.size());
    // Compressed chunks go to output as they are produced; the payload stream writes through the
    // deflater.
    const std::unique_ptr<TDeflateWriter> deflate = MakeDeflateOnDrawThreads(output, Z_BEST_COMPRESSION);
    TMemoryStream payload(*deflate);
    WriteObjects(payload);
    TWriter writer(payload);
    WriteTrailer(writer);
    // The flush pushes buffered payload into the deflater so that Taken counts every inflated byte
    // before the cap check; Finish, which ends the zlib stream, runs only after that check passes.
    payload.Flush();
    CheckInflatedSize(deflate->Taken());
    deflate->Finish();
}

bool TSkinCollectionItem::LoadFromStream(TMemoryStream* stream)
{
    if (!stream || stream->Remaining() < FileHeaderSize)
        return false;
    // The 88 header bytes are consumed here even when the kind number then turns out wrong.
    const QByteArray header = stream->ReadBytes(FileHeaderSize);
    // Only the kind number is tested; the text and the number at offset 76 are not.
    if (int32_t(LE::U32(reinterpret_cast<const uint8_t*>(header.constData()) + FileKindOffset)) != FileKind())
        return false;
    TMemoryStream payload;
    // The rest of the stream is inflated in full before any of it is parsed.
    DecompressStream(*stream, payload);
    LoadPayload(payload.Data());
    return true;
}

void TSkinCollectionItem::LoadPayload(const QByteArray& payload)
{
    TLoadBudget budget;
    TLoadBudgetScope scope(budget);
    TMemoryStream stream(payload);
    // A blank item of the same kind receives the read, so an error raised on the way leaves this
    // item as it was.
    std::unique_ptr<TSkinCollectionItem> fresh = NewBlank();
    fresh->ReadObjects(stream);
    TReader reader(stream);
    fresh->ReadTrailer(reader);

    // Reached only when the whole payload was read; TakeTrailer then sets FILENAME through the
    // setter.
    FObjects->SwapItems(*fresh->FObjects);
    TakeTrailer(*fresh);
}

bool TSkinCollectionItem::SaveToFile(const QString& fileName) const
{
    if (fileName.isEmpty())
        return false;
    try {
        // Refused before the file is made, as before anything else.
        TLoadBudget budget;
        CheckObjectsLoadable(*FObjects, budget);
    } catch (const ESaveRefusedError& e) {
        // The refusal is raised again with the file name wrapped around its reason.
        throw ESaveRefusedError(CannotSaveText(fileName, e.Message()));
    }
    // Commit runs only after the whole image was written without raising.
    TAtomicFile file(fileName);
    try {
        WriteFileImage([&file](const char* data, int64_t size) { file.Write(data, size); });
    } catch (const ESaveRefusedError& e) {
        throw ESaveRefusedError(CannotSaveText(fileName, e.Message()));
    }
    file.Commit();
    return true;
}

bool TSkinCollectionItem::LoadFromFile(const QString& fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    // The read is limited to MaxFileSize bytes.
    return LoadFromBytes(ReadWholeFile(fileName, MaxFileSize()));
}

namespace {
/** The two kinds of item file, by the kind number at offset 72. */
struct TItemFileKind {
    int32_t Number;
    const char* Name;
};
// Lets ReadFromFile name the other kind when a file of one is opened as the other.
const TItemFileKind ItemFileKinds[] = {
    {TSkinPage::FileKindNumber, "page file"},
    {TSkinPopUp::FileKindNumber, "popup file"},
};

const char* ItemFileKindName(int32_t number)
{
    for (const TItemFileKind& kind : ItemFileKinds)
        if (kind.Number == number)
            return kind.Name;
    return nullptr;
}

/** A reason that ends with its own full stop loses it inside the parentheses. */
QString InnerReason(const QString& reason)
{
    return reason.endsWith(QLatin1Char('.')) ? reason.chopped(1) : reason;
}
} // namespace

void TSkinCollectionItem::ReadFromFile(const QString& fileName)
{
    // The own kind is always in the table, so this name is never null.
    const QString own = QLatin1String(ItemFileKindName(FileKind()));
    const auto refuse = [&fileName](const QString& reason) { throw EReadError(CannotOpenText(fileName, reason)); };
    if (!QFileInfo(fileName).isFile())
        refuse(QStringLiteral("there is no such file."));
    const QByteArray bytes = ReadWholeFile(fileName, MaxFileSize());
    if (bytes.size() < FileHeaderSize) {
        // A file that begins as this kind's does but ends inside the header was cut short.
        const QByteArray header = FileHeader(FileSignature(), FileKind());
        // A file holding this kind's length byte and signature text but shorter than the header is
        // reported as cut short rather than as a foreign file. Each refuse call throws, so no
        // later line runs after it.
        if (bytes.size() > 1 && bytes.startsWith(header.left(1 + uint8_t(header.at(0)))))
            refuse(QStringLiteral("the %1 is damaged (it ends inside its header).").arg(own));
        refuse(QStringLiteral("it is not a %1.").arg(own));
    }
    // The kind is read here, not left to LoadFromStream, so a file of the other kind gets its own
    // message instead of a bare false.
    const int32_t kind = int32_t(LE::U32(reinterpret_cast<const uint8_t*>(bytes.constData()) + FileKindOffset));
    if (kind != FileKind()) {
        if (const char* other = ItemFileKindName(kind))
            refuse(QStringLiteral("it is a %1, not a %2.").arg(QLatin1String(other), own));
        refuse(QStringLiteral("it is not a %1.").arg(own));
    }
    bool loaded = false;
    try {
        loaded = LoadFromBytes(bytes);
    } catch (const Exception& e) {
        // Any reader error is nested in a "damaged" message, losing its final full stop.
        refuse(QStringLiteral("the %1 is damaged (%2).").arg(own, InnerReason(e.Message())));
    }
    // The checks above leave the reader nothing to refuse quietly; should it, nothing was taken.
    if (!loaded)
        refuse(QStringLiteral("it is not a %1.").arg(own));
}

// A file larger than the header plus the largest deflated form of the inflate cap is not read.
qint64 TSkinCollectionItem::MaxFileSize() { return FileHeaderSize + MaxDeflatedSize(InflateCap()); }

bool TSkinCollectionItem::LoadFromBytes(const QByteArray& bytes)
{
    TMemoryStream stream(bytes);
    return LoadFromStream(&stream);
}

// ---------------------------------------------------------------------------------------------
// TSkinPage

const QString TSkinPage::FileSignatureText = QStringLiteral("Velmoran Page File");

namespace {
/** The object list: shown read-only, never stored by property (it travels as "xObjects"). */
template <typename T>
TPropInfo ObjectsProperty()
{
    TPropInfo info;
    info.Name = QStringLiteral("Objects");
    info.TypeName = QStringLiteral("TPageObjectsList");
    info.Kind = TTypeKind::tkClass;
    info.GetObject = [](TPersistent& item) -> TPersistent* { return &static_cast<T&>(item).Objects(); };
    // The list is reachable as a property but never written by property; its contents travel in
    // the object stream.
    info.Stored = PP::NeverStored();
    return info;
}
}

const TClassRef& TSkinPage::StaticClass()
{
    static TClassRef ref(QStringLiteral("TSkinPage"), &TSkinCollectionItem::StaticClass(),
                         [] { return std::make_unique<TSkinPage>(); });
    // Properties are added once, on the first call; the class reference is not const so that
    // AddProperty can extend it.
    static const bool published = [] {
        using T = TSkinPage;
        ref.AddProperty(ObjectsProperty<T>());
        // NAME and FILENAME are stored only when not empty; FULLSCREEN and HasChange are never
        // stored.
        ref.AddProperty(PP::WithStored(PP::String<T>(QStringLiteral("NAME"), &T::NAME, &T::SetNAME),
                                       PP::StoredWhenNotEmpty<T>(&T::NAME)));
        ref.AddProperty(PP::WithStored(PP::String<T>(QStringLiteral("FILENAME"), &T::FILENAME, &T::SetFILENAME),
                                       PP::StoredWhenNotEmpty<T>(&T::FILENAME)));
        ref.AddProperty(PP::WithStored(PP::Boolean<T>(QStringLiteral("FULLSCREEN"), &T::FULLSCREEN, &T::SetFULLSCREEN),
                                       PP::NeverStored()));
        ref.AddProperty(PP::Integer<T>(QStringLiteral("SCREENTYPE"), &T::SCREENTYPE, &T::SetSCREENTYPE));
        ref.AddProperty(PP::WithStored(PP::Boolean<T>(QStringLiteral("HasChange"), &T::HasChange, &T::SetHasChange),
                                       PP::NeverStored()));
        return true;
    }();
    (void)published;
    return ref;
}

TSkinPage::TSkinPage(TSkinCollection* collection)
    : TSkinCollectionItem(collection)
{
    Reset();
}

void TSkinPage::Reset()
{
    Objects().Clear();
    FFULLSCREEN = false;
    FSCREENTYPE = 0;
    SetHasChange(false);
}

void TSkinPage::Assign(const TPersistent* source)
{
    const auto* page = ClassCast<TSkinPage>(source);
    if (!page) {
        TPersistent::Assign(source);
        return;
    }
    if (page == this)
        return;
    // Reset runs first: FULLSCREEN is not copied, so it ends false, and HasChange is cleared.
    Reset();
    AssignObjects(*page);
    FNAME = page->FNAME;
    // Goes through the setter, so an empty name becomes the default for this page's own position.
    SetFILENAME(page->FILENAME());
    FSCREENTYPE = page->FSCREENTYPE;
}

std::unique_ptr<TSkinCollectionItem> TSkinPage::NewBlank() const { return std::make_unique<TSkinPage>(); }

void TSkinPage::WriteTrailer(TWriter& writer) const
{
    // FULLSCREEN is not in the trailer; ReadTrailer must keep this order.
    writer.WriteWideString(FNAME);
    writer.WriteWideString(FILENAME());
    writer.WriteInteger(FSCREENTYPE);
}

void TSkinPage::ReadTrailer(TReader& reader)
{
    FNAME = reader.ReadWideString();
    // Stored raw because the blank item being read has no collection; TakeTrailer normalises the
    // name against the receiving item's position.
    SetRawFILENAME(reader.ReadWideString());
    FSCREENTYPE = reader.ReadInteger();
}

void TSkinPage::TakeTrailer(const TSkinCollectionItem& loaded)
{
    const auto& page = static_cast<const TSkinPage&>(loaded);
    FNAME = page.FNAME;
    SetFILENAME(page.FILENAME());
    FSCREENTYPE = page.FSCREENTYPE;
}

// ---------------------------------------------------------------------------------------------
// TSkinPopUp

const QString TSkinPopUp::FileSignatureText = QStringLiteral("Velmoran PopUp File");

const TClassRef& TSkinPopUp::StaticClass()
{
    static TClassRef ref(QStringLiteral("TSkinPopUp"), &TSkinCollectionItem::StaticClass(),
                         [] { return std::make_unique<TSkinPopUp>(); });
    static const bool published = [] {
        using T = TSkinPopUp;
        ref.AddProperty(ObjectsProperty<T>());
        ref.AddProperty(PP::WithStored(PP::String<T>(QStringLiteral("FILENAME"), &T::FILENAME, &T::SetFILENAME),
                                       PP::StoredWhenNotEmpty<T>(&T::FILENAME)));
        ref.AddProperty(PP::WithStored(PP::Boolean<T>(QStringLiteral("HasChange"), &T::HasChange, &T::SetHasChange),
                                       PP::NeverStored()));
        ref.AddProperty(PP::Integer<T>(QStringLiteral("Left"), &T::Left, &T::SetLeft));
        ref.AddProperty(PP::Integer<T>(QStringLiteral("Top"), &T::Top, &T::SetTop));
        ref.AddProperty(PP::Integer<T>(QStringLiteral("Width"), &T::Width, &T::SetWidth));
        ref.AddProperty(PP::Integer<T>(QStringLiteral("Height"), &T::Height, &T::SetHeight));
        ref.AddProperty(PP::Integer<T>(QStringLiteral("CLOSE_ANYCOMMAND"), &T::CLOSE_ANYCOMMAND, &T::SetCLOSE_ANYCOMMAND));
        ref.AddProperty(PP::Integer<T>(QStringLiteral("CLOSE_FOCUSLOST"), &T::CLOSE_FOCUSLOST, &T::SetCLOSE_FOCUSLOST));
        ref.AddProperty(PP::Integer<T>(QStringLiteral("CLOSE_OTHERPOPUPS"), &T::CLOSE_OTHERPOPUPS, &T::SetCLOSE_OTHERPOPUPS));
        ref.AddProperty(PP::Integer<T>(QStringLiteral("CLOSE_INDICATOR"), &T::CLOSE_INDICATOR, &T::SetCLOSE_INDICATOR));
        return true;
    }();
    (void)published;
    return ref;
}

TSkinPopUp::TSkinPopUp(TSkinCollection* collection)
    : TSkinCollectionItem(collection)
{
    Reset();
}

void TSkinPopUp::Reset()
{
    Objects().Clear();
    FLeft = 0;
    FTop = 0;
    // Matches the field initialisers in the header.
    FWidth = 80;
    FHeight = 80;
    FCLOSE_ANYCOMMAND = 1;
    FCLOSE_FOCUSLOST = 1;
    FCLOSE_OTHERPOPUPS = 1;
    FCLOSE_INDICATOR = 0;
}

void TSkinPopUp::CopyGeometry(const TSkinPopUp& source)
{
    FLeft = source.FLeft;
    FTop = source.FTop;
    FWidth = source.FWidth;
    FHeight = source.FHeight;
    FCLOSE_ANYCOMMAND = source.FCLOSE_ANYCOMMAND;
    FCLOSE_FOCUSLOST = source.FCLOSE_FOCUSLOST;
    FCLOSE_OTHERPOPUPS = source.FCLOSE_OTHERPOPUPS;
    FCLOSE_INDICATOR = source.FCLOSE_INDICATOR;
}

void TSkinPopUp::Assign(const TPersistent* source)
{
    const auto* popup = ClassCast<TSkinPopUp>(source);
    if (!popup) {
        TPersistent::Assign(source);
        return;
    }
    if (popup == this)
        return;
    // Unlike a page's Reset, a popup's Reset leaves HasChange as it was.
    Reset();
    AssignObjects(*popup);
    SetFILENAME(popup->FILENAME());
    CopyGeometry(*popup);
}

std::unique_ptr<TSkinCollectionItem> TSkinPopUp::NewBlank() const { return std::make_unique<TSkinPopUp>(); }

void TSkinPopUp::WriteTrailer(TWriter& writer) const
{
    writer.WriteWideString(FILENAME());
    // Eight integers in a fixed order; ReadTrailer's pointer list must match it.
    for (int value : {FLeft, FTop, FWidth, FHeight, FCLOSE_ANYCOMMAND, FCLOSE_FOCUSLOST, FCLOSE_OTHERPOPUPS,
                      FCLOSE_INDICATOR})
        writer.WriteInteger(value);
}

void TSkinPopUp::ReadTrailer(TReader& reader)
{
    SetRawFILENAME(reader.ReadWideString());
    for (int* value : {&FLeft, &FTop, &FWidth, &FHeight, &FCLOSE_ANYCOMMAND, &FCLOSE_FOCUSLOST, &FCLOSE_OTHERPOPUPS,
                       &FCLOSE_INDICATOR})
        *value = reader.ReadInteger();
}

void TSkinPopUp::TakeTrailer(const TSkinCollectionItem& loaded)
{
    const auto& popup = static_cast<const TSkinPopUp&>(loaded);
    SetFILENAME(popup.FILENAME());
    CopyGeometry(popup);
}

// ---------------------------------------------------------------------------------------------

bool LoadPageFileFromBytes(const QByteArray& bytes)
{
    try {
        // Tried as a page first; a wrong kind number makes LoadFromBytes answer false, and then a
        // popup is tried.
        TSkinPage page;
        if (page.LoadFromBytes(bytes))
            return true;
        TSkinPopUp popup;
        return popup.LoadFromBytes(bytes);
    } catch (const Exception&) {
        return false;
    }
}

bool LoadPayloadFromBytes(const QByteArray& bytes)
{
    bool read = false;
    // Both kinds are always tried, and true results when either reads the payload whole.
    for (const bool asPage : {true, false}) {
        try {
            std::unique_ptr<TSkinCollectionItem> item = asPage ? std::unique_ptr<TSkinCollectionItem>(new TSkinPage)
                                                               : std::unique_ptr<TSkinCollectionItem>(new TSkinPopUp);
            item->LoadPayload(bytes);
            read = true;
        } catch (const Exception&) {
        }
    }
    return read;
}

void CheckInflatedSize(int64_t size)
{
    const int64_t cap = InflateCap();
    if (size > cap)
        throw ESaveRefusedError(
            QStringLiteral("Its data (%1 bytes) is more than the %2 bytes that opening a file may inflate.").arg(size).arg(cap));
}

void CheckObjectsLoadable(const TPageObjectsList& objects, TLoadBudget& budget)
{
    // Checked before charging, against the budget left by earlier calls, so one budget can cover
    // several lists.
    if (!budget.ObjectsFit(objects.Count()))
        throw ESaveRefusedError(TLoadBudget::TooManyObjectsText(budget.Objects()));
    budget.ChargeObjects(objects.Count());
    for (int i = 0; i < objects.Count(); ++i)
        for (const TBitmap32* picture : objects.Items(i)->ConstPictures()) {
            // int64 values, so that w × h cannot overflow int.
            const int64_t w = picture->Width(), h = picture->Height();
            if (w > MaxBmpDimension || h > MaxBmpDimension || w * h > MaxBmpPixels)
                throw ESaveRefusedError(
                    QStringLiteral("A picture of %1 x %2 pixels is larger than a file can hold (at most %3 pixels a side "
                                   "and %4 pixels in all).")
                        .arg(w)
                        .arg(h)
                        .arg(MaxBmpDimension)
                        .arg(MaxBmpPixels));
            if (!budget.PixelsFit(w, h))
                throw ESaveRefusedError(TLoadBudget::TooManyPixelsText(budget.Pixels()));
            budget.ChargePixels(w, h);
        }
}
