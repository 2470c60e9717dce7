/*
 * Tests the image editor's settings object: its defaults, the shared instance, resetting, and
 * reading and writing its values. Values can be stored in standalone .CIE files or in the
 * program's shared settings ini. LastFormsPosX and LastFormsPosY are globals read and written with
 * the other keys but kept apart by a reset. SetUp and TearDown therefore zero them and free the
 * IDE globals, which hold the shared ini. Bad values are gathered into one EConvertError after
 * every key has been read.
 */
#include "imageeditor/xImgModule.h"

#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"
#include "kernel/IDEFormRegistry.h"
#include "kernel/MBaseSuperMemINI.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"

#include "common/HostileFixtures.h"
#include "common/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct ImgSettingsTest : testing::Test {
    QTemporaryDir Folder;
    TImgDataModule Settings;

    // The dialog-position globals and the settings ini outlive a test, so they are reset on both
    // sides of it.
    void SetUp() override { ResetGlobals(); }
    void TearDown() override { ResetGlobals(); }
    static void ResetGlobals()
    {
        FreeIDEGlobals();
        LastFormsPosX = 0;
        LastFormsPosY = 0;
    }
    QString File(const QString& name) const { return Folder.filePath(name); }
    // A file that cannot be opened gives a marker text, so a byte comparison fails with readable
    // output instead of matching an empty file.
    static QByteArray ReadAll(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot open>");
    }
    // A changed value in every field, so that each key's read is seen.
    void ChangeEverything()
    {
        // Each value differs from its default: a negative position, a zero alpha, and a pivot flag
        // turned off.
        LastFormsPosX = 120;
        LastFormsPosY = -5;
        Settings.Width = 640;
        Settings.Height = 480;
        Settings.HandleSize = 7;
        Settings.PivotVisible = false;
        Settings.BackgroundColor = 0x80112233u;
        Settings.HandleFill = 0x00FFFFFFu;
        Settings.HandleFrame = 0xFF0000FFu;
        Settings.UnUsedFillColor = 0x01020304u;
        Settings.UnUsedRectColor = 0xFFABCDEFu;
    }
};

// Written out by hand: the maker section first, then the keys in their stored order, each
// section followed by a blank line, lines ended by CR LF.
const QByteArray kDefaultCieFile = "[Norvale]\r\n"
                                   "WhatIs= \"Image Editor Settings File\"\r\n"
                                   "\r\n"
                                   "[ImageEditor]\r\n"
                                   "LastFormsPosX=0\r\n"
                                   "LastFormsPosY=0\r\n"
                                   "Width=256\r\n"
                                   "Height=256\r\n"
                                   "HandleSize=3\r\n"
                                   "PivotVisible=1\r\n"
                                   "BackgroundColor=$FFFFFFFF\r\n"
                                   "HandleFill=$FFFFFFFF\r\n"
                                   "HandleFrame=$FF000000\r\n"
                                   "UnUsedFillColor=$7F3F3F3F\r\n"
                                   "UnUsedRectColor=$FF00FF00\r\n"
                                   "\r\n";

// The same layout as the defaults file, holding ChangeEverything's values. Colours are written as
// '$' and eight hex digits, the flag as 0 or 1, and a negative number with its sign.
const QByteArray kChangedCieFile = "[Norvale]\r\n"
                                   "WhatIs= \"Image Editor Settings File\"\r\n"
                                   "\r\n"
                                   "[ImageEditor]\r\n"
                                   "LastFormsPosX=120\r\n"
                                   "LastFormsPosY=-5\r\n"
                                   "Width=640\r\n"
                                   "Height=480\r\n"
                                   "HandleSize=7\r\n"
                                   "PivotVisible=0\r\n"
                                   "BackgroundColor=$80112233\r\n"
                                   "HandleFill=$00FFFFFF\r\n"
                                   "HandleFrame=$FF0000FF\r\n"
                                   "UnUsedFillColor=$01020304\r\n"
                                   "UnUsedRectColor=$FFABCDEF\r\n"
                                   "\r\n";

// The colour dialog opens in full with any colour allowed, and holds 16 custom colours all set to
// FFFFFFFF.
TEST_F(ImgSettingsTest, AFreshObjectHoldsTheDefaultsAndTheColourDialogIsSetUp)
{
    EXPECT_EQ(Settings.Width, 256);
    EXPECT_EQ(Settings.Height, 256);
    EXPECT_EQ(Settings.BackgroundColor, 0xFFFFFFFFu);
    EXPECT_EQ(Settings.HandleSize, 3);
    EXPECT_EQ(Settings.HandleFill, 0xFFFFFFFFu);
    EXPECT_EQ(Settings.HandleFrame, 0xFF000000u);
    EXPECT_TRUE(Settings.PivotVisible);
    EXPECT_EQ(Settings.UnUsedFillColor, 0x7F3F3F3Fu);
    EXPECT_EQ(Settings.UnUsedRectColor, 0xFF00FF00u);

    EXPECT_TRUE(Settings.ColorDialog1.FullOpen);
    EXPECT_TRUE(Settings.ColorDialog1.AnyColor);
    EXPECT_EQ(Settings.ColorDialog1.CustomColors, QStringList(16, u"FFFFFFFF"_s));
}

// GetImgDataModule returns the same object on every call. Reset puts the changed Width back to its
// default of 256.
TEST_F(ImgSettingsTest, TheSharedObjectIsMadeOnceWithTheDefaults)
{
    TImgDataModule& first = GetImgDataModule();
    EXPECT_EQ(&first, &GetImgDataModule());
    first.Width = 17;
    ResetImageEditorSettings(first);
    EXPECT_EQ(first.Width, 256);
}

// Reset restores the object's fields but not the dialog-position globals, so they keep 120 and -5.
TEST_F(ImgSettingsTest, ResettingLeavesTheRememberedDialogPosition)
{
    ChangeEverything();
    ResetImageEditorSettings(Settings);
    EXPECT_EQ(Settings.Width, 256);
    EXPECT_TRUE(Settings.PivotVisible);
    EXPECT_EQ(Settings.UnUsedRectColor, 0xFF00FF00u);
    EXPECT_EQ(LastFormsPosX, 120);
    EXPECT_EQ(LastFormsPosY, -5);
}

// Saving is compared byte for byte, so key order, line endings and the colour format must all
// match.
TEST_F(ImgSettingsTest, SettingsFilesOfDefaultAndChangedValues)
{
    SaveImageEditorSettingsFile(Settings, File(u"defaults.CIE"_s));
    EXPECT_EQ(ReadAll(File(u"defaults.CIE"_s)), kDefaultCieFile);

    ChangeEverything();
    SaveImageEditorSettingsFile(Settings, File(u"changed.CIE"_s));
    EXPECT_EQ(ReadAll(File(u"changed.CIE"_s)), kChangedCieFile);
}

// The file is written by hand and not saved by the code, so the read is checked on its own.
TEST_F(ImgSettingsTest, ReadingAWrittenFileGivesBackEveryValue)
{
    WriteFile(File(u"changed.CIE"_s), kChangedCieFile);
    LoadImageEditorSettingsFile(Settings, File(u"changed.CIE"_s));
    EXPECT_EQ(LastFormsPosX, 120);
    EXPECT_EQ(LastFormsPosY, -5);
    EXPECT_EQ(Settings.Width, 640);
    EXPECT_EQ(Settings.Height, 480);
    EXPECT_EQ(Settings.HandleSize, 7);
    EXPECT_FALSE(Settings.PivotVisible);
    EXPECT_EQ(Settings.BackgroundColor, 0x80112233u);
    EXPECT_EQ(Settings.HandleFill, 0x00FFFFFFu);
    EXPECT_EQ(Settings.HandleFrame, 0xFF0000FFu);
    EXPECT_EQ(Settings.UnUsedFillColor, 0x01020304u);
    EXPECT_EQ(Settings.UnUsedRectColor, 0xFFABCDEFu);
}

// Saving into the shared ini leaves the General section alone. It also keeps the existing Stale
// key in ImageEditor, which stays first, and adds the editor's keys after it in stored order.
TEST_F(ImgSettingsTest, TheSectionGoesIntoTheSettingsIniBesideItsOtherSections)
{
    TSuperMemINI* ini = GetSettingsIni();
    ini->WriteString(u"General"_s, u"LastProjectFile"_s, u"a.Qvx"_s);
    ini->WriteString(u"ImageEditor"_s, u"Stale"_s, u"kept"_s);
    ChangeEverything();
    SaveImageEditorSettingsToIni(Settings);
    EXPECT_EQ(ini->ReadSections(), (QStringList{u"General"_s, u"ImageEditor"_s}));
    EXPECT_EQ(ini->ReadSectionValues(u"ImageEditor"_s),
              (QStringList{u"Stale=kept"_s, u"LastFormsPosX=120"_s, u"LastFormsPosY=-5"_s, u"Width=640"_s,
                           u"Height=480"_s, u"HandleSize=7"_s, u"PivotVisible=0"_s, u"BackgroundColor=$80112233"_s,
                           u"HandleFill=$00FFFFFF"_s, u"HandleFrame=$FF0000FF"_s, u"UnUsedFillColor=$01020304"_s,
                           u"UnUsedRectColor=$FFABCDEF"_s}));

    TImgDataModule fresh;
    // LastFormsPosX is zeroed first so that reading 120 back proves the key was loaded from the
    // ini.
    LastFormsPosX = 0;
    LoadImageEditorSettingsFromIni(fresh);
    EXPECT_EQ(fresh.Width, 640);
    EXPECT_EQ(fresh.UnUsedRectColor, 0xFFABCDEFu);
    EXPECT_EQ(LastFormsPosX, 120);
}

// The section name matches whatever its case, and a file with no maker section is still read. Only
// Width changes; every field the file lacks keeps its changed value.
TEST_F(ImgSettingsTest, AFileLackingKeysChangesOnlyTheKeysItHolds)
{
    ChangeEverything();
    // No maker section at all, and the section named in another case.
    WriteFile(File(u"width.CIE"_s), "[imageeditor]\r\nWidth=1000\r\n");
    LoadImageEditorSettingsFile(Settings, File(u"width.CIE"_s));
    EXPECT_EQ(Settings.Width, 1000);
    EXPECT_EQ(Settings.Height, 480);
    EXPECT_EQ(Settings.HandleSize, 7);
    EXPECT_FALSE(Settings.PivotVisible);
    EXPECT_EQ(Settings.BackgroundColor, 0x80112233u);
    EXPECT_EQ(LastFormsPosX, 120);
    EXPECT_EQ(LastFormsPosY, -5);
}

TEST_F(ImgSettingsTest, AFileWithFortyThousandSectionsBeforeItsOwnIsRead)
{
    LoadImageEditorSettingsFile(Settings, HostileFixtures::Folder("cie_settings") + u"/ini_many_sections.CIE"_s);
    EXPECT_EQ(Settings.Width, 301);
}

// Neither another program's settings file nor a missing file changes a field, and loading a
// missing file does not create it. A null ini is a no-op for both loading and saving.
TEST_F(ImgSettingsTest, AFileOfAnotherKindOrNoneChangesNothing)
{
    ChangeEverything();
    WriteFile(File(u"inspector.COI"_s), "[Norvale]\r\nWhatIs= \"Object Inspector Settings File\"\r\n"
                                    "[ObjectInspector]\r\nBackgroundColor=$FF00000F\r\nGridVisible=1\r\n");
    LoadImageEditorSettingsFile(Settings, File(u"inspector.COI"_s));
    LoadImageEditorSettingsFile(Settings, File(u"missing.CIE"_s));
    LoadImageEditorSettings(Settings, nullptr);
    SaveImageEditorSettings(Settings, nullptr);
    EXPECT_EQ(Settings.BackgroundColor, 0x80112233u);
    EXPECT_EQ(Settings.Width, 640);
    EXPECT_FALSE(QFile::exists(File(u"missing.CIE"_s)));
}

// The load throws only after reading every key, with one message line per bad value in file order.
// Absent keys such as LastFormsPosY and UnUsedRectColor are not reported.
TEST_F(ImgSettingsTest, ABadValueKeepsItsFieldAndIsReportedWhileTheOtherKeysAreRead)
{
    ChangeEverything();
    WriteFile(File(u"damaged.CIE"_s), "[ImageEditor]\r\n"
                                  "LastFormsPosX=abc\r\n"
                                  "Width=800\r\n"
                                  "Height=0\r\n"
                                  "HandleSize=41\r\n"
                                  "PivotVisible=yes\r\n"
                                  "BackgroundColor=clNoSuchColour\r\n"
                                  "HandleFill=clRed\r\n"
                                  "HandleFrame=\r\n"
                                  "UnUsedFillColor=255\r\n");
    try {
        LoadImageEditorSettingsFile(Settings, File(u"damaged.CIE"_s));
        FAIL() << "the bad values are not reported";
    } catch (const EConvertError& error) {
        // Height is limited to 1..10000 and HandleSize to 1..40. The empty HandleFrame value is
        // reported like any other non-number.
        EXPECT_EQ(error.Message(), u"'abc' is not a valid integer value\n"
                                   "'0' is not a valid value for Height (1..10000)\n"
                                   "'41' is not a valid value for HandleSize (1..40)\n"
                                   "'yes' is not a valid integer value\n"
                                   "'clNoSuchColour' is not a valid integer value\n"
                                   "'' is not a valid integer value"_s);
    }
    // Got and Want are int64_t so that unsigned colours, ints and the bool flag compare in one
    // table.
    struct Expect {
        const char* Field;
        int64_t Got;
        int64_t Want;
    };
    const Expect table[] = {
        {"LastFormsPosX kept", LastFormsPosX, 120},
        {"LastFormsPosY absent", LastFormsPosY, -5},
        {"Width read", Settings.Width, 800},
        {"Height kept", Settings.Height, 480},
        {"HandleSize kept", Settings.HandleSize, 7},
        {"PivotVisible kept", Settings.PivotVisible, false},
        {"BackgroundColor kept", Settings.BackgroundColor, 0x80112233u},
        {"HandleFill read from its name", Settings.HandleFill, 0x000000FFu},
        {"HandleFrame kept", Settings.HandleFrame, 0xFF0000FFu},
        {"UnUsedFillColor read as a number", Settings.UnUsedFillColor, 255},
        {"UnUsedRectColor absent", Settings.UnUsedRectColor, 0xFFABCDEFu},
    };
    for (const Expect& e : table)
        EXPECT_EQ(e.Got, e.Want) << e.Field;
}

TEST_F(ImgSettingsTest, DamagedIniTextGivesOnlyItsValidKeys)
{
    ChangeEverything();
    // The NUL at the start is part of the data. "[ImageEditor" has no closing bracket, so the
    // Width under it is outside any section.
    const char raw[] = "\x00\xFF\xFE garbage without a section\r\n"
                       "[ImageEditor\r\n"
                       "Width=300\r\n"
                       "[ImageEditor]\r\n"
                       "a line without an equals sign\r\n"
                       "=no key\r\n"
                       "Height=320\r\n"
                       "PivotVisible=1\r\n"
                       "HandleSize=\x80\x81\r\n";
    // sizeof includes the trailing NUL, so the bytes include it and the leading NUL; a C-string
    // constructor would stop at the first one.
    const QByteArray bytes(raw, sizeof raw); // the NUL bytes included
    // The non-ASCII HandleSize value is the bad value that makes the load throw. Height and
    // PivotVisible, under the good header, are still read.
    EXPECT_THROW(LoadImageEditorSettingsBytes(Settings, bytes), EConvertError);
    EXPECT_EQ(Settings.Width, 640) << "a key under a broken section header is not the section's";
    EXPECT_EQ(Settings.Height, 320);
    EXPECT_TRUE(Settings.PivotVisible);
    EXPECT_EQ(Settings.HandleSize, 7);
}

TEST_F(ImgSettingsTest, APivotOfZeroTurnsTheOptionOff)
{
    const struct {
        const char* Text;
        bool Want;
    } cases[] = {{"0", false}, {"1", true}, {"-1", true}, {"$10", true}};
    for (const auto& c : cases) {
        TSuperMemINI ini;
        ini.WriteString(u"ImageEditor"_s, u"PivotVisible"_s, QLatin1String(c.Text));
        // The field is set to the opposite of the wanted value first, so each case proves it was
        // overwritten.
        Settings.PivotVisible = !c.Want;
        LoadImageEditorSettings(Settings, &ini);
        EXPECT_EQ(Settings.PivotVisible, c.Want) << c.Text;
    }
}

TEST_F(ImgSettingsTest, TheColourDialogAsksThroughTheDialogService)
{
    // The guard routes dialogs to a script. A queued colour answers the pick, and std::nullopt
    // acts as a cancel: Execute returns false and Color keeps blue.
    TScriptedDialogsGuard dialogs;
    Settings.ColorDialog1.Color = clRed;
    dialogs->QueueColor(clBlue);
    EXPECT_TRUE(Settings.ColorDialog1.Execute());
    EXPECT_EQ(Settings.ColorDialog1.Color, clBlue);
    dialogs->QueueColor(std::nullopt);
    EXPECT_FALSE(Settings.ColorDialog1.Execute());
    EXPECT_EQ(Settings.ColorDialog1.Color, clBlue);
    ASSERT_EQ(dialogs->Calls().size(), 2u);
    EXPECT_EQ(dialogs->Calls()[0].Kind, u"PickColor"_s);
}

} // namespace
