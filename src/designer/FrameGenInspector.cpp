/*
 * Wraps one property inspector that fills the frame. It is set up for properties and read-only
 * entries, with flat selection, bold category names and a fixed splitter. It then takes the
 * inspector look from the program settings. InspectObject keeps FCurrentObject in step with what
 * the inspector shows.
 */
#include "designer/FrameGenInspector.h"

#include "designer/InspectorSettingsSlots.h"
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
    // Called last, so the settings' look overrides the defaults set above.
    ApplyInspectorSettings();
}

TFrameInspector::~TFrameInspector() = default;

void TFrameInspector::ApplyInspectorSettings()
{
    const TCommonProgramSettings* settings = ProgramSettings();
    // With no program settings yet, the look set in the constructor stays.
    if (!settings)
        return;
    TInspectorLook::Of(*settings).ApplyTo(*Inspector1);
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
