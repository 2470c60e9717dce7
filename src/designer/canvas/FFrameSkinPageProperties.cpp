#include "designer/canvas/FFrameSkinPageProperties.h"

#include "designer/canvas/FFrameSkinPageEditor.h"
#include "designer/canvas/ItemNameEdits.h"
#include "designer/canvas/ObjectsCanvasController.h"
#include "document/XSkinPage.h"
#include "platform/widgets/UiBoundary.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

TFrameSkinPageProperties::TFrameSkinPageProperties(QWidget* parent)
    : QFrame(parent)
    , PageControl1(new QTabWidget(this))
    , EditName(new QLineEdit)
    , EditFileName(new QLineEdit)
    , PageEditor(new TFrameSkinPageEditor)
{
    setObjectName(QStringLiteral("FrameSkinPageProperties"));
    auto* properties = new QWidget;
    auto* form = new QFormLayout(properties);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditFileName->setObjectName(QStringLiteral("EditFileName"));
    EditFileName->setValidator(new TNoBlanksValidator(EditFileName));
    form->addRow(QStringLiteral("Name"), EditName);
    form->addRow(QStringLiteral("File  Name"), EditFileName);
    PageControl1->addTab(properties, QStringLiteral("Properties"));
    PageControl1->addTab(PageEditor, QStringLiteral("Editor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    connect(EditName, &QLineEdit::textEdited, this, [this](const QString& text) {
        RunGuarded([this, &text] { NameEdited(text); });
    });
    connect(EditFileName, &QLineEdit::textEdited, this, [this](const QString& text) {
        RunGuarded([this, &text] { FileNameEdited(text); });
    });
    FillEdits();
}

TFrameSkinPageProperties::~TFrameSkinPageProperties() = default;

void TFrameSkinPageProperties::ShowPage(TSkinPage* page)
{
    FPage = page;
    FillEdits();
    PageEditor->StoreLayers();
    PageEditor->ShowPage(page);
}

void TFrameSkinPageProperties::FillEdits()
{
    const TFlagScope filling(Updating, true);
    // Another page: the edits start afresh (no undo reaches back into the page before).
    EditName->setText(FPage ? FPage->NAME() : QString());
    EditFileName->setText(FPage ? FPage->FILENAME() : QString());
    EditName->setEnabled(FPage != nullptr);
    EditFileName->setEnabled(FPage != nullptr);
}

void TFrameSkinPageProperties::NameEdited(const QString& text)
{
    if (Updating || !FPage)
        return;
    FPage->SetNAME(text);
    NameChanged();
}

void TFrameSkinPageProperties::FileNameEdited(const QString& text)
{
    if (Updating || !FPage)
        return;
    FPage->SetFILENAME(text);
    NameChanged();
}

void TFrameSkinPageProperties::NameChanged()
{
    if (Updating || !FPage)
        return;
    if (OnNameChanged) {
        const auto handler = OnNameChanged;
        handler();
    }
    FPage->SetHasChange(true);
    // The file-name edit shows the normalised name at once (the default when emptied); an edit
    // that shows what the page holds keeps its cursor and its undo.
    const TFlagScope filling(Updating, true);
    ShowModelText(*EditName, FPage->NAME());
    ShowModelText(*EditFileName, FPage->FILENAME());
}

QSize TFrameSkinPageProperties::EditorTabSize() const
{
    // The tab widget's own hint is its largest page's and its tab bar and frame around it;
    // the page editor's hint is replaced by its whole size.
    QSize pages;
    for (int i = 0; i < PageControl1->count(); ++i)
        pages = pages.expandedTo(PageControl1->widget(i)->sizeHint());
    return PageControl1->sizeHint() - pages + pages.expandedTo(PageEditor->WholeSize());
}

void TFrameSkinPageProperties::LoadLayout() { PageEditor->LoadLayout(); }

void TFrameSkinPageProperties::StoreLayout() { PageEditor->StoreLayout(); }
