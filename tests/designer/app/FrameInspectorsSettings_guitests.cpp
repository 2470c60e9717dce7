// The settings dialog's object inspectors page on its own: its texts, the swatches and boxes
// against the settings object and the sample inspector, and the *.COI files.

#include "designer/app/FrameInspectorsSettings.h"

#include "common/QtPrinters.h"
#include "designer/support/DesignerTestSupport.h"
#include "imaging/colour/Shapes.h"
#include "kernel/FCommonProgramVars.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/PropertyInspector.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace DesignerTest;


namespace {

using I = TELPropertyInspector;

// What each swatch drives in the inspector, written out here apart from the page's table.
TColor (I::*const kShownColor[InspectorColorCount])() const = {
    &I::Color, &I::FontColor, &I::ValuesColor, &I::ComponentRefColor, &I::ComponentRefPropColor,
    &I::CategoryBackgroundColor, &I::GutterColor, &I::GutterLineColor, &I::GridColor,
    &I::FlatSelectionBackgroundColor, &I::FlatSelectionColor,
};
// Slot i here must name the same colour as slot i of kShownColor, so one loop can compare the
// settings field, the page's swatch and the sample inspector; for example, slot 6 is GutterColor
// in both tables and Shapes[6] on the page.
TColor TCommonProgramSettings::*const kColorField[InspectorColorCount] = {
    &TCommonProgramSettings::BackgroundColor, &TCommonProgramSettings::PropertiesColor,
    &TCommonProgramSettings::ValuesColor, &TCommonProgramSettings::CompRefColor,
    &TCommonProgramSettings::CompRefChildColor, &TCommonProgramSettings::CategoryBackgroundColor,
    &TCommonProgramSettings::GutterColor, &TCommonProgramSettings::GutterLineColor,
    &TCommonProgramSettings::GridColor, &TCommonProgramSettings::SelectionBackgroundColor,
    &TCommonProgramSettings::SelectionColor,
};

// Every test gets a fresh settings object installed as the program's global, a temporary program
// folder, scripted dialogs and a page that is already shown; TearDown clears the global so no
// later test sees this test's settings.
class InspectorsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The global must be set before any test uses the page, because the last test shows that
        // Load, Save and Default ask nothing when it is null.
        SetProgramSettings(TCommonProgramSettings::Create());
        Page.resize(600, 420);
        Page.show();
        // Mouse clicks sent to a window that is not yet exposed may not reach its widgets, so
        // SetUp stops the test here instead.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Page));
    }
    void TearDown() override { SetProgramSettings(nullptr); }

    static TCommonProgramSettings& Settings() { return *ProgramSettings(); }
    // The index order is grid, gutter, categories, expanded, flat; the flags array in the showing
    // test and the expected object names in the texts test follow this same order.
    QCheckBox* Box(int i) const
    {
        return std::array{Page.cGridVisible, Page.cGutterVisible, Page.cShowCategories, Page.cExpandedCategories,
                          Page.cSelectionStyleFlat}[size_t(i)];
    }
    // Reads the brush colour of the swatch's shape, which is what the page currently shows,
    // separately from what the sample inspector holds.
    TColor Swatch(int i) const { return Page.Shapes[size_t(i)]->Shape().Brush().Color; }
    /** A look far from the defaults: other colours, every flag turned. */
    static void ChangeLook(TCommonProgramSettings& s)
    {
        // Each slot gets its own value so a swapped slot shows up: i=0 gives 0x010203, i=1 gives
        // 0x020406, and i=10 gives 0x0B1621, with no carry between bytes.
        for (int i = 0; i < InspectorColorCount; ++i)
            s.*kColorField[i] = TColor(0x010203 * (i + 1));
        s.GridVisible = false;
        s.GutterVisible = true;
        s.ShowCategories = true;
        s.ExpandedCategories = false;
        s.SelectionStyleFlat = true;
    }

    // Members are destroyed in reverse order, so the page goes before the dialog guard and the
    // folder scope that it may still use.
    TProgramFolderScope FFolder;
    TScriptedDialogsGuard FDialogs;
    TInspectorsSettings Page;
};

TEST_F(InspectorsPageTest, ThePageCarriesItsTextsHintsAndDialogs)
{
    QStringList captions;
    for (const QLabel* label : Page.ShapeLabels)
        captions << label->text();
    // The captions are compared verbatim, including their dot padding, so any change to a label's
    // text fails here.
    EXPECT_EQ(captions, (QStringList{u"Background Color"_s, u"Properties Color.................."_s,
                                     u"Values Color......................"_s, u"Component Property Color...."_s,
                                     u"Component Property Child Color"_s, u"Category Background Color"_s,
                                     u"Gutter Color................."_s, u"Gutter Line Color..........."_s,
                                     u"Grid Color...................."_s, u"Flat Selection Background"_s,
                                     u"Flat Selection Color"_s}));
    QStringList boxes;
    for (int i = 0; i < InspectorFlagCount; ++i)
        boxes << Box(i)->objectName() + u'=' + Box(i)->text();
    EXPECT_EQ(boxes, (QStringList{u"cGridVisible=Grid Visible"_s, u"cGutterVisible=Gutter Visible"_s,
                                  u"cShowCategories=Show Categories"_s, u"cExpandedCategories=Expanded Categories"_s,
                                  u"cSelectionStyleFlat=Selection Style Flat"_s}));
    for (int i = 0; i < InspectorColorCount; ++i) {
        // Swatch names count from one: Shapes[0] is "Shape1" and Shapes[10] is "Shape11".
        EXPECT_EQ(Page.Shapes[size_t(i)]->objectName(), u"Shape"_s + QString::number(i + 1));
        EXPECT_EQ(Page.Shapes[size_t(i)]->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(Page.LabelRestart->text(), u"The object inspectors take these values with OK"_s);
    // The note's colour is read from the palette's WindowText role, not from a style sheet.
    EXPECT_EQ(Page.LabelRestart->palette().color(QPalette::WindowText), QColor(Qt::red));
    const struct {
        QToolButton* Button;
        QString Hint;
    } hints[] = {{Page.ToolButtonLoad, u"Load Inspector Settitng from File"_s},
                 {Page.ToolButtonSave, u"Save Inspector Settings to File"_s},
                 {Page.ToolButtonDefault, u"Set Default Values to Object Inspector Settings"_s}};
    for (const auto& h : hints) {
        // Only the start is fixed, because the tooltip carries the Cancel warning after the hint;
        // on failure the whole tooltip is printed.
        EXPECT_TRUE(h.Button->toolTip().startsWith(h.Hint)) << h.Button->toolTip().toStdString();
        EXPECT_TRUE(h.Button->toolTip().contains(u"Cancel of the Settings dialog does not undo it"_s));
    }
    for (const TFileDialogOptions* dialog : {&Page.OpenDialog1, &Page.SaveDialog1}) {
        EXPECT_EQ(dialog->DefaultExt, u"COI"_s);
        EXPECT_EQ(dialog->Filter, u"Object Inspector Settings File (*.COI)|*.COI"_s);
    }
    EXPECT_TRUE(Page.SaveDialog1.OverwritePrompt);
    EXPECT_FALSE(Page.OpenDialog1.OverwritePrompt);
    EXPECT_TRUE(Page.ColorDialog1.FullOpen);
    EXPECT_TRUE(Page.ColorDialog1.AnyColor);
    // All sixteen custom colour slots start with the same string.
    EXPECT_EQ(Page.ColorDialog1.CustomColors, QStringList(16, u"FFFFFFFF"_s));
}

TEST_F(InspectorsPageTest, ShowingTakesEverySettingAndStoringGivesItBack)
{
    TCommonProgramSettings& s = Settings();
    ChangeLook(s);
    // ShowSettings fills the swatches, the boxes and the sample inspector from s in one call.
    Page.ShowSettings(&s);
    for (int i = 0; i < InspectorColorCount; ++i) {
        EXPECT_EQ(Swatch(i), s.*kColorField[i]) << i;
        // The member pointer from kShownColor is applied to the sample, so each swatch is checked
        // against the inspector property that slot drives.
        EXPECT_EQ((Page.Inspector1->*kShownColor[i])(), s.*kColorField[i]) << "the sample, slot " << i;
    }
    const I& sample = *Page.Inspector1;
    EXPECT_FALSE(sample.GridVisible());
    EXPECT_TRUE(sample.GutterVisible());
    // A true ShowCategories shows in the sample as the by-category arrange kind, and a true
    // SelectionStyleFlat as ssFlat.
    EXPECT_EQ(sample.ArrangeKind(), TELArrangeKind::akByCategory);
    EXPECT_FALSE(sample.ExpandedCategories());
    EXPECT_EQ(sample.SelectionStyle(), TELSelectionStyle::ssFlat);
    // These are ChangeLook's flags in Box order: grid false, gutter true, categories true,
    // expanded false, flat true.
    const bool flags[] = {false, true, true, false, true};
    for (int i = 0; i < InspectorFlagCount; ++i)
        EXPECT_EQ(Box(i)->isChecked(), flags[i]) << i;

    // A fresh object holds only defaults, so equal values after StoreSettings can only have come
    // from the page.
    auto other = TCommonProgramSettings::Create();
    Page.StoreSettings(other.get());
    for (int i = 0; i < InspectorColorCount; ++i)
        EXPECT_EQ(other.get()->*kColorField[i], s.*kColorField[i]) << i;
    // TInspectorLook::Of gathers the flags so that they are compared as one group.
    EXPECT_EQ(TInspectorLook::Of(*other).Flags, TInspectorLook::Of(s).Flags);

    // Null settings: nothing shown, nothing stored, no crash.
    Page.ShowSettings(nullptr);
    Page.StoreSettings(nullptr);
    // Swatch 0 still shows s's background after the null call, so the page kept what it last
    // showed.
    EXPECT_EQ(Swatch(0), s.BackgroundColor);
}

TEST_F(InspectorsPageTest, EachBoxReachesTheSampleAtOnceAndTheSettingsNot)
{
    Page.ShowSettings(&Settings());
    const I& sample = *Page.Inspector1;
    // The click lands near the left edge at middle height, which toggles the box; grid visibility
    // starts true, so this turns it off in the sample.
    QTest::mouseClick(Page.cGridVisible, Qt::LeftButton, {}, QPoint(6, Page.cGridVisible->height() / 2));
    EXPECT_FALSE(sample.GridVisible());
    QTest::mouseClick(Page.cShowCategories, Qt::LeftButton, {}, QPoint(6, Page.cShowCategories->height() / 2));
    // ShowCategories starts false, so the click switches the sample to the by-category arrange
    // kind.
    EXPECT_EQ(sample.ArrangeKind(), TELArrangeKind::akByCategory);
    QTest::mouseClick(Page.cSelectionStyleFlat, Qt::LeftButton, {}, QPoint(6, Page.cSelectionStyleFlat->height() / 2));
    EXPECT_EQ(sample.SelectionStyle(), TELSelectionStyle::ssFlat);
    // The settings still hold their defaults: a box changes only the sample until something stores
    // the page.
    EXPECT_TRUE(Settings().GridVisible);
    EXPECT_FALSE(Settings().ShowCategories);
}

TEST_F(InspectorsPageTest, ASwatchAsksFromItsColourAndTakesOnlyAChosenOne)
{
    Page.ShowSettings(&Settings());
    // A queued nullopt answers the colour picker as if it were cancelled.
    FDialogs->QueueColor(std::nullopt);
    QTest::mouseClick(Page.Shapes[6], Qt::LeftButton);
    ASSERT_EQ(FDialogs->Calls().size(), 1u);
    EXPECT_EQ(FDialogs->Calls()[0].Kind, u"PickColor"_s);
    // The picker is handed the swatch's current colour as its text; the gutter's default is
    // clBtnShadow.
    EXPECT_EQ(FDialogs->Calls()[0].Text, u"clBtnShadow"_s) << "the gutter's colour is offered";
    EXPECT_EQ(Swatch(6), clBtnShadow) << "Cancel keeps it";

    FDialogs->QueueColor(clLime);
    // A middle-button click opens the picker as well, not only the left button.
    QTest::mouseClick(Page.Shapes[6], Qt::MiddleButton);
    EXPECT_EQ(Swatch(6), clLime);
    EXPECT_EQ(Page.Inspector1->GutterColor(), clLime);
    // The chosen colour reaches the swatch and the sample, but not the settings object.
    EXPECT_EQ(Settings().GutterColor, clBtnShadow);

    FDialogs->ClearCalls();
    // Calling the handler directly with tags 0 and 12, which no swatch carries, must not open a
    // picker.
    Page.Shape1MouseDown(0);
    Page.Shape1MouseDown(12);
    EXPECT_TRUE(FDialogs->Calls().empty()) << "no swatch has these tags";
}

TEST_F(InspectorsPageTest, ACoiFileSavedAndLoadedGivesTheSameColoursAndFlags)
{
    TCommonProgramSettings& s = Settings();
    ChangeLook(s);
    Page.ShowSettings(&s);
    // What the page shows is saved, also before OK: one swatch changed on the page only.
    FDialogs->QueueColor(clFuchsia);
    QTest::mouseClick(Page.Shapes[0], Qt::LeftButton);
    // Snapshot of the page taken after the fuchsia pick and before Save; the loaded file is later
    // compared with it.
    const TInspectorLook shown = Page.ShownLook();
    const QString file = FFolder.File(u"Look.COI"_s);
    FDialogs->QueueFileName(file);
    QTest::mouseClick(Page.ToolButtonSave, Qt::LeftButton);
    ASSERT_EQ(FDialogs->Calls().back().Kind, u"SaveFileName"_s);
    // The save dialog starts in the settings' DirForLibraries.
    EXPECT_EQ(FDialogs->Calls().back().Options.InitialDir, s.DirForLibraries);
    EXPECT_EQ(s.BackgroundColor, clFuchsia) << "Save stores the page into the settings";

    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file is read as Latin-1 and split on CRLF or LF, so either line ending passes.
    const QStringList lines = QString::fromLatin1(written.readAll()).split(QRegularExpression(u"\r?\n"_s));
    EXPECT_EQ(lines.mid(0, 3), (QStringList{u"[Norvale]"_s, u"WhatIs= \"Object Inspector Settings File\""_s,
                                            u""_s}));
    EXPECT_EQ(lines.value(3), u"[ObjectInspector]"_s);

    // Default resets both the page and the settings (ValuesColor returns to clNavy), so the later
    // load must restore from the file, not from memory.
    QTest::mouseClick(Page.ToolButtonDefault, Qt::LeftButton);
    EXPECT_EQ(Swatch(2), clNavy);
    EXPECT_EQ(s.ValuesColor, clNavy);

    // Loaded into another run's settings.
    SetProgramSettings(TCommonProgramSettings::Create());
    FDialogs->QueueFileName(file);
    QTest::mouseClick(Page.ToolButtonLoad, Qt::LeftButton);
    EXPECT_EQ(FDialogs->Calls().back().Options.InitialDir, Settings().DirForLibraries);
    EXPECT_EQ(Page.ShownLook().Colors, shown.Colors);
    EXPECT_EQ(Page.ShownLook().Flags, shown.Flags);
    EXPECT_EQ(TInspectorLook::Of(Settings()).Colors, shown.Colors);
    EXPECT_EQ(TInspectorLook::Of(Settings()).Flags, shown.Flags);
}

TEST_F(InspectorsPageTest, LoadingAMissingOrBadFileKeepsWhatItCould)
{
    Page.ShowSettings(&Settings());
    FDialogs->QueueFileName(FFolder.File(u"missing.COI"_s));
    QTest::mouseClick(Page.ToolButtonLoad, Qt::LeftButton);
    // With a missing file the page and the settings still agree, and ValuesColor keeps its
    // default.
    EXPECT_EQ(TInspectorLook::Of(Settings()).Colors, Page.ShownLook().Colors);
    EXPECT_EQ(Settings().ValuesColor, clNavy);

    QFile bad(FFolder.File(u"bad.COI"_s));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Keys are read in order: BackgroundColor is taken, PropertiesColor fails to parse, and
    // ValuesColor after it is never reached, as the last check shows.
    bad.write("[ObjectInspector]\r\nBackgroundColor=clRed\r\nPropertiesColor=reddish\r\nValuesColor=clLime\r\n");
    bad.close();
    FDialogs->ClearCalls();
    FDialogs->QueueFileName(bad.fileName());
    QTest::mouseClick(Page.ToolButtonLoad, Qt::LeftButton);
    // The two calls are the open-file dialog and the error message.
    ASSERT_EQ(FDialogs->Calls().size(), 2u);
    EXPECT_EQ(FDialogs->Calls()[1].Kind, u"MessageDlg"_s);
    EXPECT_EQ(FDialogs->Calls()[1].Text, u"'reddish' is not a valid integer value"_s);
    EXPECT_EQ(Settings().BackgroundColor, clRed) << "the key before the bad one is taken";
    EXPECT_EQ(Swatch(0), clRed) << "and shown";
    EXPECT_EQ(Settings().ValuesColor, clNavy);
}

TEST_F(InspectorsPageTest, LoadAndSaveAskNothingWithoutTheSettingsObject)
{
    SetProgramSettings(nullptr);
    QTest::mouseClick(Page.ToolButtonLoad, Qt::LeftButton);
    QTest::mouseClick(Page.ToolButtonSave, Qt::LeftButton);
    QTest::mouseClick(Page.ToolButtonDefault, Qt::LeftButton);
    // With no settings object, none of the three buttons opens any dialog.
    EXPECT_TRUE(FDialogs->Calls().empty());
}

} // namespace
