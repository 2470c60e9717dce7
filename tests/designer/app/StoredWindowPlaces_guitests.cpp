// The settings file is outside data (a file an earlier version left, or a damaged one): every
// place and size it stores for a window is brought within the work area as it is read, and
// nothing in it opens a modal window at the start.
#include "designer/app/VelmoranMainWin.h"

#include "common/Grabs.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/app/UnitIDEForms.h"
#include "designer/support/DesignerTestSupport.h"
#include "kernel/IDEFormPlacement.h"
#include "kernel/IDEFormRegistry.h"
#include "kernel/MBaseSuperMemINI.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QWidget>
#include <climits>
#include <gtest/gtest.h>

namespace {

// The work area the windows are placed on: a 24-pixel panel above it.
const TFormRect kArea{0, 24, 1280, 1000};

class StoredWindowPlacesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FPreviousArea = SetWorkAreaSeam([] { return kArea; });
        CreateIDEGlobals();
        FModule = std::make_unique<TSkinModule>();
        // A modal window is noted and closed, so that the start goes on.
        SetModalHook([this](QDialog& dialog) {
            FModalWindows << QString::fromLatin1(dialog.metaObject()->className());
            dialog.done(mrCancel);
        });
    }
    void TearDown() override
    {
        SetModalHook({});
        FWindow.reset();
        SetProgramSettings(nullptr);
        FModule.reset();
        FreeIDEGlobals();
        SetWorkAreaSeam(FPreviousArea);
    }

    /** The settings file as text, written where the program reads it. */
    void WriteSettingsFile(const QByteArray& text)
    {
        QFile file(FFolder.ConfigFile(QStringLiteral("VelmoranSettings.log")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    TVLMMainWindow& Start()
    {
        RegisterIDEForms();
        FWindow = std::make_unique<TVLMMainWindow>(QStringList{QStringLiteral("velmoran")});
        FWindow->show();
        QApplication::processEvents();
        return *FWindow;
    }

    DesignerTest::TProgramFolderScope FFolder;
    TScriptedDialogsGuard FDialogs;
    std::unique_ptr<TSkinModule> FModule;
    std::unique_ptr<TVLMMainWindow> FWindow;
    QStringList FModalWindows;
    TWorkAreaSeam FPreviousArea;
};

// A window that can be open when the program ends (the image editor) is opened again at the
// start; the settings dialog and the builder run only modally, so a stored Visible=1 for them
// is damage: neither is made, no modal loop runs and no message is shown.
TEST_F(StoredWindowPlacesTest, OnlyWindowsThatCanBeOpenAtTheEndAreReopenedAtTheStart)
{
    WriteSettingsFile("[DlgIDESettings]\nVisible=1\n[SkinBuild]\nVisible=1\n[VelmoranImageEditor]\nVisible=1\n");
    Start();
    EXPECT_EQ(FModalWindows, QStringList());
    EXPECT_EQ(FDialogs->Texts(), QStringList());
    EXPECT_TRUE(FindIDEFormClassRecByName(QStringLiteral("DlgIDESettings"))->Instance.isNull());
    EXPECT_TRUE(FindIDEFormClassRecByName(QStringLiteral("SkinBuild"))->Instance.isNull());
    const TIDEFormClassRec* editor = FindIDEFormClassRecByName(QStringLiteral("VelmoranImageEditor"));
    ASSERT_FALSE(editor->Instance.isNull());
    EXPECT_TRUE(editor->Instance->isVisible());
    EXPECT_TRUE(FWindow->isVisible());
}

// Every registered window, the main window among them, placed from hostile values as its first
// opening places it: its size within the work area (and so within the toolkit's limits), its
// top-left corner on the screen, and it paints.
TEST_F(StoredWindowPlacesTest, EveryWindowsStoredPlaceIsBroughtWithinTheWorkArea)
{
    TVLMMainWindow& main = Start();
    struct TCase {
        const char* What;
        int X, Y, W, H;
    };
    const TCase cases[] = {
        {"the largest integers", INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {"the largest sizes at a place on the screen", 10, 10, INT_MAX, INT_MAX},
        {"the toolkit's largest size", 0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX},
        {"the smallest integers", INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {"negative places and sizes", -5000, -300, -640, -480},
        {"zero", 0, 0, 0, 0},
        {"far places with a usual size", 2000000000, -2000000000, 500, 400},
        {"one pixel", 1, 1, 1, 1},
    };
    TSuperMemINI* ini = GetSettingsIni();
    TIDEFormsClassesList& windows = GetIDEFormsClassesList();
    ASSERT_EQ(windows.Count(), 10); // the nine tool windows and the main window
    for (const TCase& c : cases) {
        for (int i = 0; i < windows.Count(); ++i) {
            TIDEFormClassRec& rec = windows.Items(i);
            const std::string what = c.What + std::string(": ") + rec.Name.toStdString();
            ini->WriteInteger(rec.Name, QStringLiteral("PosX"), c.X);
            ini->WriteInteger(rec.Name, QStringLiteral("PosY"), c.Y);
            ini->WriteInteger(rec.Name, QStringLiteral("PosW"), c.W);
            ini->WriteInteger(rec.Name, QStringLiteral("PosH"), c.H);
            rec.Positioned = false;
            TCommonIDEForm* form = rec.SingleExisting ? rec.Instance.data() : GetIDEForm(rec.Name, nullptr);
            ASSERT_TRUE(form) << what;
            form->LoadFormPosition(ini, rec);
            form->show();
            QApplication::processEvents();
            EXPECT_LE(form->width(), kArea.W) << what;
            EXPECT_LE(form->height(), kArea.H) << what;
            EXPECT_GE(form->x(), 0) << what;
            EXPECT_LT(form->x(), kArea.X + kArea.W) << what;
            EXPECT_GE(form->y(), 0) << what;
            EXPECT_LT(form->y(), kArea.Y + kArea.H) << what;
            const QImage picture = form->grab().toImage();
            EXPECT_EQ(picture.size(), form->size()) << what;
            if (&c == cases)
                SaveGrab(picture, QStringLiteral("stored-place-largest-%1.png").arg(rec.Name));
            if (form != &main)
                form->hide();
        }
    }
}

} // namespace
