/*
 * Keeps the image editor's settings in one lazily made module and moves them to and from the INI
 * section "ImageEditor": in the program's settings INI, in a settings file, or in raw bytes. Two
 * tables drive both directions. The integer keys carry their allowed ranges, and the first two
 * reach the imaging library's dialog position globals; the colour keys are member pointers, and
 * PivotVisible is handled on its own. Loading uses a reader that skips absent keys, keeps good
 * values and throws one EConvertError listing every bad value once the whole section has been
 * read. While the module lives, each stored dialog position is written to the settings INI at
 * once.
 */
#include "imageeditor/xImgModule.h"

#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"
#include "kernel/IDEFormRegistry.h"
#include "kernel/MBaseSuperMemINI.h"
#include "platform/core/Convert.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Win1252.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

using namespace Qt::StringLiterals;

const QString ImageEditorSection = u"ImageEditor"_s;
const QString ImageEditorSettingsWhatIs = u" \"Image Editor Settings File\""_s;
const QString ImageEditorSettingsFilter = u"Image Editor Settings File (*.CIE)|*.CIE"_s;
const QString ImageEditorSettingsExt = u"CIE"_s;

namespace {

using S = TImgDataModule;

// Field answers a reference into the settings or to a global, so one entry serves both saving and
// loading. Min and Max bound only what loading accepts.
struct TIntegerKey {
    const char* Key;
    int& (*Field)(S&);
    int Min;
    int Max;
};
// Stored order; the dialog position belongs to the imaging library and takes any value, since
// the dialogs test it against the screen when they open.
const TIntegerKey kIntegerKeys[] = {
    {"LastFormsPosX", [](S&) -> int& { return LastFormsPosX; }, INT32_MIN, INT32_MAX},
    {"LastFormsPosY", [](S&) -> int& { return LastFormsPosY; }, INT32_MIN, INT32_MAX},
    {"Width", [](S& s) -> int& { return s.Width; }, MinImageSide, MaxImageSide},
    {"Height", [](S& s) -> int& { return s.Height; }, MinImageSide, MaxImageSide},
    {"HandleSize", [](S& s) -> int& { return s.HandleSize; }, MinHandleSize, MaxHandleSize},
};
// The dialog position's keys lead the table.
constexpr size_t kDialogPositionKeys = 2;
const char* const kPivotVisible = "PivotVisible";

// A member pointer is enough here, since every colour lives in the settings object.
struct TColorKey {
    const char* Key;
    TColor32 S::*Field;
};
const TColorKey kColorKeys[] = {
    {"BackgroundColor", &S::BackgroundColor},
    {"HandleFill", &S::HandleFill},
    {"HandleFrame", &S::HandleFrame},
    {"UnUsedFillColor", &S::UnUsedFillColor},
    {"UnUsedRectColor", &S::UnUsedRectColor},
};

int Value(const TIntegerKey& key, const S& settings)
{
    // The accessor only hands out the field; nothing is written through it here.
    return key.Field(const_cast<S&>(settings));
}

QString InvalidIntegerText(const QString& text)
{
    return u"'%1' is not a valid integer value"_s.arg(text);
}

// Reads one section key by key. A bad value is noted and skipped, so one damaged line of a
// file cannot cost the user the keys after it.
class TSectionReader {
public:
    explicit TSectionReader(TSuperMemINI& ini) : FIni(ini) {}

    // A missing key answers nullopt, so the caller leaves its field as it was; ValueExists tells
    // this apart from a key that is present.
    std::optional<QString> Text(const char* key) const
    {
        const QString ident = QLatin1String(key);
        if (!FIni.ValueExists(ImageEditorSection, ident))
            return std::nullopt;
        return FIni.ReadString(ImageEditorSection, ident, QString());
    }

    void ReadInteger(const char* key, int& field, int min, int max)
    {
        const std::optional<QString> text = Text(key);
        if (!text)
            return;
        // A text that is not an integer notes a parse error, and a number outside min..max notes
        // the range. In both cases the field keeps its old value.
        const std::optional<int32_t> value = TryStrToInt(*text);
        if (!value)
            FErrors << InvalidIntegerText(*text);
        else if (*value < min || *value > max)
            FErrors << u"'%1' is not a valid value for %2 (%3..%4)"_s.arg(*text, QLatin1String(key)).arg(min).arg(max);
        else
            field = *value;
    }

    void ReadBool(const char* key, bool& field)
    {
        const std::optional<QString> text = Text(key);
        if (!text)
            return;
        // Any integer is accepted: 0 is false, and 2 or -1 are true. A text such as "yes" is noted
        // as an error.
        if (const std::optional<int32_t> value = TryStrToInt(*text))
            field = *value != 0;
        else
            FErrors << InvalidIntegerText(*text);
    }

    void ReadColor(const char* key, TColor32& field)
    {
        const std::optional<QString> text = Text(key);
        if (!text)
            return;
        // Only EConvertError is caught. Any other exception leaves at once, and the keys after
        // this one go unread.
        try {
            field = TColor32(IniStringToColor(*text));
        } catch (const EConvertError& error) {
            FErrors << error.Message();
        }
    }

    // Called last, so that every key is tried first; the messages are joined one per line.
    void RaiseErrors() const
    {
        if (!FErrors.isEmpty())
            throw EConvertError(FErrors.join(u'\n'));
    }

private:
    TSuperMemINI& FIni;
    QStringList FErrors;
};

std::unique_ptr<TImgDataModule>& TheModule()
{
    static std::unique_ptr<TImgDataModule> module;
    return module;
}

// Clears the hook before the module goes, so no dialog position is stored for a module that no
// longer exists.
void FreeImgDataModule()
{
    OnDialogPositionStored = nullptr;
    TheModule().reset();
}

// The section is read again at every opening of the editor and of the settings page: the
// position where the last dialog was closed goes into it at once, or a reopened editor would
// put the dialogs back where the settings file had them.
void KeepDialogPositionInIni()
{
    // Only the two dialog position keys are written; the other keys in the INI keep what was last
    // saved.
    TSuperMemINI* ini = GetSettingsIni();
    if (!ini || !TheModule())
        return;
    for (const TIntegerKey& key : std::span(kIntegerKeys).first(kDialogPositionKeys))
        ini->WriteInteger(ImageEditorSection, QLatin1String(key.Key), Value(key, *TheModule()));
}

} // namespace

bool TImgColorDialog::Execute()
{
    // Color changes only when PickColor answers a value, and the result tells whether it did.
    const std::optional<TColor> chosen = PickColor(Color);
    if (chosen)
        Color = *chosen;
    return chosen.has_value();
}

TImgDataModule::TImgDataModule()
{
    ResetImageEditorSettings(*this);
}

TImgDataModule& GetImgDataModule()
{
    // The first call makes the module, whose constructor sets the defaults, and hooks the dialog
    // position store. Later calls return the same module.
    if (!TheModule()) {
        TheModule() = std::make_unique<TImgDataModule>();
        OnDialogPositionStored = KeepDialogPositionInIni;
        // Owned by the application: freed as it ends, never before.
        if (QCoreApplication::instance())
            qAddPostRoutine(FreeImgDataModule);
    }
    return *TheModule();
}

void ResetImageEditorSettings(TImgDataModule& Settings)
{
    Settings.Width = 256;
    Settings.Height = 256;
    Settings.BackgroundColor = 0xFFFFFFFFu;
    Settings.HandleSize = 3;
    Settings.HandleFill = 0xFFFFFFFFu;
    Settings.HandleFrame = 0xFF000000u;
    Settings.PivotVisible = true;
    Settings.UnUsedFillColor = 0x7F3F3F3Fu;
    Settings.UnUsedRectColor = 0xFF00FF00u;
}

void SaveImageEditorSettings(const TImgDataModule& Settings, TSuperMemINI* Ini)
{
    if (!Ini)
        return;
    for (const TIntegerKey& key : kIntegerKeys)
        Ini->WriteInteger(ImageEditorSection, QLatin1String(key.Key), Value(key, Settings));
    Ini->WriteBool(ImageEditorSection, QLatin1String(kPivotVisible), Settings.PivotVisible);
    for (const TColorKey& key : kColorKeys)
        Ini->WriteColor(ImageEditorSection, QLatin1String(key.Key), TColor(Settings.*key.Field));
}

// A null Ini leaves Settings unchanged. Otherwise each valid key replaces its field before the
// errors of the others are thrown, so a throw still leaves the good keys applied.
void LoadImageEditorSettings(TImgDataModule& Settings, TSuperMemINI* Ini)
{
    if (!Ini)
        return;
    TSectionReader reader(*Ini);
    for (const TIntegerKey& key : kIntegerKeys)
        reader.ReadInteger(key.Key, key.Field(Settings), key.Min, key.Max);
    reader.ReadBool(kPivotVisible, Settings.PivotVisible);
    for (const TColorKey& key : kColorKeys)
        reader.ReadColor(key.Key, Settings.*key.Field);
    reader.RaiseErrors();
}

void SaveImageEditorSettingsFile(const TImgDataModule& Settings, const QString& FileName)
{
    TSuperMemINI ini;
    // Marks the file's kind in a section of its own, ahead of the settings.
    ini.WriteString(u"Norvale"_s, u"WhatIs"_s, ImageEditorSettingsWhatIs);
    SaveImageEditorSettings(Settings, &ini);
    ini.SaveToFile(FileName);
}

void LoadImageEditorSettingsFile(TImgDataModule& Settings, const QString& FileName)
{
    // A missing path or a directory loads nothing and throws nothing.
    if (!QFileInfo(FileName).isFile())
        return;
    TSuperMemINI ini;
    ini.LoadFromFile(FileName);
    LoadImageEditorSettings(Settings, &ini);
}

void LoadImageEditorSettingsBytes(TImgDataModule& Settings, const QByteArray& Bytes)
{
    TSuperMemINI ini;
    // The bytes are decoded by FromAnsi before they are parsed as INI text.
    ini.SetText(FromAnsi(Bytes));
    LoadImageEditorSettings(Settings, &ini);
}

void SaveImageEditorSettingsToIni(const TImgDataModule& Settings)
{
    // When GetSettingsIni answers nullptr, nothing is written, since SaveImageEditorSettings
    // returns at once.
    SaveImageEditorSettings(Settings, GetSettingsIni());
}

void LoadImageEditorSettingsFromIni(TImgDataModule& Settings)
{
    LoadImageEditorSettings(Settings, GetSettingsIni());
}
