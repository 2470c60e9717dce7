#pragma once
// The page editor and the popup editor as windows of their own, opened through the IDE window
// registry ("SkinPageEditor", "SkinPopUpEditor") on the page or popup to edit, until the skin
// explorer hosts their property frames itself. Each window holds one property frame with its
// editor, showing the "Editor" tab; closing the window lets go of what it showed.
//
// ShowIDEForm (name, page or popup, 0, -1, 0) shows the item; with anything else (the start-up
// reopening, with nothing) the window shows nothing and stays as it is.
// DetachEditorWindows () detaches both editors where their windows exist, before the skin's
// content they may show is freed (New, Open, whole-skin import).

#include "kernel/TCommonIDEForm.h"

#include <QString>

class TFrameSkinPageProperties;
class TFrameSkinPopUpProperties;

class TSkinPageEditorWindow : public TCommonIDEForm {
    Q_OBJECT
public:
    explicit TSkinPageEditorWindow(QWidget* parent = nullptr);
    ~TSkinPageEditorWindow() override;

    /** The registered name. */
    static const QString FormName;
    /** The window of this run, when the registry made it. */
    static TSkinPageEditorWindow* Instance();

    /** (page, ...): shows the page and the window; answers 0. */
    int ExecuteFor(TPersistent* obj, int arg1, int arg2, int arg3) override;

    /** The page let go of (its layers stored first); the caption names none. */
    void ShowNothing();

    TFrameSkinPageProperties* PageProperties;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void UpdateCaption();
};

class TSkinPopUpEditorWindow : public TCommonIDEForm {
    Q_OBJECT
public:
    explicit TSkinPopUpEditorWindow(QWidget* parent = nullptr);
    ~TSkinPopUpEditorWindow() override;

    static const QString FormName;
    static TSkinPopUpEditorWindow* Instance();

    /** (popup, ...): shows the popup and the window; answers 0. */
    int ExecuteFor(TPersistent* obj, int arg1, int arg2, int arg3) override;

    /** The popup let go of (its layers stored first); the caption names none. */
    void ShowNothing();

    TFrameSkinPopUpProperties* PopUpProperties;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void UpdateCaption();
};

/** Both editors show nothing (their layers stored first), where their windows exist. */
void DetachEditorWindows();
/** The editors' splitter positions from / into the program settings, where their windows exist. */
void LoadEditorWindowsLayout();
void StoreEditorWindowsLayout();
