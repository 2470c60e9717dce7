#pragma once
// The skin document: title, author, comment, six menu colours, the build folder and pixel
// format, and its ordered pages and popups; and the menu-colours file (*.VL6).

#include "document/XSkinPage.h"
#include "platform/core/Colors.h"
#include "platform/core/Exceptions.h"

#include <memory>
#include <vector>

class TMemIniFile;
enum class TPixelFormat;

/** The ordered pages or popups of a skin or of the clipboard; owns them. */
template <typename TItem>
class TSkinItemsList : public TSkinCollection {
public:
    explicit TSkinItemsList(TPersistent* owner) : TSkinCollection(owner) {}
    TSkinItemsList(const TSkinItemsList&) = delete;
    TSkinItemsList& operator=(const TSkinItemsList&) = delete;
    ~TSkinItemsList() override { FItems.clear(); }

    int Count() const override { return int(FItems.size()); }
    /** Raises "List index out of bounds (%d)" outside 0..Count-1. */
    TItem* Items(int index) const
    {
        if (index < 0 || index >= Count())
            RaiseListIndexError(index);
        return FItems[size_t(index)].get();
    }
    int IndexOf(const TSkinCollectionItem* item) const
    {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i].get() == item)
                return int(i);
        return -1;
    }
    int IndexOfItem(const TSkinCollectionItem* item) const override { return IndexOf(item); }

    /** A new item at the end (reset by its constructor). */
    TItem* Add()
    {
        FItems.push_back(std::make_unique<TItem>(this));
        Update();
        return FItems.back().get();
    }
    /** Removes and destroys the item at index. */
    void Delete(int index)
    {
        Items(index);
        std::unique_ptr<TItem> item = std::move(FItems[size_t(index)]);
        FItems.erase(FItems.begin() + index);
        item->FCollection = nullptr;
        item.reset();
        Update();
    }
    void Clear()
    {
        std::vector<std::unique_ptr<TItem>> items;
        items.swap(FItems);
        items.clear();
        Update();
    }
    void Exchange(int i, int j)
    {
        Items(i);
        Items(j);
        std::swap(FItems[size_t(i)], FItems[size_t(j)]);
        Update();
    }
    /** Takes over the items of another list, giving it this list's own: nothing is copied. */
    void SwapItems(TSkinItemsList& other)
    {
        FItems.swap(other.FItems);
        for (auto& item : FItems)
            item->FCollection = this;
        for (auto& item : other.FItems)
            item->FCollection = &other;
        Update();
        other.Update();
    }
    /** Moves the item at from to position to. */
    void Move(int from, int to)
    {
        Items(from);
        Items(to);
        std::unique_ptr<TItem> item = std::move(FItems[size_t(from)]);
        FItems.erase(FItems.begin() + from);
        FItems.insert(FItems.begin() + to, std::move(item));
        Update();
    }

    void BeginUpdate() { ++FUpdateCount; }
    /** Ends an update; when none is pending any more, the owner hears of the change. */
    virtual void EndUpdate()
    {
        if (FUpdateCount > 0)
            --FUpdateCount;
        NotifyOwner();
    }
    int UpdateCount() const { return FUpdateCount; }
    /** An item or the list changed: the owner hears of it unless an update is pending. */
    virtual void Update() { NotifyOwner(); }
    /** Calls the owning skin's ListChanged when no update is pending (defined in XSkin.cpp). */
    virtual void NotifyOwner();

protected:
    /** A copy of another list's items (each added, then assigned). */
    void AssignItems(const TSkinItemsList& source)
    {
        if (&source == this)
            return;
        BeginUpdate();
        Clear();
        for (const auto& item : source.FItems)
            Add()->Assign(item.get());
        EndUpdate();
    }

private:
    std::vector<std::unique_ptr<TItem>> FItems;
    int FUpdateCount = 0;
};

// Instantiated once, in XSkin.cpp, where NotifyOwner knows the skin.
extern template class TSkinItemsList<TSkinPage>;
extern template class TSkinItemsList<TSkinPopUp>;

class TSkinPagesList : public TSkinItemsList<TSkinPage> {
    DECLARE_CLASSREF()
public:
    explicit TSkinPagesList(TPersistent* owner = nullptr) : TSkinItemsList(owner) {}
    /** From another page list: copies of its pages. */
    void Assign(const TPersistent* source) override;
};

class TSkinPopUpsList : public TSkinItemsList<TSkinPopUp> {
    DECLARE_CLASSREF()
public:
    explicit TSkinPopUpsList(TPersistent* owner = nullptr) : TSkinItemsList(owner) {}
    /** From another popup list: copies of its popups. */
    void Assign(const TPersistent* source) override;
};

/** The toolkit's pixel formats, as the skin stores its build format. */
enum class TSkinPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
/** The identifiers by ordinal ("pfDevice" ... "pfCustom"), as the project file names them. */
const QStringList& SkinPixelFormatNames();
/** The bitmap file format the build writes: the format itself; pfDevice and pfCustom, which
 *  have no file form of their own, write 24 bits per pixel. */
TPixelFormat BitmapFileFormat(TSkinPixelFormat format);

/** The one skin document. */
class TSkinComponent : public TPersistent {
    DECLARE_CLASSREF()
public:
    TSkinComponent();
    TSkinComponent(const TSkinComponent&) = delete;
    TSkinComponent& operator=(const TSkinComponent&) = delete;
    ~TSkinComponent() override;

    /** The component's name (empty for the one skin) and tag, as the component stream knows them. */
    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

    const QString& TITLE() const { return FTITLE; }
    /** Stores the value without blanks. */
    void SetTITLE(const QString& value);
    const QString& AUTHOR() const { return FAUTHOR; }
    void SetAUTHOR(const QString& value) { FAUTHOR = value; }
    const QString& COMMENT() const { return FCOMMENT; }
    void SetCOMMENT(const QString& value) { FCOMMENT = value; }

    TColor ColorForBackground() const { return FColorForBackground; }
    void SetColorForBackground(TColor value) { FColorForBackground = value; }
    TColor ColorForForeground() const { return FColorForForeground; }
    void SetColorForForeground(TColor value) { FColorForForeground = value; }
    TColor ColorForHighlight() const { return FColorForHighlight; }
    void SetColorForHighlight(TColor value) { FColorForHighlight = value; }
    TColor ColorForHighlightText() const { return FColorForHighlightText; }
    void SetColorForHighlightText(TColor value) { FColorForHighlightText = value; }
    TColor ColorForDialogBackground() const { return FColorForDialogBackground; }
    void SetColorForDialogBackground(TColor value) { FColorForDialogBackground = value; }
    TColor ColorForButtonFace() const { return FColorForButtonFace; }
    void SetColorForButtonFace(TColor value) { FColorForButtonFace = value; }

    /** The folder into which the skin's text sources are written, with a trailing separator. */
    const QString& SkinDirectory() const { return FSkinDirectory; }
    void SetSkinDirectory(const QString& value) { FSkinDirectory = value; }

    TSkinPagesList& SkinPagesList() { return *FSkinPagesList; }
    const TSkinPagesList& SkinPagesList() const { return *FSkinPagesList; }
    /** Makes the skin's own list a copy of value; nothing for no value. */
    void SetSkinPagesList(const TSkinPagesList* value);
    TSkinPopUpsList& SkinPopUpsList() { return *FSkinPopUpsList; }
    const TSkinPopUpsList& SkinPopUpsList() const { return *FSkinPopUpsList; }
    void SetSkinPopUpsList(const TSkinPopUpsList* value);

    TSkinPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TSkinPixelFormat value) { FPixelFormat = value; }

    /** True when the skin, any page or any popup changed since the last save. */
    bool HasChange() const;
    /** Sets the skin's own flag; False also clears the flag of every page and popup. */
    void SetHasChange(bool value);

    /** The empty skin "NoNameSkin": no texts, colours none, the user's working folder,
     *  pf24bit, no pages or popups, nothing changed. */
    void Reset();

    /** Copies source's name, texts, colours, folder and pixel format (not its lists or flags). */
    void AssignProperties(const TSkinComponent& source);
    /** Takes over a skin read aside: its properties (AssignProperties), and the items of each
     *  of its lists that holds any, giving it this skin's own; a list that is empty in source
     *  keeps this skin's items. Nothing is copied, so a large skin changes hands at once. */
    void TakeContent(TSkinComponent& source);

    /** Writes the menu-colours table into the INI, WhatIs first; nothing without an INI. */
    void SaveMenuColors(TMemIniFile* ini) const;
    /** Reads the six colours, each with its current text as the default, then marks the skin
     *  changed. All six are converted before any is set: a malformed colour text raises the
     *  conversion error and leaves every colour and the flag as they were. */
    void LoadMenuColors(const TMemIniFile* ini);
    /** All six colours none; marks the skin changed. */
    void ResetMenuColors();

    /** Called by the lists when they change; does nothing here. */
    virtual void ListChanged(TSkinCollection& list);

    static const QString DefaultTitle;

private:
    /** The six menu colours in the order of the menu-colours file and the text sources. */
    std::vector<TColor*> MenuColors();

    QString FName;
    int FTag = 0;
    QString FTITLE;
    QString FAUTHOR;
    QString FCOMMENT;
    TColor FColorForBackground = clNone;
    TColor FColorForForeground = clNone;
    TColor FColorForHighlight = clNone;
    TColor FColorForHighlightText = clNone;
    TColor FColorForDialogBackground = clNone;
    TColor FColorForButtonFace = clNone;
    QString FSkinDirectory;
    std::unique_ptr<TSkinPagesList> FSkinPagesList;
    std::unique_ptr<TSkinPopUpsList> FSkinPopUpsList;
    TSkinPixelFormat FPixelFormat = TSkinPixelFormat::pf24bit;
    bool FOwnChange = false;
};

/** The keys of the menu-colours file. */
namespace MenuColorsFile {
inline const QString WhatIsSection = QStringLiteral("WhatIs");
inline const QString WhatIsKey = QStringLiteral("Dest");
inline const QString WhatIsText = QStringLiteral("This is Velmoran Menu Colors File");
inline const QString ColorsSection = QStringLiteral("MenuColors");
}
