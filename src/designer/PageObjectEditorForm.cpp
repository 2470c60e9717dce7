#include "designer/PageObjectEditorForm.h"

#include "designer/PageObjectImageSlots.h"
#include "document/XSkinPage.h"

TPageObjectEditorForm::TPageObjectEditorForm(QWidget* parent) : TCommonIDEForm(parent) {}

QString PageObjectEditorName(const TPageObject* object)
{
    // The editors are listed in the order they are tested: the first class the object is
    // picks its editor.
    if (object)
        for (const TImageEditorSpec* spec : PageObjectImageEditorSpecs())
            if (object->InheritsFrom(spec->EditedClass))
                return QString::fromLatin1(spec->RegisteredName);
    return {};
}
