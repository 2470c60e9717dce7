#include "designer/FrameGenInspector.h"

#include "kernel/FCommonProgramVars.h"
#include "platform/widgets/PropertyInspector.h"

#include <QVBoxLayout>

TFrameInspector::TFrameInspector(QWidget* parent)
    : QFrame(parent)
    , Inspector1(new TELPropertyInspector(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Inspector1);
    Inspector1->setObjectName(QStringLiteral("Inspector1"));
    Inspector1->SetPropKinds(pkProperties | pkReadOnly);
    Inspector1->SetSelectionStyle(TELSelectionStyle::ssFlat);
    QFont categoryFont = Inspector1->font();
    categoryFont.setBold(true);
    Inspector1->SetCategoryFont(categoryFont, clHighlightText);
    Inspector1->SetSplitter(SplitterPosition);
    Inspector1->SetHighlightNonDefault(false);
    ApplyInspectorSettings();
}

TFrameInspector::~TFrameInspector() = default;

void TFrameInspector::ApplyInspectorSettings()
{
    const TCommonProgramSettings* settings = ProgramSettings();
    if (!settings)
        return;
    TELPropertyInspector& i = *Inspector1;
    i.SetColor(settings->BackgroundColor);
    i.SetFontColor(settings->PropertiesColor);
    i.SetValuesColor(settings->ValuesColor);
    i.SetComponentRefColor(settings->CompRefColor);
    i.SetComponentRefPropColor(settings->CompRefChildColor);
    i.SetCategoryBackgroundColor(settings->CategoryBackgroundColor);
    i.SetGridColor(settings->GridColor);
    i.SetGutterColor(settings->GutterColor);
    i.SetGutterLineColor(settings->GutterLineColor);
    i.SetFlatSelectionBackgroundColor(settings->SelectionBackgroundColor);
    i.SetFlatSelectionColor(settings->SelectionColor);
    i.SetGridVisible(settings->GridVisible);
    i.SetGutterVisible(settings->GutterVisible);
    i.SetExpandedCategories(settings->ExpandedCategories);
    i.SetArrangeKind(settings->ShowCategories ? TELArrangeKind::akByCategory : TELArrangeKind::akByName);
    i.SetSelectionStyle(settings->SelectionStyleFlat ? TELSelectionStyle::ssFlat : TELSelectionStyle::ssClassic);
}

void TFrameInspector::InspectObject(TPersistent* object)
{
    if (!object) {
        Inspector1->Clear();
        FCurrentObject = nullptr;
    } else if (object == FCurrentObject) {
        Inspector1->UpdateItems();
    } else {
        FCurrentObject = object;
        Inspector1->Clear();
        Inspector1->Add(object);
    }
}
