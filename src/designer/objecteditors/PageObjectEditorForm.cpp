#include "designer/objecteditors/PageObjectEditorForm.h"

#include "designer/objecteditors/PageObjectImageSlots.h"
#include "document/XSkinPage.h"

TPageObjectEditorForm::TPageObjectEditorForm(QWidget* parent) : TCommonIDEForm(parent) {}

QString PageObjectEditorName(const TPageObject* object)
{
    // The editors are listed in the order they are tested: the first class the object is
    // picks its editor.
    if (object)
        for (const TImageEditorDesc* desc : PageObjectImageEditorDescs())
            if (object->InheritsFrom(desc->EditedClass))
                return QString::fromLatin1(desc->RegisteredName);
    return {};
}
