/*
 * Checks the image editor's settings page, shown as a plain 360 x 330 widget. ShowSettings reads
 * the ImageEditor section of the settings INI key by key into the controls, keeping the settings
 * object's value for any missing key. StoreSettings copies the controls into the settings object,
 * the global colours and the INI in one step. The Load and Save buttons ask for a file name
 * through the scripted dialogs, which record each call. A loaded file changes the page and the
 * settings object but not the INI, and Save stores the page before it writes the file.
 */
#include "imageeditor/XImgFrameEditorSettings.h"

#include "imageeditor/support/ImgEditorTestSupport.h"
#include "common/Grabs.h"
#include "common/TestFiles.h"
#include "imageeditor/xImgModule.h"
#include "imaging/colour/XGR32_G32ColorPickerPanel.h"
#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"
#include "imaging/files/XGR32_Procedures.h"
#include "kernel/FCommonProgramVars.h"
#include "kernel/IDEFormRegistry.h"
#include "kernel/MBaseSuperMemINI.h"
#include "platform/core/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct SettingsPageTest : testing::Test {
    TFreshEditorRun Run{true};
    // Records each dialog call and answers with the file names that a test queues.
    TScriptedDialogsGuard Dialogs;
    TImageEditorSet Page;
    // A reference to the one settings object, the same one the page falls back on and stores into.
    TImgDataModule& Settings = GetImgDataModule();

    void SetUp() override
    {
        Page.resize(360, 330);
        // The page is shown and exposed so that mouse clicks reach real, visible controls.
        Page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Page));
    }
    static TSuperMemINI& Ini() { return *GetSettingsIni(); }
    static void TypeInto(QSpinBox& spin, int value)
    {
        spin.selectAll();
        QTest::keyClicks(&spin, QString::number(value));
        // Tab moves the focus off the box after the digits, ending the edit as a user would;
        // nothing reaches the settings until StoreSettings.
        QTest::keyClick(&spin, Qt::Key_Tab);
    }
    QStringList Labels() const
    {
        // Texts of every label on the page, for a presence check that ignores where each label
        // sits.
        QStringList texts;
        for (const QLabel* label : Page.findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }
};

TEST_F(SettingsPageTest, ThePageCarriesItsTextsRangesAndHints)
{
    for (const QString& text : {u"Background Width:"_s, u"Background Height:"_s, u"Handle Size"_s,
                                u"Background Color"_s, u"Handle Fill Color"_s, u"Handle Frame Color"_s,
                                u"Unused Space Color"_s, u"Mark Image Area  Color"_s, u"pixels"_s})
        EXPECT_TRUE(Labels().contains(text)) << text.toStdString();
    EXPECT_EQ(Page.cPivotVisible->text(), u"Pivot always Visible"_s);
    EXPECT_EQ(Page.ToolButtonLoad->toolTip(), u"Load Image Editor Settitng from File"_s);
    EXPECT_EQ(Page.ToolButtonSave->toolTip(), u"Save Image Editor Settings to File"_s);
    EXPECT_EQ(Page.ToolButtonDefault->toolTip(), u"Set Default values to Image Editor settings"_s);
    const struct {
        QSpinBox* Spin;
        int Min, Max;
    } ranges[] = {{Page.SpinEdit1, 1, 10000}, {Page.SpinEdit2, 1, 10000}, {Page.SpinEdit3, 1, 40}};
    for (const auto& r : ranges) {
        EXPECT_EQ(r.Spin->minimum(), r.Min) << r.Spin->objectName().toStdString();
        EXPECT_EQ(r.Spin->maximum(), r.Max) << r.Spin->objectName().toStdString();
    }
    for (TG32ColorPickerPanelControl* swatch : {Page.IEBackgroundColor, Page.IEHandleFill, Page.IEHandleFrame,
                                                Page.IEUnUsedFillColor, Page.IEUnUsedRectColor})
        EXPECT_EQ(swatch->toolTip(), u"Click to set Color"_s);
    for (TFileDialogOptions* dialog : {&Page.OpenDialog1, &Page.SaveDialog1}) {
        EXPECT_EQ(dialog->DefaultExt, u"CIE"_s);
        EXPECT_EQ(dialog->Filter, u"Image Editor Settings File (*.CIE)|*.CIE"_s);
    }
    EXPECT_TRUE(Page.SaveDialog1.OverwritePrompt);
}

TEST_F(SettingsPageTest, ShowingRereadsTheStoredSectionKeyByKey)
{
    // Height is set only on the object and Width only in the INI, so the show proves both sources:
    // the INI's 640 wins where a key exists, and the object's 99 stands where none does.
    Settings.Height = 99;
    Ini().WriteInteger(u"ImageEditor"_s, u"Width"_s, 640);
    Ini().WriteColor(u"ImageEditor"_s, u"HandleFill"_s, TColor(0x80102030u));
    Ini().WriteBool(u"ImageEditor"_s, u"PivotVisible"_s, false);
    Page.ShowSettings();
    EXPECT_EQ(Page.SpinEdit1->value(), 640);
    EXPECT_EQ(Page.SpinEdit2->value(), 99) << "a key the section lacks keeps the object's value";
    // Keys that neither the section nor the test set show the values this run starts with: handle
    // size 3, a white background and a black handle frame.
    EXPECT_EQ(Page.SpinEdit3->value(), 3);
    EXPECT_EQ(Page.IEHandleFill->Swatch().SelectedColor(), 0x80102030u);
    EXPECT_EQ(Page.IEBackgroundColor->Swatch().SelectedColor(), 0xFFFFFFFFu);
    EXPECT_EQ(Page.IEHandleFrame->Swatch().SelectedColor(), 0xFF000000u);
    EXPECT_EQ(Page.IEUnUsedFillColor->Swatch().SelectedColor(), 0x7F3F3F3Fu);
    EXPECT_EQ(Page.IEUnUsedRectColor->Swatch().SelectedColor(), 0xFF00FF00u);
    EXPECT_FALSE(Page.cPivotVisible->isChecked());
}

TEST_F(SettingsPageTest, AConfirmedChangeReachesTheSettingsTheColoursAndTheIniAtOnce)
{
    Page.ShowSettings();
    TypeInto(*Page.SpinEdit1, 800);
    TypeInto(*Page.SpinEdit3, 12);
    Page.IEBackgroundColor->Swatch().ColorChangedInPicker(0x40FF8000u);
    Page.IEUnUsedFillColor->Swatch().ColorChangedInPicker(0x11223344u);
    Page.IEUnUsedRectColor->Swatch().ColorChangedInPicker(0xFF0000FFu);
    QTest::mouseClick(Page.cPivotVisible, Qt::LeftButton);
    EXPECT_EQ(Settings.Width, 256) << "nothing changes before the page is stored";

    // One call carries the page everywhere; the INI keeps the width as text and each colour as a
    // dollar sign and eight hex digits, so 0x40FF8000 becomes $40FF8000.
    Page.StoreSettings();
    EXPECT_EQ(Settings.Width, 800);
    EXPECT_EQ(Settings.HandleSize, 12);
    EXPECT_EQ(Settings.BackgroundColor, 0x40FF8000u);
    EXPECT_FALSE(Settings.PivotVisible);
    EXPECT_EQ(BackgroundColorGlobal, 0x40FF8000u);
    EXPECT_EQ(UnUsedFillColorGlobal, 0x11223344u);
    EXPECT_EQ(UnUsedRectColorGlobal, 0xFF0000FFu);
    EXPECT_EQ(Ini().ReadString(u"ImageEditor"_s, u"Width"_s, {}), u"800"_s);
    EXPECT_EQ(Ini().ReadString(u"ImageEditor"_s, u"BackgroundColor"_s, {}), u"$40FF8000"_s);

    // The re-read at the next opening of the page or the editor cannot lose it.
    ResetImageEditorSettings(Settings);
    // The object was reset first, so the page can show 800 again only by reading it back from the
    // INI.
    Page.ShowSettings();
    EXPECT_EQ(Page.SpinEdit1->value(), 800);
    EXPECT_EQ(Page.SpinEdit3->value(), 12);
    EXPECT_EQ(Page.IEBackgroundColor->Swatch().SelectedColor(), 0x40FF8000u);
    EXPECT_FALSE(Page.cPivotVisible->isChecked());
}

TEST_F(SettingsPageTest, LoadingAFileWithOnlyAWidthChangesOnlyTheWidth)
{
    WriteFile(Run.File(u"wide.CIE"_s), "[ImageEditor]\r\nWidth=640\r\n");
    Page.ShowSettings();
    // Queues the name that the open question raised by the click below will return.
    Dialogs->QueueFileName(Run.File(u"wide.CIE"_s));
    QTest::mouseClick(Page.ToolButtonLoad, Qt::LeftButton);
    // There is only one dialog call, the open question, which starts in DirForLibraries with the
    // CIE filter; a good file raises no message.
    ASSERT_EQ(Dialogs->Calls().size(), 1u);
    const TScriptedDialogs::Call& call = Dialogs->Calls()[0];
    EXPECT_EQ(call.Kind, u"OpenFileName"_s);
    EXPECT_EQ(call.Options.InitialDir, ProgramSettings()->DirForLibraries);
    EXPECT_EQ(call.Options.Filter, u"Image Editor Settings File (*.CIE)|*.CIE"_s);
    EXPECT_EQ(Page.SpinEdit1->value(), 640);
    // Keys the file lacks stay as they were: height 256, a white background and an unchanged
    // global for the unused-area frame colour.
    EXPECT_EQ(Page.SpinEdit2->value(), 256);
    EXPECT_EQ(Page.IEBackgroundColor->Swatch().SelectedColor(), 0xFFFFFFFFu);
    EXPECT_EQ(Settings.Width, 640) << "the file changes the settings object at once";
    EXPECT_FALSE(Ini().ValueExists(u"ImageEditor"_s, u"Width"_s)) << "but not the settings INI";
    EXPECT_EQ(UnUsedRectColorGlobal, 0xFF00FF00u);
}

TEST_F(SettingsPageTest, ADamagedFileIsReportedAndItsGoodKeysAreShown)
{
    WriteFile(Run.File(u"damaged.CIE"_s), "[ImageEditor]\r\nWidth=512\r\nHeight=tall\r\nHandleFill=clNoSuch\r\n");
    Dialogs->QueueFileName(Run.File(u"damaged.CIE"_s));
    QTest::mouseClick(Page.ToolButtonLoad, Qt::LeftButton);
    // There are two calls: the file name, then one error message that puts each bad key's
    // complaint on its own line.
    ASSERT_EQ(Dialogs->Calls().size(), 2u);
    EXPECT_EQ(Dialogs->Calls()[1].Kind, u"MessageDlg"_s);
    EXPECT_EQ(Dialogs->Calls()[1].Type, TMsgDlgType::mtError);
    EXPECT_EQ(Dialogs->Calls()[1].Text,
              u"'tall' is not a valid integer value\n'clNoSuch' is not a valid integer value"_s);
    // The good Width key still applies, and the bad keys leave the height at 256 and the handle
    // fill white.
    EXPECT_EQ(Page.SpinEdit1->value(), 512);
    EXPECT_EQ(Page.SpinEdit2->value(), 256);
    EXPECT_EQ(Page.IEHandleFill->Swatch().SelectedColor(), 0xFFFFFFFFu);
}

TEST_F(SettingsPageTest, SavingStoresThePageThenWritesTheFile)
{
    Page.ShowSettings();
    TypeInto(*Page.SpinEdit2, 128);
    Page.IEHandleFrame->Swatch().ColorChangedInPicker(0xFF336699u);
    // The stored form position goes into the file too, inside the same section as the page's keys.
    LastFormsPosX = 40;
    LastFormsPosY = 60;
    Dialogs->QueueFileName(Run.File(u"saved.CIE"_s));
    QTest::mouseClick(Page.ToolButtonSave, Qt::LeftButton);
    ASSERT_EQ(Dialogs->Calls().size(), 1u);
    EXPECT_EQ(Dialogs->Calls()[0].Kind, u"SaveFileName"_s);
    EXPECT_TRUE(Dialogs->Calls()[0].Options.OverwritePrompt);
    EXPECT_EQ(Dialogs->Calls()[0].Options.InitialDir, ProgramSettings()->DirForLibraries);

    QFile file(Run.File(u"saved.CIE"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is compared byte for byte: a header section with the WhatIs line, then every
    // ImageEditor key with CRLF endings, the bool as 1, the colours in dollar hex and a blank line
    // after each section.
    EXPECT_EQ(file.readAll(), QByteArray("[Norvale]\r\n"
                                         "WhatIs= \"Image Editor Settings File\"\r\n"
                                         "\r\n"
                                         "[ImageEditor]\r\n"
                                         "LastFormsPosX=40\r\n"
                                         "LastFormsPosY=60\r\n"
                                         "Width=256\r\n"
                                         "Height=128\r\n"
                                         "HandleSize=3\r\n"
                                         "PivotVisible=1\r\n"
                                         "BackgroundColor=$FFFFFFFF\r\n"
                                         "HandleFill=$FFFFFFFF\r\n"
                                         "HandleFrame=$FF336699\r\n"
                                         "UnUsedFillColor=$7F3F3F3F\r\n"
                                         "UnUsedRectColor=$FF00FF00\r\n"
                                         "\r\n"));
    // The typed height reached the INI as well, showing that Save ran StoreSettings before
    // writing.
    EXPECT_EQ(Ini().ReadString(u"ImageEditor"_s, u"Height"_s, {}), u"128"_s);
    EXPECT_EQ(Page.SpinEdit2->value(), 128);
}

TEST_F(SettingsPageTest, WithoutProgramSettingsLoadAndSaveAskNothing)
{
    SetProgramSettings(nullptr);
    // Without program settings, neither button asks for a file.
    QTest::mouseClick(Page.ToolButtonLoad, Qt::LeftButton);
    QTest::mouseClick(Page.ToolButtonSave, Qt::LeftButton);
    EXPECT_TRUE(Dialogs->Calls().empty());
}

TEST_F(SettingsPageTest, DefaultsShowAtOnceAndACancelLeavesTheIni)
{
    Ini().WriteInteger(u"ImageEditor"_s, u"Width"_s, 1000);
    Ini().WriteColor(u"ImageEditor"_s, u"UnUsedFillColor"_s, TColor(0x00000000));
    Page.ShowSettings();
    ASSERT_EQ(Page.SpinEdit1->value(), 1000);
    // Defaults reach the controls, the object and the unused-fill global at once, giving 256 and
    // 0x7F3F3F3F.
    QTest::mouseClick(Page.ToolButtonDefault, Qt::LeftButton);
    EXPECT_EQ(Page.SpinEdit1->value(), 256);
    EXPECT_EQ(Page.IEUnUsedFillColor->Swatch().SelectedColor(), 0x7F3F3F3Fu);
    EXPECT_EQ(Settings.Width, 256);
    // The dialog cancelled: nothing is stored.
    EXPECT_EQ(Ini().ReadString(u"ImageEditor"_s, u"Width"_s, {}), u"1000"_s);
    EXPECT_EQ(UnUsedFillColorGlobal, 0x7F3F3F3Fu);
}

TEST_F(SettingsPageTest, GrabOfThePage)
{
    Page.ShowSettings();
    Page.IEUnUsedFillColor->Swatch().SetSelectedColor(0x7F3F3F3Fu);
    // Processing the pending events lets repaints and layout settle before the grab.
    QApplication::processEvents();
    const QImage shot = Page.grab().toImage();
    SaveGrab(Page, "imgsettings-page.png");
    // Every control lies inside the page.
    for (QWidget* child : Page.findChildren<QWidget*>())
        if (child->isVisible() && child->parentWidget() == &Page) {
            // Each visible direct child must lie wholly inside the page's rectangle.
            EXPECT_TRUE(Page.rect().contains(child->geometry())) << child->objectName().toStdString();
        }
    EXPECT_FALSE(shot.isNull());
}

} // namespace
