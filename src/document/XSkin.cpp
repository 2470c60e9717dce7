/*
 * Implements the skin document: the change notice of its page and popup lists, the copying of
 * those lists, the pixel-format names and the bitmap file format, and the skin's published
 * properties, reset, copy, take-over, change flags and menu-colours file. A list reports each
 * change through NotifyOwner, which reaches the skin's ListChanged only when no update is pending.
 * All six menu colours are handled through MenuColors, whose order matches MenuColorKeys, so
 * reset, copy, save and load walk the same six fields.
 */
#include "document/XSkin.h"

#include "platform/core/PublishedProperties.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Paths.h"
#include "platform/gfx/BmpCodec.h"

namespace PP = PublishedProperties;

// While BeginUpdate calls outnumber EndUpdate calls, changes are not reported; AssignItems
// therefore gives one notice at its EndUpdate instead of one per Clear and Add. When the owner is
// not a TSkinComponent, nothing is called.
template <typename TItem>
void TSkinItemsList<TItem>::NotifyOwner()
{
    if (FUpdateCount > 0)
        return;
    if (auto* skin = ClassCast<TSkinComponent>(Owner()))
        skin->ListChanged(*this);
}

// These two definitions match the extern template declarations in XSkin.h, so the template code,
// including NotifyOwner, which needs the full TSkinComponent, is emitted here.
template class TSkinItemsList<TSkinPage>;
template class TSkinItemsList<TSkinPopUp>;

// ---------------------------------------------------------------------------------------------
// The lists

const TClassRef& TSkinPagesList::StaticClass()
{
    // The factory makes a list with no owner, so a list made this way reports its changes to no
    // skin.
    static const TClassRef ref(QStringLiteral("TSkinPagesList"), &TPersistent::StaticClass(),
                               [] { return std::make_unique<TSkinPagesList>(); });
    return ref;
}

void TSkinPagesList::Assign(const TPersistent* source)
{
    // Only a list of this class is copied item by item; any other source, null included, goes to
    // TPersistent::Assign.
    if (const auto* list = ClassCast<TSkinPagesList>(source))
        AssignItems(*list);
    else
        TPersistent::Assign(source);
}

const TClassRef& TSkinPopUpsList::StaticClass()
{
    static const TClassRef ref(QStringLiteral("TSkinPopUpsList"), &TPersistent::StaticClass(),
                               [] { return std::make_unique<TSkinPopUpsList>(); });
    return ref;
}

void TSkinPopUpsList::Assign(const TPersistent* source)
{
    if (const auto* list = ClassCast<TSkinPopUpsList>(source))
        AssignItems(*list);
    else
        TPersistent::Assign(source);
}

// ---------------------------------------------------------------------------------------------
// Pixel formats

const QStringList& SkinPixelFormatNames()
{
    // The names follow the TSkinPixelFormat enumerators by ordinal, as the PixelFormat property
    // maps them: ordinal 6 is "pf24bit".
    static const QStringList names = {
        QStringLiteral("pfDevice"), QStringLiteral("pf1bit"),  QStringLiteral("pf4bit"),
        QStringLiteral("pf8bit"),   QStringLiteral("pf15bit"), QStringLiteral("pf16bit"),
        QStringLiteral("pf24bit"),  QStringLiteral("pf32bit"), QStringLiteral("pfCustom"),
    };
    return names;
}

TPixelFormat BitmapFileFormat(TSkinPixelFormat format)
{
    switch (format) {
    case TSkinPixelFormat::pf1bit: return TPixelFormat::pf1bit;
    case TSkinPixelFormat::pf4bit: return TPixelFormat::pf4bit;
    case TSkinPixelFormat::pf8bit: return TPixelFormat::pf8bit;
    case TSkinPixelFormat::pf15bit: return TPixelFormat::pf15bit;
    case TSkinPixelFormat::pf16bit: return TPixelFormat::pf16bit;
    case TSkinPixelFormat::pf32bit: return TPixelFormat::pf32bit;
    case TSkinPixelFormat::pfDevice:
    case TSkinPixelFormat::pf24bit:
    case TSkinPixelFormat::pfCustom: break;
    }
    // pfDevice, pf24bit and pfCustom reach this line.
    return TPixelFormat::pf24bit;
}

// ---------------------------------------------------------------------------------------------
// TSkinComponent

const QString TSkinComponent::DefaultTitle = QStringLiteral("NoNameSkin");

namespace {
/** A list property: assigning (a QVariant holding a TPersistent*) copies the given list into
 *  the skin's own. */
template <typename TList, TList& (TSkinComponent::*Get)(), void (TSkinComponent::*Set)(const TList*)>
TPropInfo ListProperty(const QString& name)
{
    TPropInfo info;
    info.Name = name;
    info.TypeName = TList::StaticClass().ClassName();
    info.Kind = TTypeKind::tkClass;
    // The getter hands out the skin's own list object, not a copy.
    info.GetObject = [](TPersistent& skin) -> TPersistent* { return &(static_cast<TSkinComponent&>(skin).*Get)(); };
    // A value holding no TPersistent, or one of another class, casts to null, which the skin's
    // setter ignores.
    info.Set = [](TPersistent& skin, const QVariant& value) {
        (static_cast<TSkinComponent&>(skin).*Set)(ClassCast<TList>(value.value<TPersistent*>()));
    };
    return info;
}

template <typename Get, typename Set>
TPropInfo ColorProperty(const QString& name, Get get, Set set)
{
    return PP::Integer<TSkinComponent>(name, get, set, QStringLiteral("TColor"));
}
}

const TClassRef& TSkinComponent::StaticClass()
{
    static TClassRef ref(QStringLiteral("TSkinComponent"), &TPersistent::StaticClass(),
                         [] { return std::make_unique<TSkinComponent>(); });
    // The lambda runs once, on the first StaticClass call, adding the properties in the order they
    // are published; this is why ref is not const.
    static const bool published = [] {
        using T = TSkinComponent;
        // The component's own two, as the toolkit publishes them: the name travels in the
        // stream's header, the tag only when it is not 0.
        ref.AddProperty(PP::WithStored(PP::String<T>(QStringLiteral("Name"), &T::Name, &T::SetName), PP::NeverStored()));
        TPropInfo tag = PP::Integer<T>(QStringLiteral("Tag"), &T::Tag, &T::SetTag);
        // With a default of 0, a tag of 0 is not stored.
        tag.Default = 0;
        ref.AddProperty(std::move(tag));
        ref.AddProperty(PP::WithStored(PP::String<T>(QStringLiteral("TITLE"), &T::TITLE, &T::SetTITLE),
                                       PP::StoredWhenNotEmpty<T>(&T::TITLE)));
        ref.AddProperty(PP::WithStored(PP::String<T>(QStringLiteral("AUTHOR"), &T::AUTHOR, &T::SetAUTHOR),
                                       PP::StoredWhenNotEmpty<T>(&T::AUTHOR)));
        ref.AddProperty(PP::WithStored(PP::String<T>(QStringLiteral("COMMENT"), &T::COMMENT, &T::SetCOMMENT),
                                       PP::StoredWhenNotEmpty<T>(&T::COMMENT)));
        ref.AddProperty(ColorProperty(QStringLiteral("ColorForBackground"), &T::ColorForBackground, &T::SetColorForBackground));
        ref.AddProperty(ColorProperty(QStringLiteral("ColorForForeground"), &T::ColorForForeground, &T::SetColorForForeground));
        ref.AddProperty(ColorProperty(QStringLiteral("ColorForHighlight"), &T::ColorForHighlight, &T::SetColorForHighlight));
        ref.AddProperty(ColorProperty(QStringLiteral("ColorForHighlightText"), &T::ColorForHighlightText,
                                      &T::SetColorForHighlightText));
        ref.AddProperty(ColorProperty(QStringLiteral("ColorForDialogBackground"), &T::ColorForDialogBackground,
                                      &T::SetColorForDialogBackground));
        ref.AddProperty(ColorProperty(QStringLiteral("ColorForButtonFace"), &T::ColorForButtonFace, &T::SetColorForButtonFace));
        ref.AddProperty(PP::WithStored(PP::String<T>(QStringLiteral("SkinDirectory"), &T::SkinDirectory, &T::SetSkinDirectory),
                                       PP::StoredWhenNotEmpty<T>(&T::SkinDirectory)));
        ref.AddProperty(ListProperty<TSkinPagesList, &T::SkinPagesList, &T::SetSkinPagesList>(QStringLiteral("SkinPagesList")));
        ref.AddProperty(
            ListProperty<TSkinPopUpsList, &T::SkinPopUpsList, &T::SetSkinPopUpsList>(QStringLiteral("SkinPopUpsList")));
        ref.AddProperty(PP::Enumeration<T>(QStringLiteral("PixelFormat"), QStringLiteral("TPixelFormat"),
                                           SkinPixelFormatNames(), &T::PixelFormat, &T::SetPixelFormat));
        // HasChange is published for reading and setting but never stored.
        ref.AddProperty(PP::WithStored(PP::Boolean<T>(QStringLiteral("HasChange"), &T::HasChange, &T::SetHasChange),
                                       PP::NeverStored()));
        return true;
    }();
    (void)published;
    return ref;
}

TSkinComponent::TSkinComponent()
    : FSkinPagesList(std::make_unique<TSkinPagesList>(this))
    , FSkinPopUpsList(std::make_unique<TSkinPopUpsList>(this))
{
    // Reset runs in the body, after both lists exist, because it clears them; it also fills the
    // folder and title that the member initialisers leave empty.
    Reset();
}

TSkinComponent::~TSkinComponent()
{
    // The lists must not call back into a skin that is going away.
    FSkinPagesList->BeginUpdate();
    FSkinPopUpsList->BeginUpdate();
}

void TSkinComponent::SetTITLE(const QString& value)
{
    FTITLE = value;
    // Only space characters are removed: "My Skin" becomes "MySkin".
    FTITLE.remove(QLatin1Char(' '));
}

void TSkinComponent::SetSkinPagesList(const TSkinPagesList* value)
{
    // A null value leaves the list as it is.
    if (value)
        FSkinPagesList->Assign(value);
}

void TSkinComponent::SetSkinPopUpsList(const TSkinPopUpsList* value)
{
    if (value)
        FSkinPopUpsList->Assign(value);
}

bool TSkinComponent::HasChange() const
{
    // The own flag is checked first, then each page and each popup; the first flag found set ends
    // the search.
    if (FOwnChange)
        return true;
    for (int i = 0; i < FSkinPagesList->Count(); ++i)
        if (FSkinPagesList->Items(i)->HasChange())
            return true;
    for (int i = 0; i < FSkinPopUpsList->Count(); ++i)
        if (FSkinPopUpsList->Items(i)->HasChange())
            return true;
    return false;
}

void TSkinComponent::SetHasChange(bool value)
{
    FOwnChange = value;
    // Setting True touches only the skin's own flag; the pages and popups keep theirs.
    if (value)
        return;
    for (int i = 0; i < FSkinPagesList->Count(); ++i)
        FSkinPagesList->Items(i)->SetHasChange(false);
    for (int i = 0; i < FSkinPopUpsList->Count(); ++i)
        FSkinPopUpsList->Items(i)->SetHasChange(false);
}

void TSkinComponent::Reset()
{
    FOwnChange = false;
    FTITLE = DefaultTitle;
    FAUTHOR.clear();
    FCOMMENT.clear();
    for (TColor* color : MenuColors())
        *color = clNone;
    FSkinDirectory = UserWorkingFolder();
    FPixelFormat = TSkinPixelFormat::pf24bit;
    // Each Clear reports through Update to ListChanged.
    FSkinPagesList->Clear();
    FSkinPopUpsList->Clear();
}

void TSkinComponent::AssignProperties(const TSkinComponent& source)
{
    // Copying from itself is skipped.
    if (&source == this)
        return;
    FName = source.FName;
    FTag = source.FTag;
    FTITLE = source.FTITLE;
    FAUTHOR = source.FAUTHOR;
    FCOMMENT = source.FCOMMENT;
    // MenuColors is not const, hence the cast; the source's colours are only read through these
    // pointers. Both vectors hold six pointers in the same order.
    const std::vector<TColor*> from = const_cast<TSkinComponent&>(source).MenuColors();
    const std::vector<TColor*> to = MenuColors();
    for (size_t i = 0; i < to.size(); ++i)
        *to[i] = *from[i];
    FSkinDirectory = source.FSkinDirectory;
    FPixelFormat = source.FPixelFormat;
}

void TSkinComponent::TakeContent(TSkinComponent& source)
{
    if (&source == this)
        return;
    AssignProperties(source);
    // A source list with no items is not swapped, so this skin keeps its own; otherwise source
    // receives this skin's former items, with their owner pointers reset by SwapItems.
    if (source.FSkinPagesList->Count() > 0)
        FSkinPagesList->SwapItems(*source.FSkinPagesList);
    if (source.FSkinPopUpsList->Count() > 0)
        FSkinPopUpsList->SwapItems(*source.FSkinPopUpsList);
}

std::vector<TColor*> TSkinComponent::MenuColors()
{
    return {&FColorForBackground,    &FColorForForeground,       &FColorForHighlight,
            &FColorForHighlightText, &FColorForDialogBackground, &FColorForButtonFace};
}

namespace {
// The keys of the six menu colours, in the order of TSkinComponent::MenuColors.
const QString MenuColorKeys[] = {
    QStringLiteral("Base_Background"),   QStringLiteral("Base_Foreground"), QStringLiteral("Highlight"),
    QStringLiteral("Highlight_text"),    QStringLiteral("Dialog_Background"), QStringLiteral("Button_Face"),
};
}

void TSkinComponent::SaveMenuColors(TMemIniFile* ini) const
{
    if (!ini)
        return;
    // The WhatIs entry is written first, then one colour text per key under the colours section.
    ini->WriteString(MenuColorsFile::WhatIsSection, MenuColorsFile::WhatIsKey, MenuColorsFile::WhatIsText);
    const std::vector<TColor*> colors = const_cast<TSkinComponent*>(this)->MenuColors();
    for (size_t i = 0; i < colors.size(); ++i)
        ini->WriteString(MenuColorsFile::ColorsSection, MenuColorKeys[i], ColorToString(*colors[i]));
}

void TSkinComponent::LoadMenuColors(const TMemIniFile* ini)
{
    if (!ini)
        return;
    const std::vector<TColor*> colors = MenuColors();
    std::vector<TColor> read;
    // A missing key gives the current colour's text as its default, so that colour reads back
    // unchanged.
    for (size_t i = 0; i < colors.size(); ++i)
        read.push_back(StringToColor(ini->ReadString(MenuColorsFile::ColorsSection, MenuColorKeys[i],
                                                     ColorToString(*colors[i]))));
    for (size_t i = 0; i < colors.size(); ++i)
        *colors[i] = read[i];
    // Only the skin's own flag is set; pages and popups are left as they were.
    SetHasChange(true);
}

void TSkinComponent::ResetMenuColors()
{
    for (TColor* color : MenuColors())
        *color = clNone;
    SetHasChange(true);
}

// The body is empty; a class derived from TSkinComponent can override it to react to list changes.
void TSkinComponent::ListChanged(TSkinCollection&) {}
