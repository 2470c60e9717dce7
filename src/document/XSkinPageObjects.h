#pragma once
// The kinds of page objects the user places, and their registration with display names,
// icons and page/popup permissions.

#include "document/XSkinPage.h"
#include "platform/gfx/Bitmap32.h"

/** A label drawn in one of the phone's fonts (see XSkinXLabelFonts.h, XSkinXLabelTextArguments.h). */
class TPageLABEL : public TPageObject {
    DECLARE_WITEMCLASS()
public:
    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    int Height() const { return FHeight; }
    void SetHeight(int value) { FHeight = value; }
    const QString& FontName() const { return FFontName; }
    /** Takes a listed font (names match without regard to case and are kept as written) with
     *  the nearest valid size; an empty or unlisted name changes nothing. */
    void SetFontName(const QString& value);
    int FontSize() const { return FFontSize; }
    void SetFontSize(int value) { FFontSize = value; }
    /** Six hexadecimal digits RRGGBB. */
    const QString& TextColor() const { return FTextColor; }
    void SetTextColor(const QString& value) { FTextColor = value; }
    TLabelAlign Align() const { return FAlign; }
    void SetAlign(TLabelAlign value) { FAlign = value; }
    bool IsBold() const { return FIsBold; }
    void SetIsBold(bool value) { FIsBold = value; }
    int LabelType() const { return FLabelType; }
    /** Takes a listed type; then types 1 to 5 empty the text argument. */
    void SetLabelType(int value);
    const QString& TextArgument() const { return FTextArgument; }
    void SetTextArgument(const QString& value) { FTextArgument = value; }

    void Assign(const TPersistent* source) override;
    void WriteData(TWriter& writer) const override;
    void ReadData(TReader& reader) override;

private:
    int FWidth = 30;
    int FHeight = 20;
    QString FFontName = QStringLiteral("SwissA");
    int FFontSize = 10;
    QString FTextColor = QStringLiteral("000000");
    TLabelAlign FAlign = TLabelAlign::taLeftAligned;
    bool FIsBold = false;
    int FLabelType = 1;
    QString FTextArgument;
};

/** The TODAY list; it places itself at 0, 28. */
class TPageTODAY : public TPageObject {
    DECLARE_WITEMCLASS()
public:
    TPageTODAY();

    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    int Height() const { return FHeight; }
    void SetHeight(int value) { FHeight = value; }
    int HighlightOpacity() const { return FHighlightOpacity; }
    void SetHighlightOpacity(int value) { FHighlightOpacity = value; }
    const QString& TextColor() const { return FTextColor; }
    void SetTextColor(const QString& value) { FTextColor = value; }
    const QString& SelectedTextColor() const { return FSelectedTextColor; }
    void SetSelectedTextColor(const QString& value) { FSelectedTextColor = value; }
    const QString& HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(const QString& value) { FHighlightColor = value; }

    void Assign(const TPersistent* source) override;
    void WriteData(TWriter& writer) const override;
    void ReadData(TReader& reader) override;

private:
    int FWidth = 208;
    int FHeight = 240;
    int FHighlightOpacity = 70;
    QString FTextColor = QStringLiteral("000000");
    QString FSelectedTextColor = QStringLiteral("FFFFFF");
    QString FHighlightColor = QStringLiteral("000000");
};

/** A plain picture; the base of every kind with images. */
class TPagePicture : public TPageObject {
    DECLARE_WITEMCLASS()
public:
    TBitmap32 Bitmap;

    const QString& ImageName() const { return FImageName; }
    void SetImageName(const QString& value) { FImageName = value; }

    void Assign(const TPersistent* source) override;
    void WriteData(TWriter& writer) const override;
    void ReadData(TReader& reader) override;
    std::vector<TBitmap32*> Pictures() override { return {&Bitmap}; }

private:
    QString FImageName;
};

/** The page's background picture; at most one per page or popup, drawn first. */
class TPageBackGround : public TPagePicture {
    DECLARE_WITEMCLASS()
};

/** A picture with a separate mask image. */
class TPageMaskedPicture : public TPagePicture {
    DECLARE_WITEMCLASS()
public:
    TBitmap32 MaskBitmap;

    const QString& MaskedName() const { return FMaskedName; }
    void SetMaskedName(const QString& value) { FMaskedName = value; }

    void Assign(const TPersistent* source) override;
    void WriteData(TWriter& writer) const override;
    void ReadData(TReader& reader) override;
    std::vector<TBitmap32*> Pictures() override { return {&Bitmap, &MaskBitmap}; }

private:
    QString FMaskedName;
};

class TPageLockIcon : public TPageMaskedPicture {
    DECLARE_WITEMCLASS()
};

class TPageTrashIcon : public TPageMaskedPicture {
    DECLARE_WITEMCLASS()
};

/** A button: a picture, a pressed picture and the shell command it sends (XSkinXButtonCommands.h). */
class TPageCustomButton : public TPagePicture {
    DECLARE_WITEMCLASS()
public:
    TBitmap32 PressedBitmap;

    const QString& PressedName() const { return FPressedName; }
    void SetPressedName(const QString& value) { FPressedName = value; }
    int Command() const { return FCommand; }
    void SetCommand(int value) { FCommand = value; }
    /** The command's parameter: a page or popup number, an application's UID. */
    const QString& CommandUID() const { return FCommandUID; }
    void SetCommandUID(const QString& value) { FCommandUID = value; }

    void Assign(const TPersistent* source) override;
    void WriteData(TWriter& writer) const override;
    void ReadData(TReader& reader) override;
    std::vector<TBitmap32*> Pictures() override { return {&Bitmap, &PressedBitmap}; }

private:
    QString FPressedName;
    int FCommand = 0;
    QString FCommandUID;
};

class TUserButton : public TPageCustomButton {
    DECLARE_WITEMCLASS()
};

/** A button with masks for both of its pictures. */
class TPageMaskedCustomButton : public TPageCustomButton {
    DECLARE_WITEMCLASS()
public:
    TBitmap32 MaskBitmap;
    TBitmap32 MaskPressedBitmap;

    const QString& MaskedName() const { return FMaskedName; }
    void SetMaskedName(const QString& value) { FMaskedName = value; }
    const QString& MaskedPressedName() const { return FMaskedPressedName; }
    void SetMaskedPressedName(const QString& value) { FMaskedPressedName = value; }

    void Assign(const TPersistent* source) override;
    void WriteData(TWriter& writer) const override;
    void ReadData(TReader& reader) override;
    std::vector<TBitmap32*> Pictures() override { return {&Bitmap, &PressedBitmap, &MaskBitmap, &MaskPressedBitmap}; }

private:
    QString FMaskedName;
    QString FMaskedPressedName;
};

class TUserMaskedButton : public TPageMaskedCustomButton {
    DECLARE_WITEMCLASS()
};

/** A masked picture in three stages: selected, deselected and pressed. */
class TPageMaskedPicture3Stages : public TPageObject {
    DECLARE_WITEMCLASS()
public:
    TBitmap32 SelBitmap;
    TBitmap32 SelMaskedBitmap;
    TBitmap32 DeSelBitmap;
    TBitmap32 DeSelMaskedBitmap;
    TBitmap32 PressedBitmap;
    TBitmap32 PressedMaskedBitmap;

    const QString& SelImageName() const { return FSelImageName; }
    void SetSelImageName(const QString& value) { FSelImageName = value; }
    const QString& SelMaskedImageName() const { return FSelMaskedImageName; }
    void SetSelMaskedImageName(const QString& value) { FSelMaskedImageName = value; }
    const QString& DeSelImageName() const { return FDeSelImageName; }
    void SetDeSelImageName(const QString& value) { FDeSelImageName = value; }
    const QString& DeSelMaskedImageName() const { return FDeSelMaskedImageName; }
    void SetDeSelMaskedImageName(const QString& value) { FDeSelMaskedImageName = value; }
    const QString& PressedImageName() const { return FPressedImageName; }
    void SetPressedImageName(const QString& value) { FPressedImageName = value; }
    const QString& PressedMaskedImageName() const { return FPressedMaskedImageName; }
    void SetPressedMaskedImageName(const QString& value) { FPressedMaskedImageName = value; }

    void Assign(const TPersistent* source) override;
    void WriteData(TWriter& writer) const override;
    void ReadData(TReader& reader) override;
    std::vector<TBitmap32*> Pictures() override
    {
        return {&SelBitmap, &SelMaskedBitmap, &DeSelBitmap, &DeSelMaskedBitmap, &PressedBitmap, &PressedMaskedBitmap};
    }

private:
    QString FSelImageName;
    QString FSelMaskedImageName;
    QString FDeSelImageName;
    QString FDeSelMaskedImageName;
    QString FPressedImageName;
    QString FPressedMaskedImageName;
};

/** The TODAY indicator: which view of the TODAY list it shows (1 to 6). */
class TPageTODAYINDICATOR : public TPageMaskedPicture3Stages {
    DECLARE_WITEMCLASS()
public:
    int TodayIndicatorType() const { return FTodayIndicatorType; }
    /** Accepts 1 to 6; other values are ignored. */
    void SetTodayIndicatorType(int value);
    /** The text of the current type; empty for an unknown type. */
    QString GetTypeDescription() const;
    /** The text of a type; empty outside 1 to 6. */
    static QString TypeDescription(int type);

    void Assign(const TPersistent* source) override;
    void WriteData(TWriter& writer) const override;
    void ReadData(TReader& reader) override;

private:
    int FTodayIndicatorType = 1;
};

/** The model's rule for empty images, so that no empty image reaches the picture block: an
 *  empty image becomes 20 x 20 pixels of $00FFFFFF (transparent white), an empty mask opaque
 *  black of its image's size. */
void GiveImageDefault(TBitmap32& image);
void GiveMaskDefault(TBitmap32& mask, const TBitmap32& image);
/** The image's rule first, then its mask's. */
void GiveImageAndMaskDefaults(TBitmap32& image, TBitmap32& mask);
/** Every image the object holds, shown or not, by the rule above; nothing for kinds without
 *  images. */
void GivePictureDefaults(TPageObject& object);

/** Registers the ten kinds in their order; calling it again changes nothing. */
void RegisterPageObjectClasses();
