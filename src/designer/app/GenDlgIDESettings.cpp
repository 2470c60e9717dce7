/*
 * Shows and edits the program settings in a four-page tabbed dialog, moving values between its
 * widgets and one program settings object. ExecuteFor gives the sample inspector a
 * TPageControlInfo that describes the dialog's own tab widget, fills every page through
 * ShowSettings, brings the requested page to the front and runs the dialog modally. Every way of
 * closing passes through done, which runs FormClose, so StoreSettings runs only for mrOk. "Set
 * Default values" writes to the settings object straight away. Its handler and the folder buttons
 * run under RunGuarded, which the ExecuteFor comment relies on to show an error and carry on.
 */
#include "designer/app/GenDlgIDESettings.h"

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/FrameInspectorsSettings.h"
#include "designer/app/InspectedPageControl.h"
#include "designer/app/ProgramModule.h"
#include "designer/inspector/FrameGenInspector.h"
#include "imageeditor/XImgFrameEditorSettings.h"
#include "kernel/WHtmlHelp.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Paths.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/PropertyInspector.h"
#include "platform/widgets/UiBoundary.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Serves as both the check box's caption and its tooltip.
const QString kLoadLastProject = u"Load Last Skin Project when Velmoran Start ?"_s;
const QString kDefaultsHint = u"Set Default values to All pages"_s;
} // namespace

const QString TDlgIDESettings::FormName = u"DlgIDESettings"_s;
// Shown under the tabs; it names the actions that write the settings before OK is pressed.
const QString TDlgIDESettings::AtOnceNote =
    u"\"Set Default values\", and Load, Save and Default of the Object Inspectors page, change the "
    "settings at once: Cancel does not undo them."_s;

// The order of the addTab calls fixes the tab indexes that the TPage enum and ExecuteFor's page
// argument assume: General 0, Directories 1, Image Editor 2, Object Inspectors 3.
TDlgIDESettings::TDlgIDESettings(QWidget* parent) : TCommonIDEForm(parent)
{
    setObjectName(FormName);
    setWindowTitle(u"Settings"_s);
    SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
    // Because the window stays on top, the folder buttons use PickFolderForWindow, so the picker
    // is not hidden behind it.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    SetPosition(TPosition::poScreenCenter);

    FlatPageControl1 = new QTabWidget(this);
    FlatPageControl1->setObjectName(u"FlatPageControl1"_s);
    FlatPageControl1->addTab(BuildGeneralPage(), u"General"_s);
    FlatPageControl1->addTab(BuildDirectoriesPage(), u"Directories"_s);
    // The two settings pages are created without a parent; addTab reparents them, so the tab
    // widget owns and deletes them.
    ImageEditorPage = new TImageEditorSet;
    FlatPageControl1->addTab(ImageEditorPage, u"Image Editor"_s);
    InspectorsPage = new TInspectorsSettings;
    FlatPageControl1->addTab(InspectorsPage, u"Object Inspectors"_s);

    LabelAtOnce = new QLabel(AtOnceNote, this);
    LabelAtOnce->setObjectName(u"LabelAtOnce"_s);
    LabelAtOnce->setWordWrap(true);
    BitBtn3 = new QPushButton(u"Set Default values"_s, this);
    BitBtn3->setObjectName(u"BitBtn3"_s);
    BitBtn3->setToolTip(kDefaultsHint + u"\nTakes effect at once: Cancel does not undo it."_s);
    OKButton = new QPushButton(u"OK"_s, this);
    OKButton->setObjectName(u"OKButton"_s);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(u"Cancel"_s, this);
    CancelButton->setObjectName(u"CancelButton"_s);
    // OK and Cancel call done directly, and done guards FormClose itself.
    connect(BitBtn3, &QPushButton::clicked, this, [this] { RunGuarded([this] { BitBtn3Click(); }); });
    connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn3);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FlatPageControl1, 1);
    layout->addWidget(LabelAtOnce);
    layout->addLayout(buttons);

    // The sample inspector's rows follow the page control.
    FPageControlInfo = std::make_unique<TPageControlInfo>(FlatPageControl1);
    // Keeps the ActivePage and TabIndex rows of the sample in step with the tab the user picks.
    connect(FlatPageControl1, &QTabWidget::currentChanged, this, [this] { InspectorsPage->Inspector1->UpdateItems(); });

    // F1 shows the dialog's help topic.
    auto* contextHelp = new QAction(this);
    contextHelp->setShortcut(QKeySequence::HelpContents);
    connect(contextHelp, &QAction::triggered, this, [] { ApplicationHelpContext(HelpContext); });
    addAction(contextHelp);

    // Every page shown whole, the inspector page's swatches beside its sample without scrolling.
    resize(sizeHint().expandedTo(QSize(620, 470)));
}

// Members are destroyed after this body and child widgets after that, so the inspector would
// briefly hold a pointer to the freed FPageControlInfo; clearing it first removes that pointer.
TDlgIDESettings::~TDlgIDESettings()
{
    // The sample inspector must not outlive what it shows.
    InspectorsPage->Inspector1->Clear();
}

// A stretch under the single check box keeps it at the top of the page.
QWidget* TDlgIDESettings::BuildGeneralPage()
{
    auto* page = new QWidget;
    CheckBox1 = new QCheckBox(kLoadLastProject, page);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox1->setToolTip(kLoadLastProject);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(CheckBox1);
    layout->addStretch(1);
    return page;
}

// Each folder takes three grid rows: a caption at row 3i spanning both columns, the edit and its
// button at 3i+1, and a 10-pixel gap at 3i+2. For i = 2 these are rows 6, 7 and 8, so row 9 takes
// the spare height.
QWidget* TDlgIDESettings::BuildDirectoriesPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setVerticalSpacing(4);
    const char* const captions[] = {"Directory for Skin Projects Files", "Directory for Z208 Skins Files",
                                    "Directory to Find Images Files"};
    // Pointers to the member pointers, so the loop fills Edit1 to Edit3 and DirButton1 to
    // DirButton3 in order.
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3};
    QToolButton** buttons[] = {&DirButton1, &DirButton2, &DirButton3};
    for (int i = 0; i < 3; ++i) {
        // The tag is 1 to 3, matching the object-name suffix and the cases of FolderEdit.
        const int tag = i + 1;
        auto* edit = new QLineEdit(page);
        edit->setObjectName(u"Edit"_s + QString::number(tag));
        auto* button = new QToolButton(page);
        button->setObjectName(u"DirButton"_s + QString::number(tag));
        button->setText(u"..."_s);
        button->setToolTip(u"Choose a folder"_s);
        // Each button's lambda captures its own tag, so all three share one handler.
        connect(button, &QToolButton::clicked, this, [this, tag] { RunGuarded([this, tag] { DirButton1Click(tag); }); });
        auto* caption = new QLabel(QLatin1String(captions[i]), page);
        caption->setBuddy(edit);
        grid->addWidget(caption, 3 * i, 0, 1, 2);
        grid->addWidget(edit, 3 * i + 1, 0);
        grid->addWidget(button, 3 * i + 1, 1);
        // A gap between the groups.
        grid->setRowMinimumHeight(3 * i + 2, 10);
        *edits[i] = edit;
        *buttons[i] = button;
    }
    grid->setRowStretch(9, 1);
    return page;
}

// Maps a button tag to its edit; any other tag gives null, and DirButton1Click then does nothing.
QLineEdit* TDlgIDESettings::FolderEdit(int tag) const
{
    switch (tag) {
    case 1: return Edit1;
    case 2: return Edit2;
    case 3: return Edit3;
    default: return nullptr;
    }
}

// The base class call runs first. Without settings, the answer is 0 and nothing is shown or
// changed.
int TDlgIDESettings::ExecuteFor(TPersistent* obj, int arg1, int page, int arg3)
{
    TCommonIDEForm::ExecuteFor(obj, arg1, page, arg3);
    if (!GetProgramSettings())
        return 0;
    TELPropertyInspector& sample = *InspectorsPage->Inspector1;
    // Clearing first leaves the page control as the inspector's only object each time the dialog
    // opens.
    sample.Clear();
    sample.Add(FPageControlInfo.get());
    // A setting that does not read (a damaged image editor section, say) must not keep the
    // dialog shut, or it could never be set right here: the error is shown, and the pages
    // show what was read.
    RunGuarded([this] { ShowSettings(); });
    // An out-of-range page falls back to General: for example 7 or -1 gives 0, while 2 gives Image
    // Editor.
    FlatPageControl1->setCurrentIndex(page >= 0 && page < PageCount ? page : GeneralPage);
    // An already visible dialog gets its pages refreshed but does not start a second modal loop.
    if (isVisible())
        return 0;
    return RunModal(*this);
}

// With no settings object the widgets keep what they show.
void TDlgIDESettings::ShowSettings()
{
    TProgramSettings* settings = GetProgramSettings();
    if (!settings)
        return;
    Edit1->setText(settings->DirforSkinProjects);
    Edit2->setText(settings->DirForZ208Skins);
    Edit3->setText(settings->DirForImages);
    CheckBox1->setChecked(settings->LoadLastProject);
    // The inspector page first: it cannot fail, the image editor page's re-read can.
    InspectorsPage->ShowSettings(settings);
    ImageEditorPage->ShowSettings();
}

// Called only from FormClose on OK. The folder texts are stored unchecked, exactly as typed.
void TDlgIDESettings::StoreSettings()
{
    TProgramSettings* settings = GetProgramSettings();
    if (!settings)
        return;
    settings->DirforSkinProjects = Edit1->text();
    settings->DirForZ208Skins = Edit2->text();
    settings->DirForImages = Edit3->text();
    settings->LoadLastProject = CheckBox1->isChecked();
    ImageEditorPage->StoreSettings();
    InspectorsPage->StoreSettings(settings);
}

// LastProjectFile is saved around SetDefaults and put back, so only the other settings are reset.
void TDlgIDESettings::BitBtn3Click()
{
    TProgramSettings* settings = GetProgramSettings();
    if (!settings)
        return;
    // The open project keeps its file: its name is no setting of any page, and losing it would
    // send the next Save to Save As while the caption still names the file.
    const QString project = settings->LastProjectFile;
    settings->SetDefaults();
    settings->LastProjectFile = project;
    // Pushes the default inspector settings to every open inspector now, not at OK, which is why
    // Cancel cannot undo this.
    TFrameInspector::ApplyInspectorSettingsToAll();
    ShowSettings();
}

void TDlgIDESettings::DirButton1Click(int tag)
{
    // A cancelled picker returns an empty optional and leaves the edit's text as it was.
    QLineEdit* edit = FolderEdit(tag);
    if (!edit)
        return;
    // The native separator: every folder the program builds ends in "/".
    if (const std::optional<QString> folder = PickFolderForWindow(*this, edit->text()))
        edit->setText(IncludeTrailingPathDelimiter(*folder));
}

// Refreshes after the base class handles the event, so the sample reads the widget's shown
// geometry.
void TDlgIDESettings::showEvent(QShowEvent* event)
{
    TCommonIDEForm::showEvent(event);
    // The page control's place, size and visibility as shown, not as they were before.
    InspectorsPage->Inspector1->UpdateItems();
}

void TDlgIDESettings::FormClose(int modalResult)
{
    if (modalResult == mrOk)
        StoreSettings();
}

// Because FormClose is guarded, an error while storing is reported and the dialog still closes
// with the given result.
void TDlgIDESettings::done(int result)
{
    RunGuarded([&] { FormClose(result); });
    TCommonIDEForm::done(result);
}

// Escape and the close box end here; the result is mrCancel rather than QDialog's Rejected, so
// FormClose stores nothing.
void TDlgIDESettings::reject()
{
    done(mrCancel);
}
