#pragma once
// The base of the page objects and their list, the picture block that carries their images,
// and the pages and popups of a skin with their own files (*.Spf, *.Suf).

#include "document/UnitWCollection.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TBitmap32;
class TMemoryStream;
class TSkinCollection;

/** The alignment of a label's text; the ordinals are the stored values. */
enum class TLabelAlign { taLeftAligned = 0, taRightAligned = 1, taCentered = 2 };

/** A thing placed on a page or popup, at a position in page pixels. */
class TPageObject : public TWCollectionItem {
    DECLARE_WITEMCLASS()
public:
    TPageObject() = default;
    /** Lets go of every TPageObjectWatch on this object first. */
    ~TPageObject() override;

    int X() const { return FX; }
    void SetX(int value) { FX = value; }
    int Y() const { return FY; }
    void SetY(int value) { FY = value; }

    void Assign(const TPersistent* source) override;
    void WriteData(TWriter& writer) const override;
    void ReadData(TReader& reader) override;

    /** The object's images in picture-block order; none for labels and the TODAY list. */
    virtual std::vector<TBitmap32*> Pictures() { return {}; }
    std::vector<const TBitmap32*> ConstPictures() const;

private:
    int FX = 0;
    int FY = 0;
};

/** A weak reference to one page object: Object() becomes null, and OnGone runs, when the
 *  object is destroyed, so that a window bound to an object by its identity can never reach
 *  it once it is freed (the object lists, the skin and the clipboard free objects without
 *  telling anyone). User-interface thread only. */
class TPageObjectWatch {
public:
    TPageObjectWatch();
    ~TPageObjectWatch();
    TPageObjectWatch(const TPageObjectWatch&) = delete;
    TPageObjectWatch& operator=(const TPageObjectWatch&) = delete;

    TPageObject* Object() const { return FObject; }
    /** Watches object (null: none); OnGone is not run for the object watched before. */
    void SetObject(TPageObject* object) { FObject = object; }

    /** Runs with the object's address (only to compare) after Object() became null. */
    std::function<void(const TPageObject* gone)> OnGone;

private:
    friend class TPageObject;
    TPageObject* FObject = nullptr;
};

/** The objects of one page or popup in drawing order: index 0 is drawn first. */
class TPageObjectsList : public TWCollection {
    DECLARE_CLASSREF()
public:
    explicit TPageObjectsList(TPersistent* owner = nullptr);
    const TWItemClassRef& ItemClass() const override;
    TPageObject* Items(int index) const { return static_cast<TPageObject*>(TWCollection::Items(index)); }
    /** The object's pictures in the picture block: a bitmap file's headers at least each. */
    int64_t MinTrailingBytes(const TWCollectionItem& item) const override;
    /** The least that any registered kind of page object takes (LeastItemBytes). */
    int64_t MinItemBytes() const override;
};

/** Writes every object's images in list order, each a 32-bit bitmap file image. An empty
 *  image is written as a bitmap file header of zero width and height (54 bytes), so that the
 *  images after it keep their places. */
void WritePictureBlock(const TPageObjectsList& objects, TMemoryStream& stream);
/** Reads the images of every object in list order; accepts the zero-sized form as an empty
 *  image. Raises "Stream read error" for a block that ends inside an image and "Bitmap image
 *  is not valid" for bytes that are no bitmap file image. */
void ReadPictureBlock(TPageObjectsList& objects, TMemoryStream& stream);

/** Width and heights of the phone screen by SCREENTYPE (normal, full screen, complete screen). */
constexpr int PhoneScreenWidth = 208;
constexpr int PhoneScreenHeights[3] = {276, 301, 320};

/** What a page and a popup share: the object list, the text-source file name, the change
 *  flag and the file form (an 88-byte header and one zlib stream). */
class TSkinCollectionItem : public TPersistent {
    DECLARE_CLASSREF()
public:
    TSkinCollectionItem(const TSkinCollectionItem&) = delete;
    TSkinCollectionItem& operator=(const TSkinCollectionItem&) = delete;
    ~TSkinCollectionItem() override;

    /** The list that holds the item; null while it stands alone. */
    TSkinCollection* Collection() const { return FCollection; }
    /** Position in the list; -1 without one. */
    int Index() const;
    TPersistent* GetOwner() const override;

    TPageObjectsList& Objects() { return *FObjects; }
    const TPageObjectsList& Objects() const { return *FObjects; }

    const QString& FILENAME() const { return FFILENAME; }
    /** Stores the value without blanks; an empty result becomes the kind's default name
     *  followed by the item's position plus one. */
    void SetFILENAME(const QString& value);
    bool HasChange() const { return FHasChange; }
    void SetHasChange(bool value) { FHasChange = value; }

    virtual void Reset() = 0;

    /** The object list, then the picture block (the "xObjects" form of the project file). */
    void WriteObjects(TMemoryStream& stream) const;
    /** Reads the "xObjects" form; the objects are replaced only when everything was read. */
    void ReadObjects(TMemoryStream& stream);

    /** Header and compressed payload at the stream's position; False for no stream. Raises
     *  ESaveRefusedError, writing nothing, when a load would refuse the file (CheckObjectsLoadable,
     *  CheckInflatedSize). */
    bool SaveToStream(TMemoryStream* stream) const;
    /** False for no stream, a stream shorter than the header (nothing consumed) or a wrong kind
     *  number (88 bytes consumed); nothing changes then. Otherwise LoadPayload of the inflated
     *  rest. */
    bool LoadFromStream(TMemoryStream* stream);
    /** Reads an inflated payload (object list, picture block, trailer) into a fresh item, within
     *  a budget of its own (LoadBudget.h), and takes it over only when it was read whole; the
     *  payload's errors are raised and leave the item as it was. */
    void LoadPayload(const QByteArray& payload);
    /** Writes the file image to output in order: the header, then the payload compressed as it
     *  is written (never whole in memory), on the drawing threads. Raises ESaveRefusedError when
     *  a load would refuse the file: before anything is written for CheckObjectsLoadable, before
     *  the stream's end for CheckInflatedSize. */
    void WriteFileImage(const std::function<void(const char* data, int64_t size)>& output) const;
    /** The whole file image written to a temporary file renamed over the target as it is
     *  compressed; False for an empty name. Raises "Cannot save "%s": <reason>" (ESaveRefusedError) for an item whose
     *  file would not open again, and "Cannot create file "%s". %s"; nothing is written then. */
    bool SaveToFile(const QString& fileName) const;
    /** False for an empty name or a missing file; otherwise LoadFromStream of its bytes. */
    bool LoadFromFile(const QString& fileName);
    /** LoadFromFile for a file the user chose: one that cannot be taken raises EReadError
     *  "Cannot open "<file>": <reason>" (no such file, a file of the other kind, no file of
     *  this kind at all, or a damaged one) and changes nothing. */
    void ReadFromFile(const QString& fileName);
    /** LoadFromStream of bytes held in memory. */
    bool LoadFromBytes(const QByteArray& bytes);

    /** Largest file accepted by LoadFromFile: what the inflate cap can come from. */
    static qint64 MaxFileSize();

protected:
    explicit TSkinCollectionItem(TSkinCollection* collection);

    /** "Velmoran Page File" / "Velmoran PopUp File". */
    virtual QString FileSignature() const = 0;
    /** 75515 / 75525. */
    virtual int32_t FileKind() const = 0;
    /** "File_Page" / "Popup_". */
    virtual QString DefaultFileNamePrefix() const = 0;
    /** A new item of the same kind standing alone, to read into. */
    virtual std::unique_ptr<TSkinCollectionItem> NewBlank() const = 0;
    /** The values after the picture block. */
    virtual void WriteTrailer(TWriter& writer) const = 0;
    /** Reads the trailer into this item's fields as they stand (FILENAME unnormalised). */
    virtual void ReadTrailer(TReader& reader) = 0;
    /** Takes the trailer fields of a fully read item. */
    virtual void TakeTrailer(const TSkinCollectionItem& loaded) = 0;

    /** Copies the objects of another item (images included) after nothing else. */
    void AssignObjects(const TSkinCollectionItem& source) { FObjects->Assign(source.FObjects.get()); }
    void SetRawFILENAME(const QString& value) { FFILENAME = value; }

private:
    template <typename TItem>
    friend class TSkinItemsList;
    TSkinCollection* FCollection = nullptr;
    std::unique_ptr<TPageObjectsList> FObjects;
    QString FFILENAME;
    bool FHasChange = false;
};

/** A full phone screen. */
class TSkinPage : public TSkinCollectionItem {
    DECLARE_CLASSREF()
public:
    explicit TSkinPage(TSkinCollection* collection = nullptr);

    const QString& NAME() const { return FNAME; }
    void SetNAME(const QString& value) { FNAME = value; }
    bool FULLSCREEN() const { return FFULLSCREEN; }
    void SetFULLSCREEN(bool value) { FFULLSCREEN = value; }
    /** 0 normal (208 x 276), 1 full screen (208 x 301), 2 complete screen (208 x 320). */
    int SCREENTYPE() const { return FSCREENTYPE; }
    void SetSCREENTYPE(int value) { FSCREENTYPE = value; }

    /** Clears the objects; FULLSCREEN False, SCREENTYPE 0, HasChange False; NAME and FILENAME stay. */
    void Reset() override;
    /** From a page: Reset, copies of the objects, NAME, FILENAME (through the setter), SCREENTYPE. */
    void Assign(const TPersistent* source) override;

    static const QString FileSignatureText;
    static constexpr int32_t FileKindNumber = 75515;

protected:
    QString FileSignature() const override { return FileSignatureText; }
    int32_t FileKind() const override { return FileKindNumber; }
    QString DefaultFileNamePrefix() const override { return QStringLiteral("File_Page"); }
    std::unique_ptr<TSkinCollectionItem> NewBlank() const override;
    void WriteTrailer(TWriter& writer) const override;
    void ReadTrailer(TReader& reader) override;
    void TakeTrailer(const TSkinCollectionItem& loaded) override;

private:
    QString FNAME;
    bool FFULLSCREEN = false;
    int FSCREENTYPE = 0;
};

/** A small window shown over a page, with its closing rules (0 off, 1 on). */
class TSkinPopUp : public TSkinCollectionItem {
    DECLARE_CLASSREF()
public:
    explicit TSkinPopUp(TSkinCollection* collection = nullptr);

    int Left() const { return FLeft; }
    void SetLeft(int value) { FLeft = value; }
    int Top() const { return FTop; }
    void SetTop(int value) { FTop = value; }
    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    int Height() const { return FHeight; }
    void SetHeight(int value) { FHeight = value; }
    int CLOSE_ANYCOMMAND() const { return FCLOSE_ANYCOMMAND; }
    void SetCLOSE_ANYCOMMAND(int value) { FCLOSE_ANYCOMMAND = value; }
    int CLOSE_FOCUSLOST() const { return FCLOSE_FOCUSLOST; }
    void SetCLOSE_FOCUSLOST(int value) { FCLOSE_FOCUSLOST = value; }
    int CLOSE_OTHERPOPUPS() const { return FCLOSE_OTHERPOPUPS; }
    void SetCLOSE_OTHERPOPUPS(int value) { FCLOSE_OTHERPOPUPS = value; }
    int CLOSE_INDICATOR() const { return FCLOSE_INDICATOR; }
    void SetCLOSE_INDICATOR(int value) { FCLOSE_INDICATOR = value; }

    /** Clears the objects; 0, 0, 80 x 80, closing rules 1, 1, 1, 0; FILENAME and HasChange stay. */
    void Reset() override;
    /** From a popup: Reset, copies of the objects, FILENAME (through the setter), the geometry
     *  and the closing rules. */
    void Assign(const TPersistent* source) override;

    static const QString FileSignatureText;
    static constexpr int32_t FileKindNumber = 75525;

protected:
    QString FileSignature() const override { return FileSignatureText; }
    int32_t FileKind() const override { return FileKindNumber; }
    QString DefaultFileNamePrefix() const override { return QStringLiteral("Popup_"); }
    std::unique_ptr<TSkinCollectionItem> NewBlank() const override;
    void WriteTrailer(TWriter& writer) const override;
    void ReadTrailer(TReader& reader) override;
    void TakeTrailer(const TSkinCollectionItem& loaded) override;

private:
    void CopyGeometry(const TSkinPopUp& source);

    int FLeft = 0;
    int FTop = 0;
    int FWidth = 80;
    int FHeight = 80;
    int FCLOSE_ANYCOMMAND = 1;
    int FCLOSE_FOCUSLOST = 1;
    int FCLOSE_OTHERPOPUPS = 1;
    int FCLOSE_INDICATOR = 0;
};

/** The ordered items of a skin list, as the items see it (see XSkin.h for the lists). */
class TSkinCollection : public TPersistent {
public:
    explicit TSkinCollection(TPersistent* owner) : FOwner(owner) {}
    TPersistent* Owner() const { return FOwner; }
    TPersistent* GetOwner() const override { return FOwner; }
    virtual int Count() const = 0;
    virtual int IndexOfItem(const TSkinCollectionItem* item) const = 0;

private:
    TPersistent* FOwner;
};

/** Loads a page file, or else a popup file, from bytes into a fresh item: True when it read
 *  whole. Never raises: every error of a damaged file answers False (the fuzz entry point of
 *  the page and popup file reader). */
bool LoadPageFileFromBytes(const QByteArray& bytes);
/** Reads an inflated payload as a page's and as a popup's (LoadPayload): True when one of them
 *  read whole. Never raises (the fuzz entry point of the payload reader). */
bool LoadPayloadFromBytes(const QByteArray& bytes);

class TLoadBudget;
/** Raises ESaveRefusedError unless a stream of size bytes inflates within the cap. */
void CheckInflatedSize(int64_t size);
/** Charges to budget what a load of the objects charges (each object, each picture's pixels)
 *  and checks each picture against the limits of the bitmap file form; raises
 *  ESaveRefusedError with the reason where a load would refuse them. */
void CheckObjectsLoadable(const TPageObjectsList& objects, TLoadBudget& budget);
