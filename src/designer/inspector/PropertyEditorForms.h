#pragma once
// What the inspector's colour, bitmap and picture windows share: the text that names the
// edited property, their tool bars, and the frame of the two picture windows. It lives with the
// inspector, its first user; the page-object image editors take it from here too.

#include "kernel/TCommonIDEForm.h"

#include <QString>
#include <functional>

class QAction;
class QToolBar;
class QVBoxLayout;
class TPersistent;

/** The component's name (its published Name), "." and text when object is a component, else
 *  text alone. */
QString ComponentQualifiedText(const TPersistent* object, const QString& text);

/** A tool bar button: caption as its text and hint, the data module's picture of ImageList1
 *  when image is one (>= 0) and the module exists; the handler runs guarded (an error is
 *  shown in an error box). */
QAction* AddToolAction(QToolBar& bar, const QString& objectName, const QString& caption, int image,
                       std::function<void()> handler);

/** The bitmap and picture windows' common frame: an editor window (sizeable tool window, on
 *  top, centred, freed when it closes) with the tool bar "Apply and Close", "Close", "Apply",
 *  then open, save, copy, paste and clear, over a column the window fills below it. */
class TPictureToolWindow : public TCommonIDEForm {
    Q_OBJECT
public:
    /** The edited copy into the property, when the window still has one to apply to. */
    virtual void ApplyToProperty() = 0;
    virtual void ToolOpenClick() = 0;
    virtual void ToolSaveClick() = 0;
    virtual void ToolCopyClick() = 0;
    virtual void ToolPasteClick() = 0;
    virtual void ToolClearClick() = 0;
    /** ApplyToProperty, then the window closes. */
    void ToolOkClick();
    void ToolCancelClick();

    QToolBar* ToolBar1 = nullptr;
    QAction* ToolOk = nullptr;
    QAction* ToolCancel = nullptr;
    QAction* ToolOpen = nullptr;
    QAction* ToolSave = nullptr;
    QAction* ToolCopy = nullptr;
    QAction* ToolPaste = nullptr;
    QAction* ToolClear = nullptr;

protected:
    /** applyName: the object name of the "Apply" button, answered by ApplyAction. */
    TPictureToolWindow(const QString& objectName, const QString& caption, const QString& applyName,
                       QWidget* parent);

    QAction* ApplyAction() const { return FApplyAction; }
    /** The first size: at least as wide as the whole tool bar, so no button starts hidden. */
    void ResizeShowingToolBar(int width, int height);
    /** The column under the tool bar. */
    QVBoxLayout& Column() const { return *FColumn; }

private:
    QAction* FApplyAction = nullptr;
    QVBoxLayout* FColumn = nullptr;
};
