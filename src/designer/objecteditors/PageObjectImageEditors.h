#pragma once
// The windows that edit the pictures of one page object: "EditPicture", "EditMasked",
// "EditButton", "EditMaskedButton" and "EditMasked3StageObj". Each shows every picture of its
// object side by side with its own tool bar (load, save, edit in the image editor, copy,
// paste, clear, zoom), makes masks from a picked colour in the masked editors, and applies the
// pictures and their names back into the object. The work is the model's
// (PageObjectImagesModel.h); the windows show it.
//
// Opened by registered name: modally for a new object from the object list, with
// ShowIDEForm (name, object, 0, 1, 0), whose answer is 1 after "Apply and Exit" and 2 after
// "Exit" or the close box; modelessly from a canvas layer with ShowIDEForm (name, object, 0,
// 0, 0) after setting OnApply, which then runs after each apply. Every ending of the window's
// work (either exit, the close box, the object being freed) drops OnApply, so a later opening
// never calls a callback an earlier caller left. A modal opening while the window is open
// answers 0 and leaves the open work alone. The window closes the moment its object is freed.
// "Exit", the close box, the program's end and a modeless opening while the window is open
// (for another object or the same one) ask before they drop pictures or names that were not
// applied: apply them into the object being edited, drop them, or stay (the opening then
// does not happen); while a picture is missing only drop or stay.

#include "designer/objecteditors/PageObjectEditorForm.h"
#include "designer/objecteditors/PageObjectImagesModel.h"

#include <QString>
#include <vector>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class TImage32Widget;
class TImgView32;
class TShapeControl;

class TPageObjectImagesForm : public TPageObjectEditorForm {
    Q_OBJECT
public:
    TPageObjectImagesForm(const TImageEditorDesc& desc, QWidget* parent);
    ~TPageObjectImagesForm() override;

    /** (object, -, 1 modal / else modeless, -). Without an object of the editor's class the
     *  window is emptied and 0 answered. Modal: the modal run's result (1 or 2), or 0 at once
     *  when the window is open already. Modeless: shown when hidden; 0. A modeless opening
     *  while the window is open asks about what was not applied first (AskAboutUnapplied,
     *  applying with the open work's callback); staying answers 0 and changes nothing. */
    int ExecuteFor(TPersistent* obj, int arg1, int arg2, int arg3) override;

    TPageObjectImagesModel& Model() { return FModel; }
    const TImageEditorDesc& Desc() const { return FModel.Desc(); }
    bool Modal() const { return FModal; }

    /** "Apply and Exit": apply, then 1 (modal) or close (modeless). */
    void ActionExitOkExecute();
    /** "Exit": 2 (modal) or close (modeless), without applying; with changes not applied it
     *  asks first (AskAboutUnapplied). */
    void ActionExitCancelExecute();
    /** At the program's end: with changes not applied, asks; Apply applies them, drop drops
     *  them (the slots show the object again), and False keeps the program running. */
    bool CloseQuery() override;
    /** "Apply" (modeless only). */
    void ActionApplyExecute();
    /** "Action Reset Zoom (Zoom=1) ". */
    void ActionResetZoomExecute();

    /** The controls of one slot, named after the slot's view. */
    struct TSlotControls {
        QLabel* Caption = nullptr;
        QToolBar* Bar = nullptr;
        QAction* Load = nullptr;
        QAction* Save = nullptr;
        QAction* EditImage = nullptr;
        QAction* Copy = nullptr;
        QAction* Paste = nullptr;
        QAction* Clear = nullptr;
        QAction* ZoomIn = nullptr;
        QAction* ZoomOut = nullptr;
        TImage32Widget* View = nullptr;
        /** Colour slots of the masked editors. */
        TShapeControl* Swatch = nullptr;
        QPushButton* MakeMask = nullptr;
    };
    const TSlotControls& Slot(int index) const { return FSlots[size_t(index)]; }
    TImgView32& View(int index) const;

    QToolBar* ToolBar1 = nullptr;
    QAction* ActionExitOk = nullptr;
    QAction* ActionExitCancel = nullptr;
    QAction* ActionApply = nullptr;
    QAction* ActionResetZoom = nullptr;
    /** The read-only note of the button and masked editors; null for the others. */
    QPlainTextEdit* Note = nullptr;

public slots:
    void done(int result) override;
    void reject() override;

private:
    /** How the question before unapplied changes are dropped was answered; Nothing: there
     *  were none, nothing was asked. */
    enum class TUnappliedAnswer { Nothing, Applied, Dropped, Stay };
    /** With changes not applied: "Apply" / drop / stay, or, while a picture is missing (what
     *  "Apply and Exit" refuses), drop / stay only. An Apply answer applies. */
    TUnappliedAnswer AskAboutUnapplied();
    QWidget* MakeSlotPanel(int index);
    /** The model's pictures, scales, swatch colours and enabled states into the controls. */
    void ShowModel();
    void ApplyToObject();
    /** The object was freed: the work ends at once. */
    void ObjectGone();

    TPageObjectImagesModel FModel;
    std::vector<TSlotControls> FSlots;
    bool FModal = false;
    /** The callback of the work that is open: OnApply as it was at the opening. */
    std::function<void(TCommonIDEForm*)> FWorkApply;
};

class TEditPicture : public TPageObjectImagesForm {
    Q_OBJECT
public:
    explicit TEditPicture(QWidget* parent = nullptr);
};

class TEditMasked : public TPageObjectImagesForm {
    Q_OBJECT
public:
    explicit TEditMasked(QWidget* parent = nullptr);
};

class TEditButton : public TPageObjectImagesForm {
    Q_OBJECT
public:
    explicit TEditButton(QWidget* parent = nullptr);
};

class TEditMaskedButton : public TPageObjectImagesForm {
    Q_OBJECT
public:
    explicit TEditMaskedButton(QWidget* parent = nullptr);
};

class TEditMasked3StageObj : public TPageObjectImagesForm {
    Q_OBJECT
public:
    explicit TEditMasked3StageObj(QWidget* parent = nullptr);
};
