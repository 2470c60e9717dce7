#include "designer/app/UnitIDEForms.h"

#include "designer/app/GenDlgIDESettings.h"
#include "designer/build/GenDlgSkinBuildDlg.h"
#include "designer/objecteditors/PageObjectImageEditors.h"
#include "designer/tester/GenDlgSkinTester.h"
#include "imageeditor/FVelmoranImageEditor.h"
#include "kernel/IDEFormRegistry.h"

namespace {

struct TToolWindow {
    const char* Name;
    const TIDEFormClassRef* (*FormClass)();
};

// Window captions: "VelmoranImageEditor" none of its own, "DlgIDESettings" "Settings",
// "SkinBuild" "Skin Builder", "DlgSkinTester" "Skin Tester", "EditPicture" "Picture Object
// Editor", "EditMaskedButton" "Masked & Pressed Object Editor", "EditButton" "Button Object
// Editor", "EditMasked" "Masked Object Editor", "EditMasked3StageObj" "Masked Object with
// 3 Stages Editor".
const TToolWindow kToolWindows[] = {
    {"VelmoranImageEditor", IDEFormClass<TVelmoranImageEditor>},
    {"DlgIDESettings", IDEFormClass<TDlgIDESettings>},
    {"SkinBuild", IDEFormClass<TSkinBuild>},
    {"DlgSkinTester", IDEFormClass<TDlgSkinTester>},
    {"EditPicture", IDEFormClass<TEditPicture>},
    {"EditMaskedButton", IDEFormClass<TEditMaskedButton>},
    {"EditButton", IDEFormClass<TEditButton>},
    {"EditMasked", IDEFormClass<TEditMasked>},
    {"EditMasked3StageObj", IDEFormClass<TEditMasked3StageObj>},
};

} // namespace

void RegisterIDEForms()
{
    for (const TToolWindow& window : kToolWindows)
        if (window.FormClass)
            RegisterIDEForm(QLatin1String(window.Name), window.FormClass(), 0, 0, 0);
}
