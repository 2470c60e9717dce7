/*
 * Builds each object inspector frame around one property inspector and keeps a list of every live
 * frame so that a settings change can reach them all. The constructor sets the fixed look, sizes
 * the name column for the page-object property names, applies the current settings and enters the
 * frame in the list, and the destructor takes it out. InspectObject compares the new object with
 * the one it kept to decide whether to clear, refresh in place or replace what is inspected.
 */
#include "designer/inspector/FrameGenInspector.h"

#include "designer/inspector/InspectorSettingsSlots.h"
#include "document/UnitWCollection.h"
#include "kernel/FCommonProgramVars.h"
#include "platform/widgets/PropertyInspector.h"

#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {

// A function-local static is created on first use, so the list exists before any frame is made. It
// holds plain pointers, and each frame removes its own in the destructor, so
// ApplyInspectorSettingsToAll never reaches a destroyed frame.
std::vector<TFrameInspector*>& LiveFrames()
{
    static std::vector<TFrameInspector*> frames;
    return frames;
}

} // namespace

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
    Inspector1->SetSplitter(StartSplitter());
    Inspector1->SetHighlightNonDefault(false);
    // This runs after the fixed setup above, so the settings' colours and flags, the selection
    // style among them, override the defaults set here.
    ApplyInspectorSettings();
    LiveFrames().push_back(this);
}

TFrameInspector::~TFrameInspector()
{
    std::vector<TFrameInspector*>& frames = LiveFrames();
    // Erase-remove drops every entry equal to this frame and leaves the order of the others
    // unchanged.
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
}

int TFrameInspector::StartSplitter() const
{
    // Every name of every page object shows whole, whichever object is inspected, and the
    // column does not jump from one object to the next.
    int width = SplitterPosition;
    for (const TWItemClassRef* itemClass : GetWItemClasses())
        for (const TPropInfo* prop : itemClass->Properties())
            width = std::max(width, Inspector1->NameColumnWidthFor(prop->Name));
    return width;
}

void TFrameInspector::ApplyInspectorSettingsToAll()
{
    for (TFrameInspector* frame : LiveFrames())
        if (frame->FollowsSettings)
            frame->ApplyInspectorSettings();
}

void TFrameInspector::ApplyInspectorSettings()
{
    const TCommonProgramSettings* settings = ProgramSettings();
    if (!settings)
        return;
    TInspectorLook::Of(*settings).ApplyTo(*Inspector1);
}

void TFrameInspector::InspectObject(TPersistent* object)
{
    if (!object) {
        // The inspector is cleared before the pointer is forgotten, so nothing stays on show for
        // an object the host is about to free.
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
