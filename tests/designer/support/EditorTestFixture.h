#pragma once
// What the page and popup editors' tests stand on: the object classes and the inspector's
// tables registered, a fresh program folder and settings, scripted dialogs, the data module
// and a skin; and for the tests of the shown forms, the canvas' view seen through its control.

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/canvas/ObjectsCanvasController.h"
#include "designer/canvas/ObjectsCanvasFrame.h"
#include "designer/canvas/UnitEditorLayers.h"
#include "designer/support/DesignerTestSupport.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/ImageViewWidget.h"
#include "platform/widgets/RubberBandLayer.h"

#include <gtest/gtest.h>

namespace DesignerTest {

class TEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterPageObjectClasses();
        RegisterInspectorTables();
    }
    void SetUp() override { SetProgramSettings(TProgramSettings::Create()); }
    void TearDown() override
    {
        // The editors go first: they store into the settings' and the skin's objects.
        FreeEditors();
        FreeIDEGlobals();
        SetProgramSettings(nullptr);
    }
    virtual void FreeEditors() = 0;

    TProgramFolderScope Folder;
    TScriptedDialogsGuard Dialogs;
    TSkinModule Module;
    TSkinComponent Skin;
};

/** A shown editor form: its canvas' view, and screen pixels as the view's control shows them. */
class TEditorFormTest : public TEditorTest {
protected:
    virtual TObjectsCanvasFrame& Form() const = 0;
    virtual TObjectsCanvasController& Canvas() const = 0;

    TImgView32& View() const { return Form().View(); }
    QWidget* Viewport() const { return Form().ImgView->viewport(); }
    QPoint At(int x, int y) const { return View().BitmapToControl(QPoint(x, y)); }
    TFloatRect Selection() const { return Canvas().RubberBand()->Location(); }
};

} // namespace DesignerTest
