#include "designer/PageObjectEditorForm.h"

#include "document/XSkinPageObjects.h"

TPageObjectEditorForm::TPageObjectEditorForm(QWidget* parent) : TCommonIDEForm(parent) {}

QString PageObjectEditorName(const TPageObject* object)
{
    struct TEditorOf {
        const TWItemClassRef& Class;
        const char* Name;
    };
    // Tested in this order: the first class the object is picks the editor.
    static const TEditorOf editors[] = {
        {TPageMaskedPicture3Stages::StaticClass(), "EditMasked3StageObj"},
        {TPageMaskedCustomButton::StaticClass(), "EditMaskedButton"},
        {TPageCustomButton::StaticClass(), "EditButton"},
        {TPageMaskedPicture::StaticClass(), "EditMasked"},
        {TPagePicture::StaticClass(), "EditPicture"},
    };
    if (object)
        for (const TEditorOf& editor : editors)
            if (object->InheritsFrom(editor.Class))
                return QString::fromLatin1(editor.Name);
    return {};
}
