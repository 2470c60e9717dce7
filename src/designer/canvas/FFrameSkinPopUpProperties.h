#pragma once
// The explorer's property frame of a popup: its FILENAME and its four closing rules on the
// "Properties" tab and the popup editor on the "Editor" tab.
//
// For the skin explorer:
// - ShowPopUp (popup) when a popup is selected;
// - PopUpEditor->ShowPopUp (nullptr) before the popup shown, or its content, is freed or
//   overwritten (see PopUpEditorController.h);
// - OnNameChanged: told after the user changed FILENAME;
// - LoadLayout / StoreLayout: the popup editor's splitter positions from / to the settings.
// A popup file loaded in the editor changes the closing rules without refilling the boxes;
// they show the new rules when the popup is shown again.

#include <QFrame>
#include <functional>

class QCheckBox;
class QLineEdit;
class QTabWidget;
class TFramePopUpEditor;
class TSkinPopUp;

class TFrameSkinPopUpProperties : public QFrame {
public:
    explicit TFrameSkinPopUpProperties(QWidget* parent = nullptr);
    ~TFrameSkinPopUpProperties() override;

    /** The controls show popup (null: nothing); the popup editor stores its layers and shows it. */
    void ShowPopUp(TSkinPopUp* popup);
    TSkinPopUp* PopUp() const { return FPopUp; }
    void LoadLayout();
    void StoreLayout();

    std::function<void()> OnNameChanged;
    bool Updating = false;

    QTabWidget* PageControl1;
    QLineEdit* EditFileName;
    QCheckBox* CheckCLOSE_ANYCOMMAND;
    QCheckBox* CheckCLOSE_FOCUSLOST;
    QCheckBox* CheckCLOSE_OTHERPOPUPS;
    QCheckBox* CheckCLOSE_INDICATOR;
    TFramePopUpEditor* PopUpEditor;

    static constexpr int PropertiesTab = 0;
    static constexpr int EditorTab = 1;

private:
    void FillControls();
    void FileNameEdited(const QString& text);
    /** A box was clicked: the rule is 1 when ticked, else 0, and the popup is changed. */
    void RuleClicked(QCheckBox* box, bool ticked);

    TSkinPopUp* FPopUp = nullptr;
};
