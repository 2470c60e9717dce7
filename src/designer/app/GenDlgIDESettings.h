#pragma once
// The "Settings" dialog ("DlgIDESettings"): reopening the last project, the three working
// folders, the image editor's settings page and the object inspectors' page, all on the one
// program settings object. Opened by name, modally, on a given page:
//
//     ShowIDEForm("DlgIDESettings", nullptr, 0, 2, 0)   // page 2 "Image Editor"; mrOk or mrCancel
//
// OK stores every page; Cancel stores nothing - except what "Set Default values" and the
// inspector page's Load, Save and Default did, which take effect at once (their hints say so).

#include "kernel/TCommonIDEForm.h"

#include <QString>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TImageEditorSet;
class TInspectorsSettings;
class TPageControlInfo;

class TDlgIDESettings : public TCommonIDEForm {
    Q_OBJECT
public:
    /** FormCreate: the two settings pages on theirs. */
    explicit TDlgIDESettings(QWidget* parent = nullptr);
    ~TDlgIDESettings() override;

    static constexpr int HelpContext = 30060;
    /** Always modal (ExecuteFor): never reopened at the start. */
    static constexpr bool ModalOnly = true;
    /** The registered name. */
    static const QString FormName;

    /** The pages by index. */
    enum TPage { GeneralPage, DirectoriesPage, ImageEditorPageIndex, InspectorsPageIndex, PageCount };

    /** Without the program settings: 0, nothing shown. Otherwise the sample inspector shows the
     *  page control, ShowSettings, the page of index page (0 to 3, any other number page 0)
     *  comes to the front, and a hidden dialog runs modally: the answer is its modal result
     *  (mrOk, or mrCancel however else it was closed). A dialog visible already answers 0.
     *  A page that could not read all its settings reports it and the dialog opens with what
     *  was read. */
    int ExecuteFor(TPersistent* obj, int arg1, int page, int arg3) override;

    /** Every page from the settings. */
    void ShowSettings();
    /** Every page into the settings (the folders as typed, not tested). */
    void StoreSettings();
    /** "Set Default values": the settings object's defaults (the open project keeps its file
     *  name), then ShowSettings. At once: Cancel does not undo it. The image editor page is
     *  read again from the settings INI, not reset. */
    void BitBtn3Click();
    /** Tags 1 to 3: the folder picker from Edit1, Edit2 or Edit3; a chosen folder goes into
     *  that edit with a trailing "/". Then the dialog comes to the front. Other tags: nothing. */
    void DirButton1Click(int tag);

    /** Closing in any way runs FormClose with the modal result (the close box is Cancel). */
    void done(int result) override;
    void reject() override;

    /** The note on what takes effect at once. */
    static const QString AtOnceNote;

    // The dialog's controls, named as the dialog names them.
    QTabWidget* FlatPageControl1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QToolButton* DirButton1 = nullptr;
    QToolButton* DirButton2 = nullptr;
    QToolButton* DirButton3 = nullptr;
    TImageEditorSet* ImageEditorPage = nullptr;
    TInspectorsSettings* InspectorsPage = nullptr;
    QLabel* LabelAtOnce = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    /** StoreSettings when closed with OK; otherwise nothing. */
    void FormClose(int modalResult);
    QWidget* BuildGeneralPage();
    QWidget* BuildDirectoriesPage();
    QLineEdit* FolderEdit(int tag) const;

    std::unique_ptr<TPageControlInfo> FPageControlInfo;
};
