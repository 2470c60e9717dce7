/*
 * Keeps one TColor32 editor window for the whole program and drives it. Color32EditorForm makes
 * the window on first use and frees it as the application ends, and ExecuteFor links it to a
 * property editor and shows it. SetColor keeps the current colour, the ring picker, the swatch and
 * the hexadecimal text in step; picker changes and the arrow button (or Enter in the text) all go
 * through it. Apply and Apply and Close hand the current colour to the linked editor, and closing
 * drops that link.
 */
#include "designer/inspector/ExtraTColor32EditorForm.h"

#include "designer/inspector/ExtraTColor32PropertyEditor.h"
#include "designer/inspector/PropertyEditorForms.h"
#include "imaging/colour/XGR32_Panel32.h"
#include "imaging/colour/xHSL_RingPickerFrame.h"
#include "platform/core/Convert.h"
#include "platform/widgets/UiBoundary.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The single window; null before first use and again after it is freed.
TColor32EditorForm* TheForm = nullptr;

void FreeTheForm()
{
    delete TheForm;
    TheForm = nullptr;
}

} // namespace

TColor32EditorForm& Color32EditorForm()
{
    if (!TheForm) {
        // Made without a parent, so nothing but the post routine below frees it.
        TheForm = new TColor32EditorForm;
        // Owned by the application: freed as it ends.
        qAddPostRoutine(FreeTheForm);
    }
    return *TheForm;
}

bool Color32EditorFormExists() { return TheForm != nullptr; }

TColor32EditorForm::TColor32EditorForm(QWidget* parent)
    : TCommonIDEForm(parent)
{
    SetIDEFormType(TCommonIDEFormType::CFTEditor);
    setObjectName(QStringLiteral("Color32EditorForm"));
    setWindowTitle(QStringLiteral("TColor32 Editor"));
    SetBorderStyle(TFormBorderStyle::bsToolWindow);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    SetPosition(TPosition::poScreenCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cButtonOk = AddToolAction(*ToolBar1, QStringLiteral("cButtonOk"), QStringLiteral("Apply and Close"), -1,
                              [this] { cButtonOkClick(); });
    cButtonCancel = AddToolAction(*ToolBar1, QStringLiteral("cButtonCancel"), QStringLiteral("Close"), -1,
                                  [this] { cButtonCancelClick(); });
    ToolBar1->addSeparator();
    cButtonUpdate = AddToolAction(*ToolBar1, QStringLiteral("cButtonUpdate"), QStringLiteral("Apply"), -1,
                                  [this] { cButtonUpdateClick(); });
    layout->addWidget(ToolBar1);

    auto* valueRow = new QWidget(this);
    valueRow->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(valueRow);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(4);
    edtColorValue = new QLineEdit(valueRow);
    edtColorValue->setObjectName(QStringLiteral("edtColorValue"));
    FlatArrowButton1 = new QToolButton(valueRow);
    FlatArrowButton1->setObjectName(QStringLiteral("FlatArrowButton1"));
    FlatArrowButton1->setArrowType(Qt::RightArrow);
    FlatArrowButton1->setAutoRaise(true);
    FlatArrowButton1->setToolTip(QStringLiteral("Click to set color value"));
    // The text conversion in FlatArrowButton1Click can raise, so the click runs through
    // RunGuarded.
    connect(FlatArrowButton1, &QToolButton::clicked, this, [this] { RunGuarded([this] { FlatArrowButton1Click(); }); });
    // Enter in the text field clicks the arrow button, so typing a value and pressing Enter sets
    // the colour just as a click does.
    connect(edtColorValue, &QLineEdit::returnPressed, FlatArrowButton1, &QToolButton::click);
    cColorPanel = new TGR32PanelControl(valueRow);
    cColorPanel->setObjectName(QStringLiteral("cColorPanel"));
    cColorPanel->setToolTip(QStringLiteral("Final Selected Color"));
    cColorPanel->setFixedSize(64, 24);
    row->addWidget(edtColorValue, 1);
    row->addWidget(FlatArrowButton1);
    row->addWidget(cColorPanel);
    layout->addWidget(valueRow);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* panel = new QVBoxLayout(Panel2);
    panel->setContentsMargins(0, 0, 0, 0);
    PickerFrame = new TRingPickerFrame(Panel2);
    PickerFrame->OnColorChange = [this] { fColorPickerFrameColorChange(); };
    panel->addWidget(PickerFrame);
    layout->addWidget(Panel2, 1);

    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFrameShape(QFrame::StyledPanel);
    StaticText1->setFrameShadow(QFrame::Sunken);
    StaticText1->setContentsMargins(4, 1, 4, 1);
    layout->addWidget(StaticText1);

    resize(250, 420);
    // Starts from whatever colour the picker already holds; SetColor then fills the swatch and the
    // text to match.
    FCurrentColor = PickerFrame->SelectedColor();
    SetColor(FCurrentColor);
}

TColor32EditorForm::~TColor32EditorForm()
{
    // The picker is a child freed after this body runs, and its handler captures this form, so the
    // handler is cleared first.
    PickerFrame->OnColorChange = nullptr;
    // Resets the global pointer when the window is deleted any other way, so it never dangles;
    // when FreeTheForm does the deleting, its own reset then changes nothing.
    if (TheForm == this)
        TheForm = nullptr;
}

TELColor32PropEditor* TColor32EditorForm::PropEditor() const { return FPropEditor; }

int TColor32EditorForm::ExecuteFor(TELColor32PropEditor* editor, TPersistent* object, int, const QString& propName)
{
    if (!editor)
        return 0;
    FPropEditor = editor;
    SetEditedObject(object);
    const QString text = ComponentQualifiedText(object, propName);
    StaticText1->setText(text);
    StaticText1->setToolTip(QStringLiteral("Edit: ") + text);
    if (!isVisible())
        show();
    PickerFrame->SetSelectedColor(editor->Color32Value());
    return 0;
}

void TColor32EditorForm::SetColor(TColor32 value)
{
    FCurrentColor = value;
    // When a picker change calls back through fColorPickerFrameColorChange, the picker already
    // holds the value, so it is not set again.
    if (PickerFrame->SelectedColor() != value)
        PickerFrame->SetSelectedColor(value);
    cColorPanel->Panel().SetFillColor(value);
    edtColorValue->setText(Color32HexText(value));
}

void TColor32EditorForm::ApplyColor()
{
    if (TELColor32PropEditor* editor = FPropEditor)
        editor->SetColor32Value(FCurrentColor);
}

void TColor32EditorForm::fColorPickerFrameColorChange() { SetColor(PickerFrame->SelectedColor()); }

// StrToInt reads decimal or "$"-prefixed hexadecimal text, so "255" and "$FF" give the same
// colour.
void TColor32EditorForm::FlatArrowButton1Click() { SetColor(TColor32(StrToInt(edtColorValue->text()))); }

void TColor32EditorForm::cButtonUpdateClick() { ApplyColor(); }

void TColor32EditorForm::cButtonOkClick()
{
    // Apply must come before close: closing clears the editor link, so the other order would apply
    // nothing.
    ApplyColor();
    close();
}

void TColor32EditorForm::cButtonCancelClick() { close(); }

void TColor32EditorForm::closeEvent(QCloseEvent* event)
{
    FPropEditor = nullptr;
    TCommonIDEForm::closeEvent(event);
}
