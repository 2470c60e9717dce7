#pragma once
// The object inspector frame of the page and popup editors: one property inspector filling the
// frame, in the inspector colours and flags of the program settings, showing one object at a
// time.
//
// For the frame's host (the object list):
// - create it in the panel that is to show the selected object's properties; the settings are
//   applied when the frame is made, and again whenever ApplyInspectorSettingsToAll runs (after
//   the settings file was read and after the settings dialog changed them), unless the frame
//   shows a look of its own (FollowsSettings False, as the settings page's sample does);
// - InspectObject (object) whenever the selection changes, InspectObject (nullptr) before the
//   shown object is freed or its list is cleared (the frame keeps a plain reference);
// - InspectObject with the object already shown re-reads its values (after the canvas moved
//   it, for instance) and keeps the scroll position and what is expanded;
// - bind Inspector1->OnModified to learn of every change made in the inspector, with the
//   object and the name of the property that changed.

#include <QFrame>

class TELPropertyInspector;
class TPersistent;

class TFrameInspector : public QFrame {
public:
    /** The frame with its inspector, then ApplyInspectorSettings. */
    explicit TFrameInspector(QWidget* parent = nullptr);
    ~TFrameInspector() override;

    /** The inspector colours and flags of the program settings; nothing without settings. */
    void ApplyInspectorSettings();
    /** Every frame that follows the settings takes them again (ApplyInspectorSettings). */
    static void ApplyInspectorSettingsToAll();
    /** Whether ApplyInspectorSettingsToAll reaches this frame; True when made. */
    bool FollowsSettings = true;
    /** Null empties the inspector; the object shown already is read again and repainted; any
     *  other object becomes the only one inspected. */
    void InspectObject(TPersistent* object);
    /** The object shown; null when none. */
    TPersistent* CurrentObject() const { return FCurrentObject; }

    /** The frame's layout values: the name column is at least this wide, and wide enough for
     *  the longest property name of the registered page-object classes. */
    static constexpr int SplitterPosition = 119;
    /** The name column's width at the start: SplitterPosition, or wider for the longest name. */
    int StartSplitter() const;

    TELPropertyInspector* Inspector1;

private:
    TPersistent* FCurrentObject = nullptr;
};
