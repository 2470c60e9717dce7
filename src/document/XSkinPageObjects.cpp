/*
 * Describes each kind of page object to the class system and implements how each kind checks,
 * copies and streams its fields. Every StaticClass builds its class reference once, on its first
 * call, as a function-local static: the constructor first builds the parent's reference, and then
 * the kind's published properties are added in inspector order. Assign, WriteData and ReadData
 * follow the inheritance chain. Each class handles its own fields and defers to its parent, and
 * WriteData and ReadData put the parent's data first, so a kind's stream layout runs from the root
 * down. Only image names are streamed; Assign copies the bitmaps, and the Give...Default functions
 * size any that are empty. RegisterPageObjectClasses hands the ten user-placeable kinds to
 * RegisterWItemClass with their display names, icons and page or popup flags.
 */
#include "document/XSkinPageObjects.h"

#include "platform/core/PublishedProperties.h"
#include "document/XSkinXLabelFonts.h"
#include "document/XSkinXLabelTextArguments.h"
#include "platform/core/Convert.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ValueStream.h"

namespace PP = PublishedProperties;

namespace {
// Builds a factory for a class reference: a lambda that default-constructs a new T on each call
// and returns it in a unique_ptr, passing ownership to the caller.
template <typename T>
TClassRef::Factory FactoryOf()
{
    return [] { return std::make_unique<T>(); };
}

using TAnswers = TWItemClassRef::TClassAnswers;

/** Copies a bitmap's pixels and size; bitmaps are never shared between objects. */
void CopyBitmap(TBitmap32& dest, const TBitmap32& source) { dest.Assign(source); }

/** The label's alignment as stored: normally an integer, but any value that converts to one
 *  is accepted, as the original reader took a variant. */
TLabelAlign ReadAlign(TReader& reader)
{
    // A stream value that isn't an identifier is read as a variant integer and cast straight to
    // TLabelAlign, with no range check; only identifiers are matched by name.
    if (reader.NextValue() != TValueType::vaIdent)
        return TLabelAlign(reader.ReadVariantInteger());
    const QString ident = reader.ReadIdent();
    // Each name's index is the enum value it yields, so this list must keep the order of
    // TLabelAlign and of LabelAlignNames. For example, the identifier "TACENTERED" matches the
    // third name without regard to case and gives TLabelAlign(2).
    static const char* const names[] = {"taLeftAligned", "taRightAligned", "taCentered"};
    for (int i = 0; i < 3; ++i)
        if (ident.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return TLabelAlign(i);
    // An identifier that matches none of the three names ends here in RaiseInvalidPropertyValue,
    // with no value returned.
    RaiseInvalidPropertyValue();
}

// The names the Align property offers in the inspector, indexed by enum value; keep the same order
// as the list in ReadAlign.
const QStringList LabelAlignNames = {QStringLiteral("taLeftAligned"), QStringLiteral("taRightAligned"),
                                     QStringLiteral("taCentered")};
}

// ---------------------------------------------------------------------------------------------
// Class references, with the published properties in the order the inspector lists them.

const TWItemClassRef& TPageObject::StaticClass()
{
    // The root of the page-object kinds: its parent is TWCollectionItem, it passes an empty
    // factory and it adds no properties of its own.
    static const TWItemClassRef ref(QStringLiteral("TPageObject"), &TWCollectionItem::StaticClass(), {},
                                    TAnswers{QStringLiteral("Skin Page Object"), QString(), false});
    return ref;
}

const TWItemClassRef& TPageLABEL::StaticClass()
{
    // Not const, because properties are added after construction; passing
    // &TPageObject::StaticClass() builds the parent's reference first.
    static TWItemClassRef ref(QStringLiteral("TPageLABEL"), &TPageObject::StaticClass(), FactoryOf<TPageLABEL>(), {});
    // Initializing a function-local static with a lambda runs the AddProperty calls exactly once,
    // on the first call of StaticClass. The language guarantees this one-time initialization even
    // when several threads call at once.
    static const bool published = [] {
        using T = TPageLABEL;
        // FontName goes through SetFontName, so an inspector edit of the name may also change
        // FontSize.
        ref.AddProperty(PP::String<T>(QStringLiteral("FontName"), &T::FontName, &T::SetFontName));
        ref.AddProperty(PP::Integer<T>(QStringLiteral("FontSize"), &T::FontSize, &T::SetFontSize));
        ref.AddProperty(PP::String<T>(QStringLiteral("TextColor"), &T::TextColor, &T::SetTextColor));
        // Align is published as an enumeration of type TLabelAlign, whose values are named by
        // LabelAlignNames.
        ref.AddProperty(PP::Enumeration<T>(QStringLiteral("Align"), QStringLiteral("TLabelAlign"), LabelAlignNames,
                                           &T::Align, &T::SetAlign));
        ref.AddProperty(PP::Boolean<T>(QStringLiteral("IsBold"), &T::IsBold, &T::SetIsBold));
        // LabelType goes through SetLabelType, so choosing a type from 1 to 5 also empties
        // TextArgument.
        ref.AddProperty(PP::Integer<T>(QStringLiteral("LabelType"), &T::LabelType, &T::SetLabelType));
        ref.AddProperty(PP::String<T>(QStringLiteral("TextArgument"), &T::TextArgument, &T::SetTextArgument));
        return true;
    }();
    (void)published;
    return ref;
}

const TWItemClassRef& TPageTODAY::StaticClass()
{
    static TWItemClassRef ref(QStringLiteral("TPageTODAY"), &TPageObject::StaticClass(), FactoryOf<TPageTODAY>(),
                              TAnswers{QStringLiteral("TODAY Page Object"), QStringLiteral("Display TODAY list"), true});
    static const bool published = [] {
        using T = TPageTODAY;
        // HighlightOpacity is a plain integer property; its setter stores any value without a
        // range check.
        ref.AddProperty(PP::Integer<T>(QStringLiteral("HighlightOpacity"), &T::HighlightOpacity, &T::SetHighlightOpacity));
        ref.AddProperty(PP::String<T>(QStringLiteral("TextColor"), &T::TextColor, &T::SetTextColor));
        ref.AddProperty(PP::String<T>(QStringLiteral("SelectedTextColor"), &T::SelectedTextColor, &T::SetSelectedTextColor));
        ref.AddProperty(PP::String<T>(QStringLiteral("HighlightColor"), &T::HighlightColor, &T::SetHighlightColor));
        return true;
    }();
    (void)published;
    return ref;
}

const TWItemClassRef& TPagePicture::StaticClass()
{
    // Pictures publish only ImageName; the bitmap itself is neither a property nor streamed.
    static TWItemClassRef ref(QStringLiteral("TPagePicture"), &TPageObject::StaticClass(), FactoryOf<TPagePicture>(), {});
    static const bool published = [] {
        using T = TPagePicture;
        ref.AddProperty(PP::String<T>(QStringLiteral("ImageName"), &T::ImageName, &T::SetImageName));
        return true;
    }();
    (void)published;
    return ref;
}

const TWItemClassRef& TPageBackGround::StaticClass()
{
    // Const, because nothing is added after construction: a background adds no properties to those
    // of TPagePicture but has its own factory and answers.
    static const TWItemClassRef ref(
        QStringLiteral("TPageBackGround"), &TPagePicture::StaticClass(), FactoryOf<TPageBackGround>(),
        TAnswers{QStringLiteral("Background Page Object"), QStringLiteral("The page Background Image"), true});
    return ref;
}

const TWItemClassRef& TPageMaskedPicture::StaticClass()
{
    static TWItemClassRef ref(QStringLiteral("TPageMaskedPicture"), &TPagePicture::StaticClass(),
                              FactoryOf<TPageMaskedPicture>(), {});
    static const bool published = [] {
        using T = TPageMaskedPicture;
        ref.AddProperty(PP::String<T>(QStringLiteral("MaskedName"), &T::MaskedName, &T::SetMaskedName));
        return true;
    }();
    (void)published;
    return ref;
}

const TWItemClassRef& TPageLockIcon::StaticClass()
{
    // Lock and trash icons differ from TPageMaskedPicture only in class name, factory and answers,
    // which are two empty texts and true.
    static const TWItemClassRef ref(QStringLiteral("TPageLockIcon"), &TPageMaskedPicture::StaticClass(),
                                    FactoryOf<TPageLockIcon>(), TAnswers{{}, {}, true});
    return ref;
}

const TWItemClassRef& TPageTrashIcon::StaticClass()
{
    static const TWItemClassRef ref(QStringLiteral("TPageTrashIcon"), &TPageMaskedPicture::StaticClass(),
                                    FactoryOf<TPageTrashIcon>(), TAnswers{{}, {}, true});
    return ref;
}

namespace {
/** Command and CommandUID: kept unpublished by the button bases, published by the user kinds. */
void PublishCommand(TClassRef& ref)
{
    using T = TPageCustomButton;
    // The member pointers belong to TPageCustomButton, so this helper fits only references whose
    // class derives from it; TUserButton and TUserMaskedButton both do.
    ref.AddProperty(PP::Integer<T>(QStringLiteral("Command"), &T::Command, &T::SetCommand));
    ref.AddProperty(PP::String<T>(QStringLiteral("CommandUID"), &T::CommandUID, &T::SetCommandUID));
}
}

const TWItemClassRef& TPageCustomButton::StaticClass()
{
    // An empty factory, unlike TUserButton and TUserMaskedButton, which pass FactoryOf. Command
    // and CommandUID are published by those kinds, not here.
    static TWItemClassRef ref(QStringLiteral("TPageCustomButton"), &TPagePicture::StaticClass(), {}, {});
    static const bool published = [] {
        using T = TPageCustomButton;
        ref.AddProperty(PP::String<T>(QStringLiteral("PressedName"), &T::PressedName, &T::SetPressedName));
        return true;
    }();
    (void)published;
    return ref;
}

const TWItemClassRef& TUserButton::StaticClass()
{
    static TWItemClassRef ref(QStringLiteral("TUserButton"), &TPageCustomButton::StaticClass(), FactoryOf<TUserButton>(), {});
    // The comma operator runs PublishCommand and then yields true, giving the same run-once
    // initialization as the lambdas above.
    static const bool published = (PublishCommand(ref), true);
    (void)published;
    return ref;
}

const TWItemClassRef& TPageMaskedCustomButton::StaticClass()
{
    // The parent is TPageCustomButton, so PressedName is already on the parent's reference; only
    // the two mask names are added here.
    static TWItemClassRef ref(QStringLiteral("TPageMaskedCustomButton"), &TPageCustomButton::StaticClass(), {}, {});
    static const bool published = [] {
        using T = TPageMaskedCustomButton;
        ref.AddProperty(PP::String<T>(QStringLiteral("MaskedName"), &T::MaskedName, &T::SetMaskedName));
        ref.AddProperty(PP::String<T>(QStringLiteral("MaskedPressedName"), &T::MaskedPressedName, &T::SetMaskedPressedName));
        return true;
    }();
    (void)published;
    return ref;
}

const TWItemClassRef& TUserMaskedButton::StaticClass()
{
    static TWItemClassRef ref(QStringLiteral("TUserMaskedButton"), &TPageMaskedCustomButton::StaticClass(),
                              FactoryOf<TUserMaskedButton>(), {});
    // The same run-once publishing of Command and CommandUID as in TUserButton, applied to the
    // masked button's reference.
    static const bool published = (PublishCommand(ref), true);
    (void)published;
    return ref;
}

const TWItemClassRef& TPageMaskedPicture3Stages::StaticClass()
{
    // Three-stage pictures derive from TPageObject, not TPagePicture, so they have no Bitmap or
    // ImageName; the six name properties below take their place.
    static TWItemClassRef ref(
        QStringLiteral("TPageMaskedPicture3Stages"), &TPageObject::StaticClass(), {},
        TAnswers{QStringLiteral("Masked Picture with 3 Stages Page Object"), QStringLiteral("Masked Picture with 3 Stages"), false});
    static const bool published = [] {
        using T = TPageMaskedPicture3Stages;
        ref.AddProperty(PP::String<T>(QStringLiteral("SelImageName"), &T::SelImageName, &T::SetSelImageName));
        ref.AddProperty(PP::String<T>(QStringLiteral("SelMaskedImageName"), &T::SelMaskedImageName, &T::SetSelMaskedImageName));
        ref.AddProperty(PP::String<T>(QStringLiteral("DeSelImageName"), &T::DeSelImageName, &T::SetDeSelImageName));
        ref.AddProperty(PP::String<T>(QStringLiteral("DeSelMaskedImageName"), &T::DeSelMaskedImageName, &T::SetDeSelMaskedImageName));
        ref.AddProperty(PP::String<T>(QStringLiteral("PressedImageName"), &T::PressedImageName, &T::SetPressedImageName));
        ref.AddProperty(PP::String<T>(QStringLiteral("PressedMaskedImageName"), &T::PressedMaskedImageName,
                                      &T::SetPressedMaskedImageName));
        return true;
    }();
    (void)published;
    return ref;
}

const TWItemClassRef& TPageTODAYINDICATOR::StaticClass()
{
    static TWItemClassRef ref(QStringLiteral("TPageTODAYINDICATOR"), &TPageMaskedPicture3Stages::StaticClass(),
                              FactoryOf<TPageTODAYINDICATOR>(),
                              TAnswers{QStringLiteral("TODAY Indicator Page Object"), QStringLiteral("TODAY Indicator"), false});
    static const bool published = [] {
        using T = TPageTODAYINDICATOR;
        // TodayIndicatorType goes through its setter, so inspector values outside 1 to 6 are
        // ignored.
        ref.AddProperty(PP::Integer<T>(QStringLiteral("TodayIndicatorType"), &T::TodayIndicatorType, &T::SetTodayIndicatorType));
        return true;
    }();
    (void)published;
    return ref;
}

// ---------------------------------------------------------------------------------------------
// TPageLABEL

void TPageLABEL::SetFontName(const QString& value)
{
    // An empty name leaves both the name and the size unchanged.
    if (value.isEmpty())
        return;
    // ValidLabelFontSize receives the current size along with the name. A negative result rejects
    // the name; otherwise the returned size replaces FFontSize together with the name.
    const int size = ValidLabelFontSize(value, FFontSize);
    if (size < 0)
        return;
    FFontName = value;
    FFontSize = size;
}

void TPageLABEL::SetLabelType(int value)
{
    // An unlisted type (IndexOfLabelType negative) is ignored. The clearing below tests FLabelType
    // after this step, so it runs even when the value was rejected: with type 3 set, passing an
    // unlisted value still empties FTextArgument.
    if (IndexOfLabelType(value) >= 0)
        FLabelType = value;
    // Types 1 to 5 show a value of the phone, never the argument.
    if (FLabelType >= 1 && FLabelType <= 5)
        FTextArgument.clear();
}

void TPageLABEL::Assign(const TPersistent* source)
{
    // ClassCast gives null when the source is not a TPageLABEL, and then only the base class's
    // fields are copied.
    if (const auto* label = ClassCast<TPageLABEL>(source)) {
        FWidth = label->FWidth;
        FHeight = label->FHeight;
        // SetFontName may reject the source's name and keep this label's own, but the size is
        // copied on the next line either way, so the source's size always wins.
        SetFontName(label->FFontName);
        FFontSize = label->FFontSize;
        FTextColor = label->FTextColor;
        FAlign = label->FAlign;
        FIsBold = label->FIsBold;
        // SetLabelType may clear FTextArgument, but the next line copies the source's argument
        // back, so the argument always ends equal to the source's.
        SetLabelType(label->FLabelType);
        FTextArgument = label->FTextArgument;
    }
    TPageObject::Assign(source);
}

void TPageLABEL::WriteData(TWriter& writer) const
{
    // Base data comes first. ReadData must read the same fields in the same order and types, or
    // every later value is misread.
    TPageObject::WriteData(writer);
    writer.WriteInteger(FWidth);
    writer.WriteInteger(FHeight);
    writer.WriteString(FFontName);
    writer.WriteInteger(FFontSize);
    writer.WriteString(FTextColor);
    // Align is written as its integer value; ReadAlign also accepts an identifier when reading.
    writer.WriteInteger(int(FAlign));
    writer.WriteBoolean(FIsBold);
    writer.WriteInteger(FLabelType);
    writer.WriteString(FTextArgument);
}

void TPageLABEL::ReadData(TReader& reader)
{
    TPageObject::ReadData(reader);
    FWidth = reader.ReadInteger();
    FHeight = reader.ReadInteger();
    FFontName = reader.ReadString(); // stored as read: the setters check only later changes
    FFontSize = reader.ReadInteger();
    FTextColor = reader.ReadString();
    FAlign = ReadAlign(reader);
    FIsBold = reader.ReadBoolean();
    // LabelType and TextArgument are also stored raw, so a type from 1 to 5 read from the stream
    // keeps whatever argument follows it.
    FLabelType = reader.ReadInteger();
    FTextArgument = reader.ReadString();
}

// ---------------------------------------------------------------------------------------------
// TPageTODAY

TPageTODAY::TPageTODAY()
{
    // A new TODAY list starts at 0, 28 through the base class's position setters.
    SetX(0);
    SetY(28);
}

void TPageTODAY::Assign(const TPersistent* source)
{
    // Copies the size and the four display fields, then defers to TPageObject::Assign for the base
    // fields.
    if (const auto* today = ClassCast<TPageTODAY>(source)) {
        FWidth = today->FWidth;
        FHeight = today->FHeight;
        FHighlightOpacity = today->FHighlightOpacity;
        FTextColor = today->FTextColor;
        FSelectedTextColor = today->FSelectedTextColor;
        FHighlightColor = today->FHighlightColor;
    }
    TPageObject::Assign(source);
}

void TPageTODAY::WriteData(TWriter& writer) const
{
    // Stream layout: base data, width, height and opacity as integers, then the three colours as
    // strings.
    TPageObject::WriteData(writer);
    writer.WriteInteger(FWidth);
    writer.WriteInteger(FHeight);
    writer.WriteInteger(FHighlightOpacity);
    writer.WriteString(FTextColor);
    writer.WriteString(FSelectedTextColor);
    writer.WriteString(FHighlightColor);
}

void TPageTODAY::ReadData(TReader& reader)
{
    TPageObject::ReadData(reader);
    FWidth = reader.ReadInteger();
    FHeight = reader.ReadInteger();
    FHighlightOpacity = reader.ReadInteger();
    FTextColor = reader.ReadString();
    FSelectedTextColor = reader.ReadString();
    FHighlightColor = reader.ReadString();
}

// ---------------------------------------------------------------------------------------------
// Picture kinds

void TPagePicture::Assign(const TPersistent* source)
{
    if (const auto* picture = ClassCast<TPagePicture>(source)) {
        CopyBitmap(Bitmap, picture->Bitmap);
        FImageName = picture->FImageName;
    }
    // Each picture kind copies its own members and then calls its direct parent's Assign, whose
    // ClassCast also succeeds. A TPageMaskedCustomButton is therefore copied in full across four
    // levels of the chain.
    TPageObject::Assign(source);
}

void TPagePicture::WriteData(TWriter& writer) const
{
    TPageObject::WriteData(writer);
    // Only the image name is streamed, never the pixels of Bitmap.
    writer.WriteString(FImageName);
}

void TPagePicture::ReadData(TReader& reader)
{
    TPageObject::ReadData(reader);
    FImageName = reader.ReadString();
}

void TPageMaskedPicture::Assign(const TPersistent* source)
{
    if (const auto* masked = ClassCast<TPageMaskedPicture>(source)) {
        CopyBitmap(MaskBitmap, masked->MaskBitmap);
        FMaskedName = masked->FMaskedName;
    }
    TPagePicture::Assign(source);
}

void TPageMaskedPicture::WriteData(TWriter& writer) const
{
    // The layout for a masked picture: base data, ImageName, MaskedName.
    TPagePicture::WriteData(writer);
    writer.WriteString(FMaskedName);
}

void TPageMaskedPicture::ReadData(TReader& reader)
{
    TPagePicture::ReadData(reader);
    FMaskedName = reader.ReadString();
}

void TPageCustomButton::Assign(const TPersistent* source)
{
    if (const auto* button = ClassCast<TPageCustomButton>(source)) {
        CopyBitmap(PressedBitmap, button->PressedBitmap);
        FPressedName = button->FPressedName;
        FCommand = button->FCommand;
        FCommandUID = button->FCommandUID;
    }
    TPagePicture::Assign(source);
}

void TPageCustomButton::WriteData(TWriter& writer) const
{
    // After the picture's data come PressedName, Command as an integer and CommandUID.
    TPagePicture::WriteData(writer);
    writer.WriteString(FPressedName);
    writer.WriteInteger(FCommand);
    writer.WriteString(FCommandUID);
}

void TPageCustomButton::ReadData(TReader& reader)
{
    TPagePicture::ReadData(reader);
    FPressedName = reader.ReadString();
    FCommand = reader.ReadInteger();
    FCommandUID = reader.ReadString();
}

void TPageMaskedCustomButton::Assign(const TPersistent* source)
{
    if (const auto* button = ClassCast<TPageMaskedCustomButton>(source)) {
        CopyBitmap(MaskBitmap, button->MaskBitmap);
        CopyBitmap(MaskPressedBitmap, button->MaskPressedBitmap);
        FMaskedName = button->FMaskedName;
        FMaskedPressedName = button->FMaskedPressedName;
    }
    TPageCustomButton::Assign(source);
}

void TPageMaskedCustomButton::WriteData(TWriter& writer) const
{
    // A masked button therefore streams base data, ImageName, PressedName, Command, CommandUID,
    // MaskedName and MaskedPressedName, in that order.
    TPageCustomButton::WriteData(writer);
    writer.WriteString(FMaskedName);
    writer.WriteString(FMaskedPressedName);
}

void TPageMaskedCustomButton::ReadData(TReader& reader)
{
    TPageCustomButton::ReadData(reader);
    FMaskedName = reader.ReadString();
    FMaskedPressedName = reader.ReadString();
}

// ---------------------------------------------------------------------------------------------
// Three-stage pictures and the TODAY indicator

void TPageMaskedPicture3Stages::Assign(const TPersistent* source)
{
    if (const auto* staged = ClassCast<TPageMaskedPicture3Stages>(source)) {
        // Each stage's bitmap is copied together with its name, six pairs in all.
        CopyBitmap(SelBitmap, staged->SelBitmap);
        FSelImageName = staged->FSelImageName;
        CopyBitmap(SelMaskedBitmap, staged->SelMaskedBitmap);
        FSelMaskedImageName = staged->FSelMaskedImageName;
        CopyBitmap(DeSelBitmap, staged->DeSelBitmap);
        FDeSelImageName = staged->FDeSelImageName;
        CopyBitmap(DeSelMaskedBitmap, staged->DeSelMaskedBitmap);
        FDeSelMaskedImageName = staged->FDeSelMaskedImageName;
        CopyBitmap(PressedBitmap, staged->PressedBitmap);
        FPressedImageName = staged->FPressedImageName;
        CopyBitmap(PressedMaskedBitmap, staged->PressedMaskedBitmap);
        FPressedMaskedImageName = staged->FPressedMaskedImageName;
    }
    // Defers straight to TPageObject::Assign, since this kind skips TPagePicture.
    TPageObject::Assign(source);
}

void TPageMaskedPicture3Stages::WriteData(TWriter& writer) const
{
    TPageObject::WriteData(writer);
    // The six names go in a fixed order: selected, selected mask, deselected, deselected mask,
    // pressed, pressed mask. The list in ReadData must stay identical.
    for (const QString* name : {&FSelImageName, &FSelMaskedImageName, &FDeSelImageName, &FDeSelMaskedImageName,
                                &FPressedImageName, &FPressedMaskedImageName})
        writer.WriteString(*name);
}

void TPageMaskedPicture3Stages::ReadData(TReader& reader)
{
    TPageObject::ReadData(reader);
    // Pointers to this object's own fields, so the loop assigns each string it reads to the
    // matching member.
    for (QString* name : {&FSelImageName, &FSelMaskedImageName, &FDeSelImageName, &FDeSelMaskedImageName,
                          &FPressedImageName, &FPressedMaskedImageName})
        *name = reader.ReadString();
}

void TPageTODAYINDICATOR::SetTodayIndicatorType(int value)
{
    // Values outside 1 to 6 leave the current type unchanged.
    if (value >= 1 && value <= 6)
        FTodayIndicatorType = value;
}

QString TPageTODAYINDICATOR::TypeDescription(int type)
{
    // "Tasksat" is the text the shell's users know; kept as it is.
    static const char* const texts[] = {
        "Show Summary at TODAY object", "Show Day at TODAY object",   "Show Week at TODAY object",
        "Show Month at TODAY object",   "Show Tasksat TODAY object",  "Show Messages at TODAY object",
    };
    // Types map to texts by type minus one: type 1 gives texts[0] and type 6 gives texts[5]; any
    // other type gives an empty string.
    return type >= 1 && type <= 6 ? QString::fromLatin1(texts[type - 1]) : QString();
}

QString TPageTODAYINDICATOR::GetTypeDescription() const { return TypeDescription(FTodayIndicatorType); }

void TPageTODAYINDICATOR::Assign(const TPersistent* source)
{
    // Goes through the setter, so the source's type is copied only if it lies in 1 to 6; the base
    // call then copies the six bitmaps and names.
    if (const auto* indicator = ClassCast<TPageTODAYINDICATOR>(source))
        SetTodayIndicatorType(indicator->FTodayIndicatorType);
    TPageMaskedPicture3Stages::Assign(source);
}

void TPageTODAYINDICATOR::WriteData(TWriter& writer) const
{
    TPageMaskedPicture3Stages::WriteData(writer);
    // The type is written after all of the three-stage data.
    writer.WriteInteger(FTodayIndicatorType);
}

void TPageTODAYINDICATOR::ReadData(TReader& reader)
{
    TPageMaskedPicture3Stages::ReadData(reader);
    // Read through the setter, so a stored value outside 1 to 6 keeps the type this object already
    // had, which is 1 for a new object.
    SetTodayIndicatorType(reader.ReadInteger());
}

// ---------------------------------------------------------------------------------------------
// Empty images

void GiveImageDefault(TBitmap32& image)
{
    // A non-empty image is left as it is.
    if (image.Empty())
        image.SetSize(20, 20, clTransparentWhite32);
}

void GiveMaskDefault(TBitmap32& mask, const TBitmap32& image)
{
    // The mask takes the image's current size, so the image must get its default first, as
    // GiveImageAndMaskDefaults does. An empty mask beside an empty image ends 20 x 20; beside a 32
    // x 16 image it ends 32 x 16.
    if (mask.Empty())
        mask.SetSize(image.Width(), image.Height(), clBlack32);
}

void GiveImageAndMaskDefaults(TBitmap32& image, TBitmap32& mask)
{
    GiveImageDefault(image);
    GiveMaskDefault(mask, image);
}

void GivePictureDefaults(TPageObject& object)
{
    // The first class that matches, as in the picture block.
    if (auto* stages = dynamic_cast<TPageMaskedPicture3Stages*>(&object)) {
        // Three-stage kinds derive from TPageObject alone, so no later branch can match them; each
        // of the three images is paired with its own mask.
        GiveImageAndMaskDefaults(stages->SelBitmap, stages->SelMaskedBitmap);
        GiveImageAndMaskDefaults(stages->DeSelBitmap, stages->DeSelMaskedBitmap);
        GiveImageAndMaskDefaults(stages->PressedBitmap, stages->PressedMaskedBitmap);
    } else if (auto* maskedButton = dynamic_cast<TPageMaskedCustomButton*>(&object)) {
        // Tested before TPageCustomButton because a masked button is also a custom button and
        // would otherwise get no masks; each picture gets the mask of its own state.
        GiveImageAndMaskDefaults(maskedButton->Bitmap, maskedButton->MaskBitmap);
        GiveImageAndMaskDefaults(maskedButton->PressedBitmap, maskedButton->MaskPressedBitmap);
    } else if (auto* button = dynamic_cast<TPageCustomButton*>(&object)) {
        // A plain button has no masks, so only its two images are sized.
        GiveImageDefault(button->Bitmap);
        GiveImageDefault(button->PressedBitmap);
    } else if (auto* masked = dynamic_cast<TPageMaskedPicture*>(&object)) {
        // Lock and trash icons land here; this branch is tested before TPagePicture for the same
        // reason as masked buttons.
        GiveImageAndMaskDefaults(masked->Bitmap, masked->MaskBitmap);
    } else if (auto* picture = dynamic_cast<TPagePicture*>(&object)) {
        // Backgrounds land here. Labels and the TODAY list match no branch and are left alone.
        GiveImageDefault(picture->Bitmap);
    }
}

// ---------------------------------------------------------------------------------------------
// Registration

void RegisterPageObjectClasses()
{
    // One entry per user-placeable kind: its class reference, the name shown, the icon index, and
    // whether it may be placed on pages and on popups.
    struct TKind {
        const TWItemClassRef& Class;
        const char* DisplayName;
        int ImageIndex;
        bool InPages;
        bool InPopups;
    };
    // The icon indexes point into the designer's page-object image list.
    const TKind kinds[] = {
        {TPageBackGround::StaticClass(), "Background", 1, true, true},
        {TPageLockIcon::StaticClass(), "Lock Icon", 6, true, false},
        {TPageTrashIcon::StaticClass(), "Trash Icon", 7, true, false},
        {TPageTODAY::StaticClass(), "TODAY", 9, true, false},
        {TPageTODAYINDICATOR::StaticClass(), "TODAY Indicator", 10, true, false},
        {TPageLABEL::StaticClass(), "Label", 8, true, true},
        {TPagePicture::StaticClass(), "Picture", 2, true, true},
        {TPageMaskedPicture::StaticClass(), "Picture Masked", 3, true, true},
        {TUserButton::StaticClass(), "Button", 4, true, true},
        {TUserMaskedButton::StaticClass(), "Button Masked", 5, true, true},
    };
    // Registration follows the array's order. All ten kinds may go on pages; lock, trash, TODAY
    // and TODAY indicator are kept off popups. The bases with empty factories are not listed,
    // though each StaticClass call here builds their references as parents.
    for (const TKind& kind : kinds)
        RegisterWItemClass(kind.Class, QString::fromLatin1(kind.DisplayName), QString(), QString(), kind.ImageIndex,
                           kind.InPages, kind.InPopups);
}
