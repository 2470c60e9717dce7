/*
 * Drives the whole Settings dialog through the IDE form registry. Each test opens it with
 * ShowIDEForm on a given page, and a modal hook runs the test's actions while the dialog is modal
 * and then closes it with OK, Cancel or the close box. Keys() snapshots every key the settings
 * object writes plus every key of the settings INI, and Changed() diffs two snapshots, so a test
 * can show exactly which keys OK wrote and that Cancel wrote none. The IDE globals, program
 * settings, image editor settings and imaging library globals are all read and written by the
 * dialog, so SetUp builds them fresh and TearDown puts them back.
 */
#include "designer/app/GenDlgIDESettings.h"

#include "common/Grabs.h"
#include "common/QtPrinters.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/FrameInspectorsSettings.h"
#include "designer/app/UnitIDEForms.h"
#include "designer/inspector/FrameGenInspector.h"
#include "designer/support/DesignerTestSupport.h"
#include "imageeditor/XImgFrameEditorSettings.h"
#include "imageeditor/xImgModule.h"
#include "imaging/colour/Shapes.h"
#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"
#include "imaging/files/XGR32_Procedures.h"
#include "kernel/IDEFormRegistry.h"
#include "kernel/MBaseSuperMemINI.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/PropertyInspector.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <tuple>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace DesignerTest;

namespace {

using TKeys = QMap<QString, QString>;

// Flattens every key into "prefix + section/ident" mapped to its string value; the prefix keeps
// the INI's own keys apart from the settings object's keys, for example "ini:ImageEditor/Width".
void ReadKeys(const TSuperMemINI& ini, const QString& prefix, TKeys& keys)
{
    for (const QString& section : ini.ReadSections())
        for (const QString& ident : ini.ReadSection(section))
            keys[prefix + section + u'/' + ident] = ini.ReadString(section, ident, {});
}

/** The names of the keys that differ between two snapshots, sorted. */
QStringList Changed(const TKeys& before, const TKeys& after)
{
    QStringList names;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key(), u"<none>"_s) != it.value())
            names << it.key();
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            names << it.key();
    // The result is sorted case-sensitively, so the expected lists below are written in that order
    // ("Directories/DirForZ208Skins" comes before "Directories/DirforSkinProjects").
    names.sort();
    return names;
}

/** A run of the program with its settings object, the windows registered, an empty settings
 *  INI with the image editor's section as the editor would have stored it, and scripted
 *  dialogs; the modal dialog is driven by the hook given to Open. */
class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Freeing first drops anything a previous test left behind before the globals are built
        // again.
        FreeIDEGlobals();
        CreateIDEGlobals();
        // Resetting and then saving puts the image editor's default section into the INI, so every
        // Keys() baseline already holds it; the default width is 256.
        ResetImageEditorSettings(GetImgDataModule());
        SetProgramSettings(TProgramSettings::Create());
        RegisterIDEForms();
        SaveImageEditorSettingsToIni(GetImgDataModule());
    }
    void TearDown() override
    {
        SetModalHook({});
        FreeIDEGlobals();
        SetProgramSettings(nullptr);
        ResetImageEditorSettings(GetImgDataModule());
        // The imaging library's globals are written back from the tuple captured when the fixture
        // was built, because OK on the image editor page changes them.
        std::tie(LastFormsPosX, LastFormsPosY, BackgroundColorGlobal, UnUsedFillColorGlobal, UnUsedRectColorGlobal) =
            FImagingGlobals;
    }

    static TProgramSettings& Settings() { return *GetProgramSettings(); }
    static TDlgIDESettings& Dialog()
    {
        // The form is fetched by name from the registry and cast to the dialog class.
        return *static_cast<TDlgIDESettings*>(GetIDEForm(TDlgIDESettings::FormName, nullptr));
    }

    /** Every key the settings object writes into the settings file, and every key of the
     *  settings INI itself ("ini:" before the section). */
    static TKeys Keys()
    {
        TKeys keys;
        TSuperMemINI written;
        Settings().SaveToIni(&written);
        ReadKeys(written, QString(), keys);
        ReadKeys(*GetSettingsIni(), u"ini:"_s, keys);
        return keys;
    }

    /** Opens the dialog by name on page; act runs while it is shown modally, then close
     *  closes it (OK, Cancel ...). Answers ShowIDEForm's answer. */
    static int Open(int page, const std::function<void(TDlgIDESettings&)>& act,
                    const std::function<void(TDlgIDESettings&)>& close)
    {
        // The hook captures act and close by reference; they live only while Open runs, so the
        // hook is cleared again before returning.
        SetModalHook([&](QDialog& shown) {
            auto& dialog = static_cast<TDlgIDESettings&>(shown);
            act(dialog);
            close(dialog);
        });
        // The page to show is passed as the fourth argument; the result is the modal answer, or 0
        // when nothing was shown.
        const int result = ShowIDEForm(TDlgIDESettings::FormName, nullptr, 0, page, 0);
        SetModalHook({});
        return result;
    }
    static void ClickOK(TDlgIDESettings& d) { QTest::mouseClick(d.OKButton, Qt::LeftButton); }
    static void ClickCancel(TDlgIDESettings& d) { QTest::mouseClick(d.CancelButton, Qt::LeftButton); }

    static void TypeInto(QLineEdit& edit, const QString& text)
    {
        // Selecting all first makes the typed text replace the edit's contents instead of adding
        // to them.
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }
    // Clicks near the left edge at middle height, where a check box's indicator sits.
    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2)); }

    TProgramFolderScope FFolder;
    TScriptedDialogsGuard FDialogs;
    // What OK of the image editor page hands to the imaging library; given back after the test.
    const std::tuple<int, int, TColor32, TColor32, TColor32> FImagingGlobals{
        LastFormsPosX, LastFormsPosY, BackgroundColorGlobal, UnUsedFillColorGlobal, UnUsedRectColorGlobal};
};

// ---------------------------------------------------------------------------------------------
// Opening

TEST_F(SettingsDialogTest, IsRegisteredAsAStayOnTopToolWindowWithItsFourPages)
{
    // The class record is found by the form's lower-case name.
    const TIDEFormClassRec* rec = FindIDEFormClassRecByName(u"dlgidesettings"_s);
    ASSERT_NE(rec, nullptr);
    EXPECT_FALSE(rec->PerObject);
    EXPECT_FALSE(rec->SharedToolPosition);
    EXPECT_FALSE(rec->SingleExisting);
    TDlgIDESettings& d = Dialog();
    EXPECT_EQ(d.windowTitle(), u"Settings"_s);
    EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
    // The mask drops the hint flags, leaving only the window type.
    EXPECT_EQ((d.windowFlags() & Qt::WindowType_Mask), Qt::Tool);
    EXPECT_EQ(d.IDEFormType(), TCommonIDEFormType::CFTNone);
    EXPECT_EQ(TDlgIDESettings::HelpContext, 30060);
    QStringList tabs;
    for (int i = 0; i < d.FlatPageControl1->count(); ++i)
        tabs << d.FlatPageControl1->tabText(i);
    EXPECT_EQ(tabs, (QStringList{u"General"_s, u"Directories"_s, u"Image Editor"_s, u"Object Inspectors"_s}));
    EXPECT_EQ(d.FlatPageControl1->widget(2), d.ImageEditorPage);
    EXPECT_EQ(d.FlatPageControl1->widget(3), d.InspectorsPage);
    EXPECT_EQ(d.CheckBox1->text(), u"Load Last Skin Project when Velmoran Start ?"_s);
    EXPECT_EQ(d.CheckBox1->toolTip(), d.CheckBox1->text());
    QStringList captions;
    // Captions come in the page's child order, which the expected list below follows.
    for (const QLabel* label : d.FlatPageControl1->widget(1)->findChildren<QLabel*>())
        captions << label->text();
    EXPECT_EQ(captions, (QStringList{u"Directory for Skin Projects Files"_s, u"Directory for Z208 Skins Files"_s,
                                     u"Directory to Find Images Files"_s}));
    EXPECT_EQ(d.BitBtn3->text(), u"Set Default values"_s);
    EXPECT_TRUE(d.BitBtn3->toolTip().startsWith(u"Set Default values to All pages"_s));
    EXPECT_TRUE(d.BitBtn3->toolTip().contains(u"Cancel does not undo it"_s)) << d.BitBtn3->toolTip().toStdString();
    EXPECT_TRUE(d.LabelAtOnce->text().contains(u"Cancel does not undo them"_s));
    EXPECT_EQ(d.OKButton->text(), u"OK"_s);
    EXPECT_EQ(d.CancelButton->text(), u"Cancel"_s);
}

TEST_F(SettingsDialogTest, OpensOnTheAskedPageAndOnGeneralForANumberWithoutPage)
{
    const struct {
        int Page;
        const char* Shown;
    } rows[] = {{0, "General"}, {1, "Directories"}, {2, "Image Editor"}, {3, "Object Inspectors"},
                {7, "General"}, {4, "General"}, {-1, "General"}};
    for (const auto& row : rows) {
        QString shown;
        // The index is set to the last page first, so General being shown cannot be left over from
        // the previous row.
        Dialog().FlatPageControl1->setCurrentIndex(3);
        const int result = Open(row.Page, [&](TDlgIDESettings& d) {
            shown = d.FlatPageControl1->tabText(d.FlatPageControl1->currentIndex());
        }, ClickCancel);
        EXPECT_EQ(shown, QLatin1String(row.Shown)) << row.Page;
        EXPECT_EQ(result, mrCancel) << row.Page;
    }
}

TEST_F(SettingsDialogTest, AnswersTheModalResultOKOneCancelTwoAndTheCloseBoxCancel)
{
    EXPECT_EQ(Open(2, [](TDlgIDESettings&) {}, ClickOK), mrOk);
    EXPECT_EQ(Open(2, [](TDlgIDESettings&) {}, ClickCancel), mrCancel);
    // The box is checked, but the dialog is left through the close box, which must store nothing
    // and answer Cancel.
    EXPECT_EQ(Open(2, [](TDlgIDESettings& d) { d.CheckBox1->setChecked(true); }, [](TDlgIDESettings& d) { d.close(); }),
              mrCancel);
    EXPECT_FALSE(Settings().LoadLastProject) << "the close box stores nothing";
    EXPECT_FALSE(Dialog().isVisible());
}

TEST_F(SettingsDialogTest, WithoutTheSettingsObjectNothingIsShownAndTheAnswerIsZero)
{
    SetProgramSettings(nullptr);
    bool shown = false;
    SetModalHook([&](QDialog& d) {
        shown = true;
        d.reject();
    });
    // Without settings the answer is 0, and the hook is never run because no modal dialog was
    // shown.
    EXPECT_EQ(ShowIDEForm(TDlgIDESettings::FormName, nullptr, 0, 0, 0), 0);
    SetModalHook({});
    EXPECT_FALSE(shown);
}

TEST_F(SettingsDialogTest, OpenedAgainWhileVisibleAnswersZero)
{
    int inner = -5;
    // The inner call is made while the outer dialog is modal and visible.
    const int outer = Open(0, [&](TDlgIDESettings&) { inner = ShowIDEForm(TDlgIDESettings::FormName, nullptr, 0, 1, 0); },
                           ClickCancel);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(outer, mrCancel);
}

TEST_F(SettingsDialogTest, ADamagedImageEditorSectionIsReportedAndTheDialogStillOpens)
{
    // Width gets a value that is not a number while Height stays valid, so reading must report
    // Width and still take Height.
    GetSettingsIni()->WriteString(u"ImageEditor"_s, u"Width"_s, u"wide"_s);
    GetSettingsIni()->WriteInteger(u"ImageEditor"_s, u"Height"_s, 480);
    int height = 0;
    EXPECT_EQ(Open(2, [&](TDlgIDESettings& d) { height = d.ImageEditorPage->SpinEdit2->value(); }, ClickOK), mrOk);
    EXPECT_EQ(height, 480) << "what did read is shown";
    ASSERT_FALSE(FDialogs->Calls().empty());
    EXPECT_EQ(FDialogs->Calls()[0].Kind, u"MessageDlg"_s);
    EXPECT_TRUE(FDialogs->Calls()[0].Text.contains(u"'wide'"_s)) << FDialogs->Calls()[0].Text.toStdString();
    // OK stores the page: the section is whole again.
    EXPECT_EQ(GetSettingsIni()->ReadString(u"ImageEditor"_s, u"Width"_s, {}), u"256"_s);
}

// ---------------------------------------------------------------------------------------------
// What OK and Cancel store

struct TPageEdit {
    const char* Name;
    int Page;
    std::function<void(TDlgIDESettings&)> Act;
    // The keys expected to change, listed in Changed's sorted order.
    QStringList Keys;
};

class SettingsDialogKeysTest : public SettingsDialogTest {
protected:
    // Each entry edits one page and names exactly the keys that its edit changes.
    std::vector<TPageEdit> Edits()
    {
        return {
            {"General", 0, [](TDlgIDESettings& d) { Click(d.CheckBox1); },
             {u"General/LoadLastProject"_s}},
            {"Directories", 1,
             [this](TDlgIDESettings& d) {
                 TypeInto(*d.Edit1, u"/work/projects/"_s);
                 // The picker answers with a newly made folder, which is stored with a trailing
                 // slash.
                 FDialogs->QueueFileName(FFolder.MakeFolder(u"Built"_s));
                 QTest::mouseClick(d.DirButton2, Qt::LeftButton);
                 // A folder that does not exist is typed on purpose; it is stored as typed.
                 TypeInto(*d.Edit3, u"/no/such/folder"_s);
             },
             {u"Directories/DirForImages"_s, u"Directories/DirForZ208Skins"_s, u"Directories/DirforSkinProjects"_s}},
            {"Image Editor", 2,
             [](TDlgIDESettings& d) {
                 d.ImageEditorPage->SpinEdit1->setValue(640);
                 Click(d.ImageEditorPage->cPivotVisible);
             },
             {u"ini:ImageEditor/PivotVisible"_s, u"ini:ImageEditor/Width"_s}},
            {"Object Inspectors", 3,
             [this](TDlgIDESettings& d) {
                 FDialogs->QueueColor(clRed);
                 QTest::mouseClick(d.InspectorsPage->Shapes[2], Qt::LeftButton);
                 FDialogs->QueueColor(clYellow);
                 // A right-button click on a swatch opens the picker too.
                 QTest::mouseClick(d.InspectorsPage->Shapes[10], Qt::RightButton);
                 Click(d.InspectorsPage->cGutterVisible);
                 Click(d.InspectorsPage->cShowCategories);
             },
             {u"ObjectInspector/GutterVisible"_s, u"ObjectInspector/SelectionColor"_s,
              u"ObjectInspector/ShowCategories"_s, u"ObjectInspector/ValuesColor"_s}},
        };
    }
};

TEST_F(SettingsDialogKeysTest, EachPageWritesItsKeysOnOK)
{
    // The settings are not reset between entries, so each snapshot shows only the keys that this
    // page's OK changed.
    for (const TPageEdit& edit : Edits()) {
        const TKeys before = Keys();
        EXPECT_EQ(Open(edit.Page, [&](TDlgIDESettings& d) { edit.Act(d); }, ClickOK), mrOk) << edit.Name;
        EXPECT_EQ(Changed(before, Keys()), edit.Keys) << edit.Name;
    }
    EXPECT_TRUE(Settings().LoadLastProject);
    EXPECT_EQ(Settings().DirforSkinProjects, u"/work/projects/"_s);
    EXPECT_EQ(Settings().DirForZ208Skins, FFolder.Path() + u"Built/"_s);
    EXPECT_EQ(Settings().DirForImages, u"/no/such/folder"_s) << "folders are stored as typed";
    EXPECT_EQ(GetImgDataModule().Width, 640);
    EXPECT_FALSE(GetImgDataModule().PivotVisible);
    EXPECT_EQ(Settings().ValuesColor, clRed);
    EXPECT_EQ(Settings().SelectionColor, clYellow);
    EXPECT_TRUE(Settings().GutterVisible);
    EXPECT_TRUE(Settings().ShowCategories);
}

TEST_F(SettingsDialogKeysTest, NoPageWritesAnythingOnCancel)
{
    // One baseline taken before all entries: every Cancel must leave it unchanged.
    const TKeys before = Keys();
    for (const TPageEdit& edit : Edits()) {
        EXPECT_EQ(Open(edit.Page, [&](TDlgIDESettings& d) { edit.Act(d); }, ClickCancel), mrCancel) << edit.Name;
        EXPECT_EQ(Changed(before, Keys()), QStringList()) << edit.Name;
    }
    EXPECT_EQ(GetImgDataModule().Width, 256);
    // Opened again, the pages show the settings, not what was cancelled.
    Open(0, [](TDlgIDESettings& d) {
        EXPECT_FALSE(d.CheckBox1->isChecked());
        EXPECT_EQ(d.Edit1->text(), Settings().DirforSkinProjects);
        EXPECT_EQ(d.ImageEditorPage->SpinEdit1->value(), 256);
        EXPECT_EQ(d.InspectorsPage->Shapes[2]->Shape().Brush().Color, clNavy);
        EXPECT_FALSE(d.InspectorsPage->cGutterVisible->isChecked());
    }, ClickCancel);
}

// What the dialog documents as taking effect at once stays after Cancel; nothing else does.
TEST_F(SettingsDialogTest, SetDefaultValuesAndTheInspectorPagesButtonsStayAfterCancel)
{
    const QString project = FFolder.File(u"Open.Qvx"_s);
    const auto changeEverything = [&] {
        TProgramSettings& s = Settings();
        s.LoadLastProject = true;
        s.LastProjectFile = project;
        s.DirforSkinProjects = u"/elsewhere/"_s;
        s.DirForImages = u"/pictures/"_s;
        s.ValuesColor = clRed;
        s.GridVisible = false;
    };
    // s refers to the same object that changeEverything changes, so each check below sees the
    // current state.
    const TProgramSettings& s = Settings();
    const QString defaultImages = s.DirForImages;

    changeEverything();
    QString shownImages;
    EXPECT_EQ(Open(1, [&](TDlgIDESettings& d) {
        // The button sets every page and the settings object to their defaults at once, and the
        // text is read back from the page.
        QTest::mouseClick(d.BitBtn3, Qt::LeftButton);
        shownImages = d.Edit3->text();
    }, ClickCancel), mrCancel);
    EXPECT_EQ(shownImages, defaultImages) << "the pages show the defaults at once";
    EXPECT_FALSE(s.LoadLastProject);
    EXPECT_EQ(s.DirForImages, defaultImages);
    // The default folder for skin projects is the program folder.
    EXPECT_EQ(s.DirforSkinProjects, FFolder.Path());
    EXPECT_EQ(s.ValuesColor, clNavy);
    EXPECT_TRUE(s.GridVisible);
    // The open project's file is not among the values the defaults reset.
    EXPECT_EQ(s.LastProjectFile, project) << "the open project keeps its file";

    changeEverything();
    // The inspector page's Default resets only the inspector group; the loaded-project flag and
    // the image folder keep what changeEverything set.
    Open(3, [](TDlgIDESettings& d) { QTest::mouseClick(d.InspectorsPage->ToolButtonDefault, Qt::LeftButton); },
         ClickCancel);
    EXPECT_EQ(s.ValuesColor, clNavy);
    EXPECT_TRUE(s.GridVisible);
    EXPECT_TRUE(s.LoadLastProject) << "only the inspector group";
    EXPECT_EQ(s.DirForImages, u"/pictures/"_s);

    // A file with a red grid only.
    QFile coi(FFolder.File(u"red.COI"_s));
    ASSERT_TRUE(coi.open(QIODevice::WriteOnly));
    // A file with one key: loading it changes GridColor and leaves ValuesColor at its default from
    // the previous step.
    coi.write("[ObjectInspector]\r\nGridColor=clRed\r\n");
    coi.close();
    FDialogs->QueueFileName(coi.fileName());
    Open(3, [](TDlgIDESettings& d) { QTest::mouseClick(d.InspectorsPage->ToolButtonLoad, Qt::LeftButton); },
         ClickCancel);
    EXPECT_EQ(s.GridColor, clRed);
    EXPECT_EQ(s.ValuesColor, clNavy);

    // The image editor page's defaults reach its settings object, but its section only by OK.
    GetImgDataModule().Width = 999;
    SaveImageEditorSettingsToIni(GetImgDataModule());
    Open(2, [](TDlgIDESettings& d) { QTest::mouseClick(d.ImageEditorPage->ToolButtonDefault, Qt::LeftButton); },
         ClickCancel);
    EXPECT_EQ(GetSettingsIni()->ReadString(u"ImageEditor"_s, u"Width"_s, {}), u"999"_s);
}

// ---------------------------------------------------------------------------------------------
// Folders

TEST_F(SettingsDialogTest, AFolderChosenThroughItsButtonLandsInItsEditWithATrailingSlash)
{
    // A folder name with a space; the returned path ends with a separator, so chopped(1) gives the
    // same path without it.
    const QString chosen = FFolder.MakeFolder(u"Skins Out"_s);
    const struct {
        int Tag;
        std::optional<QString> Answer;
        QString Expected;
    } rows[] = {
        {2, chosen.chopped(1), chosen},         // the separator is added
        {2, chosen, chosen},                    // and never doubled
        {1, std::nullopt, u"/start/one"_s},     // Cancel of the picker keeps the text
        {3, u"/"_s, u"/"_s},                    // the root stays the root
    };
    // Tag picks the edit and button by Tag - 1, so tags 1 to 3 address Edit1 to Edit3.
    for (const auto& row : rows) {
        QString text, initialDir;
        double opacity = 0;
        bool otherEditsKept = false;
        Open(1, [&](TDlgIDESettings& d) {
            d.Edit1->setText(u"/start/one"_s);
            d.Edit2->setText(u"/start/two"_s);
            d.Edit3->setText(u"/start/three"_s);
            QLineEdit* edits[] = {d.Edit1, d.Edit2, d.Edit3};
            QToolButton* buttons[] = {d.DirButton1, d.DirButton2, d.DirButton3};
            FDialogs->ClearCalls();
            // A queued nullopt answers the folder picker as if it were cancelled.
            FDialogs->QueueFileName(row.Answer);
            QTest::mouseClick(buttons[row.Tag - 1], Qt::LeftButton);
            text = edits[row.Tag - 1]->text();
            // Read after the picker has returned: 1.0 means the dialog is fully visible again.
            opacity = d.windowOpacity();
            ASSERT_EQ(FDialogs->Calls().size(), 1u);
            EXPECT_EQ(FDialogs->Calls()[0].Kind, u"PickFolder"_s);
            initialDir = FDialogs->Calls()[0].Options.InitialDir;
            int kept = 0;
            for (int i = 0; i < 3; ++i)
                kept += i + 1 != row.Tag && edits[i]->text().startsWith(u"/start/"_s);
            otherEditsKept = kept == 2;
        }, ClickCancel);
        EXPECT_EQ(text, row.Expected) << row.Tag;
        // The picker starts in whatever the edit held before the click.
        EXPECT_EQ(initialDir, QStringList({u"/start/one"_s, u"/start/two"_s, u"/start/three"_s})[row.Tag - 1]);
        EXPECT_EQ(opacity, 1.0) << "the dialog is back in front";
        EXPECT_TRUE(otherEditsKept);
    }
    // Another tag asks nothing.
    FDialogs->ClearCalls();
    // Called directly with tags 0 and 4, which lie outside the buttons' tags 1 to 3.
    Dialog().DirButton1Click(0);
    Dialog().DirButton1Click(4);
    EXPECT_TRUE(FDialogs->Calls().empty());
}

// ---------------------------------------------------------------------------------------------
// The inspector page inside the dialog

TEST_F(SettingsDialogTest, TheSampleInspectorShowsThePageControlAndShape3RedTurnsItsValuesRedAtOnce)
{
    TColor sampleValues = clNone;
    QString activeCaption, name;
    bool redValueText = false, redBefore = true;
    // Scans the viewport grab to the right of the splitter, that is, the values column, for
    // strongly red pixels (red above 200, green and blue below 60).
    const auto hasRedText = [](TELPropertyInspector& i) {
        const QImage shot = i.viewport()->grab().toImage();
        const int valuesLeft = i.Splitter() + 4;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = valuesLeft; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    return true;
            }
        return false;
    };
    EXPECT_EQ(Open(3, [&](TDlgIDESettings& d) {
        TELPropertyInspector& sample = *d.InspectorsPage->Inspector1;
        // The sample inspects exactly one object, the dialog's own page control.
        ASSERT_EQ(sample.ObjectCount(), 1);
        name = sample.FindRow(u"Name"_s).data().toString();
        // The active page's caption is the Object Inspectors tab, because the dialog was opened on
        // page 3.
        activeCaption = sample.FindRow(u"ActivePage.Caption"_s).data().toString();
        redBefore = hasRedText(sample);
        FDialogs->QueueColor(clRed);
        QTest::mouseClick(d.InspectorsPage->Shapes[2], Qt::LeftButton);
        sampleValues = sample.ValuesColor();
        redValueText = hasRedText(sample);
        // The swatch has already recoloured the sample while the settings still hold the default.
        EXPECT_EQ(Settings().ValuesColor, clNavy) << "not before OK";
    }, ClickOK), mrOk);
    EXPECT_EQ(name, u"FlatPageControl1"_s);
    EXPECT_EQ(activeCaption, u"Object Inspectors"_s);
    EXPECT_FALSE(redBefore);
    EXPECT_EQ(sampleValues, clRed);
    EXPECT_TRUE(redValueText) << "the value texts are drawn red";
    EXPECT_EQ(Settings().ValuesColor, clRed);
}

TEST_F(SettingsDialogTest, TheEditorsInspectorsTakeWhatTheInspectorPageChangesAtOnce)
{
    // An inspector as the page and popup editors hold one, made before the dialog opens.
    TFrameInspector editors;
    const TELPropertyInspector& i = *editors.Inspector1;
    QFile coi(FFolder.File(u"grid.COI"_s));
    ASSERT_TRUE(coi.open(QIODevice::WriteOnly));
    coi.write("[ObjectInspector]\r\nGridColor=clRed\r\nGridVisible=0\r\n");
    coi.close();
    struct TCase {
        const char* Name;
        std::function<void(TDlgIDESettings&)> Act;
        std::function<void(TDlgIDESettings&)> Close;
        TColor Values, Grid;
        bool GridVisible;
    };
    // The cases run in order and share state: after "a swatch, then Cancel" the values stay red
    // from the first case's OK, not green; Load survives Cancel; both Default buttons bring back
    // the default colours even under Cancel.
    const TCase cases[] = {
        {"a swatch, then OK",
         [this](TDlgIDESettings& d) {
             FDialogs->QueueColor(clRed);
             QTest::mouseClick(d.InspectorsPage->Shapes[2], Qt::LeftButton);
         },
         ClickOK, clRed, TColor(0x00F0FBFF), true},
        {"a swatch, then Cancel",
         [this](TDlgIDESettings& d) {
             FDialogs->QueueColor(clGreen);
             QTest::mouseClick(d.InspectorsPage->Shapes[2], Qt::LeftButton);
         },
         ClickCancel, clRed, TColor(0x00F0FBFF), true},
        {"Load, then Cancel",
         [this, &coi](TDlgIDESettings& d) {
             FDialogs->QueueFileName(coi.fileName());
             QTest::mouseClick(d.InspectorsPage->ToolButtonLoad, Qt::LeftButton);
         },
         ClickCancel, clRed, clRed, false},
        {"the page's Default, then Cancel",
         [](TDlgIDESettings& d) { QTest::mouseClick(d.InspectorsPage->ToolButtonDefault, Qt::LeftButton); },
         ClickCancel, clNavy, TColor(0x00F0FBFF), true},
        {"a box, then OK",
         [](TDlgIDESettings& d) { Click(d.InspectorsPage->cGridVisible); },
         ClickOK, clNavy, TColor(0x00F0FBFF), false},
        {"Set Default values, then Cancel",
         [](TDlgIDESettings& d) { QTest::mouseClick(d.BitBtn3, Qt::LeftButton); },
         ClickCancel, clNavy, TColor(0x00F0FBFF), true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(3, c.Act, c.Close);
        EXPECT_EQ(i.ValuesColor(), c.Values);
        EXPECT_EQ(i.GridColor(), c.Grid);
        EXPECT_EQ(i.GridVisible(), c.GridVisible);
        // After each close, the editors' inspector agrees with what the settings object holds.
        EXPECT_EQ(i.ValuesColor(), Settings().ValuesColor) << "what the settings hold";
    }
}

// ---------------------------------------------------------------------------------------------
// Grabs

TEST_F(SettingsDialogTest, GrabsOfTheFourPages)
{
    // The names are used only for the grab files and are indexed by page number.
    const char* const names[] = {"General", "Directories", "ImageEditor", "ObjectInspectors"};
    for (int page = 0; page < TDlgIDESettings::PageCount; ++page) {
        QImage shot;
        Open(page, [&](TDlgIDESettings& d) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
            // Every caption fits its label: nothing cut off.
            for (const QLabel* label : d.FlatPageControl1->currentWidget()->findChildren<QLabel*>())
                if (label->isVisible() && !label->wordWrap()) {
                    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
                }
            for (const QCheckBox* box : d.FlatPageControl1->currentWidget()->findChildren<QCheckBox*>())
                if (box->isVisible()) {
                    EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
                }
            // The inspector page's last box and its red note are in view without scrolling.
            QWidget* viewport = d.InspectorsPage->ScrollBox1->viewport();
            for (QWidget* w : {static_cast<QWidget*>(d.InspectorsPage->cSelectionStyleFlat),
                               static_cast<QWidget*>(d.InspectorsPage->LabelRestart)})
                if (page == TDlgIDESettings::InspectorsPageIndex) {
                    // The widget's rectangle, mapped into viewport coordinates, must lie wholly
                    // inside the viewport.
                    EXPECT_TRUE(viewport->rect().contains(QRect(w->mapTo(viewport, QPoint()), w->size())))
                        << w->objectName().toStdString();
                }
            shot = d.grab().toImage();
        }, ClickCancel);
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(SaveGrab(shot, u"settings-"_s + QLatin1String(names[page]) + u".png"_s));
    }
    // The sample by category, with the gutter, an expanded object and a flat selection.
    QStringList categories;
    Open(3, [&](TDlgIDESettings& d) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        // All three boxes start unchecked, so each click turns its option on.
        for (QCheckBox* box : {d.InspectorsPage->cShowCategories, d.InspectorsPage->cGutterVisible,
                               d.InspectorsPage->cSelectionStyleFlat})
            Click(box);
        TELPropertyInspector& sample = *d.InspectorsPage->Inspector1;
        // When arranged by category, the model's top-level rows are the category names.
        for (int row = 0; row < sample.model()->rowCount(); ++row)
            categories << sample.model()->index(row, 0).data().toString();
        // FindRow's index carries the value (its data is read as a value above), so it is moved to
        // column 0 before it is expanded.
        sample.expand(sample.FindRow(u"ActivePage"_s).siblingAtColumn(0));
        sample.setCurrentIndex(sample.FindRow(u"Left"_s));
        EXPECT_TRUE(SaveGrab(d, u"settings-ObjectInspectorsByCategory.png"_s));
    }, ClickCancel);
    // The categories appear in alphabetical order.
    EXPECT_EQ(categories, (QStringList{u"Help and Hints"_s, u"Input"_s, u"Layout"_s, u"Miscellaneous"_s, u"Visual"_s}));
}

} // namespace
