#pragma once
// The base of the page-object image editors: the windows that edit the pictures of one page
// object, opened by registered name, and the apply callback through which the canvas that
// opened one re-renders the object.

#include "kernel/TCommonIDEForm.h"

#include <QString>
#include <functional>

class TPageObject;

/** A page-object image editor. The editors themselves register under the names that
 *  PageObjectEditorName gives; a caller fetches the window with GetIDEForm, sets OnApply and
 *  opens it with ShowIDEForm (name, object, 0, 0, 0) for modeless work with Apply, or
 *  (name, object, 0, 1, 0) modally. */
class TPageObjectEditorForm : public TCommonIDEForm {
    Q_OBJECT
public:
    explicit TPageObjectEditorForm(QWidget* parent = nullptr);

    /** Called with the editor as sender after each apply into the edited object; set by the
     *  caller before it opens the window, not published. */
    std::function<void(TCommonIDEForm* sender)> OnApply;
};

/** The registered name of the editor for the object's pictures, by the first class the object
 *  is: "EditMasked3StageObj", "EditMaskedButton", "EditButton", "EditMasked", "EditPicture";
 *  empty for labels, the TODAY list and no object. */
QString PageObjectEditorName(const TPageObject* object);
