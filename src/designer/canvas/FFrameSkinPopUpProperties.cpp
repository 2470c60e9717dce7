/*
 * Builds the popup property frame: the first tab holds a file-name edit and, for each closing
 * rule, a check box with its explanation; the second tab holds the popup editor. Each box is tied
 * to its rule by position: row i of ClosingRules matches element i of the box arrays in the
 * constructor, FillControls and RuleClicked. Reading and writing a rule go through that row's
 * member-function pointers. User edits write straight into the popup and mark it changed, while
 * refills run with Updating set so they are not taken as edits.
 */
#include "designer/canvas/FFrameSkinPopUpProperties.h"

#include "designer/canvas/FFrameSkinPopUpEditor.h"
#include "designer/canvas/ItemNameEdits.h"
#include "designer/canvas/ObjectsCanvasController.h"
#include "document/XSkinPage.h"
#include "platform/widgets/UiBoundary.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

/** One closing rule: its box's caption, its explanation and the popup's field. */
struct TClosingRule {
    const char* Name;
    const char* Explanation;
    // These are pointers to the popup's getter and setter for this rule, called as (popup->*Get)()
    // and (popup->*Set)(value).
    int (TSkinPopUp::*Get)() const;
    void (TSkinPopUp::*Set)(int);
};

// The row order here must match the order of the box arrays below; moving a row without moving its
// box would tie that box to another rule.
const TClosingRule ClosingRules[4] = {
    {"CLOSE_ANYCOMMAND", "Popup will be closed after executing any command (located on this popup!) - like menus",
     &TSkinPopUp::CLOSE_ANYCOMMAND, &TSkinPopUp::SetCLOSE_ANYCOMMAND},
    {"CLOSE_FOCUSLOST", "Popup will be closed after clicking outside window (popup focus lost) - like menus",
     &TSkinPopUp::CLOSE_FOCUSLOST, &TSkinPopUp::SetCLOSE_FOCUSLOST},
    {"CLOSE_OTHERPOPUPS",
     "If this popup is being closed it will close all other popups as well  (like when submenu is closed it "
     "closes parent menu). If target popup doesn't have CLOSE_INDICATOR it will be closed",
     &TSkinPopUp::CLOSE_OTHERPOPUPS, &TSkinPopUp::SetCLOSE_OTHERPOPUPS},
    {"CLOSE_INDICATOR", "Prevent closing this popup when another popup with CLOSE_OTHERPOPUPS option is being closed",
     &TSkinPopUp::CLOSE_INDICATOR, &TSkinPopUp::SetCLOSE_INDICATOR},
};

} // namespace

TFrameSkinPopUpProperties::TFrameSkinPopUpProperties(QWidget* parent)
    : QFrame(parent)
    , PageControl1(new QTabWidget(this))
    , EditFileName(new QLineEdit)
    , PopUpEditor(new TFramePopUpEditor)
{
    setObjectName(QStringLiteral("FrameSkinPopUpProperties"));
    auto* properties = new QWidget;
    auto* column = new QVBoxLayout(properties);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    EditFileName->setObjectName(QStringLiteral("EditFileName"));
    EditFileName->setValidator(new TNoBlanksValidator(EditFileName));
    form->addRow(QStringLiteral("File  Name"), EditFileName);
    column->addLayout(form);
    auto* rules = new QGridLayout;
    rules->setColumnStretch(1, 1);
    // These are pointers to the member fields, so the loop can store each new box into its named
    // field.
    QCheckBox** boxes[4] = {&CheckCLOSE_ANYCOMMAND, &CheckCLOSE_FOCUSLOST, &CheckCLOSE_OTHERPOPUPS,
                            &CheckCLOSE_INDICATOR};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QCheckBox(QLatin1String(ClosingRules[i].Name));
        box->setObjectName(QLatin1String("Check") + QLatin1String(ClosingRules[i].Name));
        auto* explanation = new QLabel(QLatin1String(ClosingRules[i].Explanation));
        explanation->setWordWrap(true);
        rules->addWidget(box, i, 0, Qt::AlignTop);
        rules->addWidget(explanation, i, 1);
        *boxes[i] = box;
        // clicked is emitted for user clicks but not for setChecked in FillControls; the captured
        // box pointer tells RuleClicked which rule was clicked.
        connect(box, &QCheckBox::clicked, this, [this, box](bool ticked) {
            RunGuarded([this, box, ticked] { RuleClicked(box, ticked); });
        });
    }
    column->addLayout(rules);
    column->addStretch(1);
    PageControl1->addTab(properties, QStringLiteral("Properties"));
    PageControl1->addTab(PopUpEditor, QStringLiteral("Editor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    connect(EditFileName, &QLineEdit::textEdited, this, [this](const QString& text) {
        RunGuarded([this, &text] { FileNameEdited(text); });
    });
    FillControls();
}

TFrameSkinPopUpProperties::~TFrameSkinPopUpProperties() = default;

void TFrameSkinPopUpProperties::ShowPopUp(TSkinPopUp* popup)
{
    FPopUp = popup;
    FillControls();
    // The editor stores its pending layers into the popup it still shows before it is switched to
    // the new one.
    PopUpEditor->StoreLayers();
    PopUpEditor->ShowPopUp(popup);
}

void TFrameSkinPopUpProperties::FillControls()
{
    const TFlagScope filling(Updating, true);
    EditFileName->setText(FPopUp ? FPopUp->FILENAME() : QString());
    EditFileName->setEnabled(FPopUp != nullptr);
    QCheckBox* boxes[4] = {CheckCLOSE_ANYCOMMAND, CheckCLOSE_FOCUSLOST, CheckCLOSE_OTHERPOPUPS, CheckCLOSE_INDICATOR};
    for (int i = 0; i < 4; ++i) {
        // Only a value of exactly 1 shows ticked: a rule holding 2 shows unticked, and ticking
        // that box writes 1.
        boxes[i]->setChecked(FPopUp && (FPopUp->*ClosingRules[i].Get)() == 1);
        boxes[i]->setEnabled(FPopUp != nullptr);
    }
}

void TFrameSkinPopUpProperties::FileNameEdited(const QString& text)
{
    if (Updating || !FPopUp)
        return;
    FPopUp->SetFILENAME(text);
    if (OnNameChanged) {
        // A copy is called, so a handler that reassigns OnNameChanged does not destroy the
        // function while it runs.
        const auto handler = OnNameChanged;
        handler();
    }
    FPopUp->SetHasChange(true);
    // As on the page's frame: only a name the popup holds otherwise replaces the edit's text.
    const TFlagScope filling(Updating, true);
    ShowModelText(*EditFileName, FPopUp->FILENAME());
}

void TFrameSkinPopUpProperties::RuleClicked(QCheckBox* box, bool ticked)
{
    if (Updating || !FPopUp)
        return;
    QCheckBox* boxes[4] = {CheckCLOSE_ANYCOMMAND, CheckCLOSE_FOCUSLOST, CheckCLOSE_OTHERPOPUPS, CheckCLOSE_INDICATOR};
    // A box that is not one of the four changes nothing; the matching box writes 1 or 0 and marks
    // the popup changed.
    for (int i = 0; i < 4; ++i)
        if (boxes[i] == box) {
            (FPopUp->*ClosingRules[i].Set)(ticked ? 1 : 0);
            FPopUp->SetHasChange(true);
        }
}

void TFrameSkinPopUpProperties::LoadLayout() { PopUpEditor->LoadLayout(); }

void TFrameSkinPopUpProperties::StoreLayout() { PopUpEditor->StoreLayout(); }
