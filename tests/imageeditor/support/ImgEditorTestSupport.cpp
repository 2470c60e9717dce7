/*
 * Sets the editor's settings globals back to fixed start values around each test, and checks that
 * a grabbed form's visible widgets all got a size.
 */
#include "imageeditor/support/ImgEditorTestSupport.h"

#include "common/Grabs.h"
#include "imageeditor/xImgModule.h"
#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"
#include "imaging/files/XGR32_Procedures.h"
#include "kernel/FCommonProgramVars.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Paths.h"

#include <QDir>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

TFreshEditorRun::TFreshEditorRun(bool withProgramSettings)
{
    // Reset runs before the settings object is made, because Reset sets the program settings to
    // null.
    Reset();
    if (withProgramSettings)
        SetProgramSettings(TCommonProgramSettings::Create());
}

TFreshEditorRun::~TFreshEditorRun()
{
    // Reset runs again on the way out, so whatever the test changed doesn't reach the next test.
    Reset();
}

void TFreshEditorRun::Reset()
{
    SetProgramSettings(nullptr);
    FreeIDEGlobals();
    ResetImageEditorSettings(GetImgDataModule());
    LastFormsPosX = 0;
    LastFormsPosY = 0;
    BackgroundColorGlobal = 0x00FFFFFFu;
    UnUsedFillColorGlobal = 0x7F3F3F3Fu;
    UnUsedRectColorGlobal = 0xFF00FF00u;
}

void GrabAndCheckLaidOut(QWidget& widget, const char* name)
{
    SaveGrab(widget, name);
    // findChildren searches recursively by default, so nested widgets are checked too; hidden ones
    // are skipped because the layout gives them no geometry.
    for (QWidget* child : widget.findChildren<QWidget*>())
        if (child->isVisible()) {
            EXPECT_FALSE(child->geometry().isEmpty()) << child->objectName().toStdString();
        }
}
