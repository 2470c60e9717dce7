#pragma once
// What the tests of the page-object image editors' windows stand on: the object classes and
// picture formats registered, the program's forms registered afresh for each test, a fresh
// program folder, scripted dialogs, the data module and a list of objects to edit; at the end
// the modal hook and the image editor seam back to none and the forms freed.

#include "designer/app/ProgramModule.h"
#include "designer/app/UnitIDEForms.h"
#include "designer/objecteditors/PageObjectImagesModel.h"
#include "designer/support/DesignerTestSupport.h"
#include "document/XSkinPageObjects.h"
#include "imageeditor/APIForImagesReg.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ModalRunner.h"

#include <gtest/gtest.h>

namespace DesignerTest {

class TImageEditorsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterPageObjectClasses();
        RegisterImageFormats();
    }
    void SetUp() override
    {
        FreeIDEGlobals();
        RegisterIDEForms();
    }
    void TearDown() override
    {
        SetModalHook(nullptr);
        SetImageEditorSeam(nullptr);
        Objects.Clear();
        FreeIDEGlobals();
    }

    TProgramFolderScope Folder;
    TScriptedDialogsGuard Dialogs;
    TSkinModule Module;
    TPageObjectsList Objects;
};

} // namespace DesignerTest
