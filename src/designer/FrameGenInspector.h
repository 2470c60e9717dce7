#pragma once
// The object inspector frame of the page and popup editors: one property inspector filling the
// frame, in the inspector colours and flags of the program settings, showing one object at a
// time.
//
// For the frame's host (the object list):
// - create it in the panel that is to show the selected object's properties; the settings are
//   applied once, when the frame is made;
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
    /** Null empties the inspector; the object shown already is read again and repainted; any
     *  other object becomes the only one inspected. */
    void InspectObject(TPersistent* object);
    /** The object shown; null when none. */
    TPersistent* CurrentObject() const { return FCurrentObject; }

    /** The frame's layout values. */
    static constexpr int SplitterPosition = 119;

    TELPropertyInspector* Inspector1;

private:
    TPersistent* FCurrentObject = nullptr;
};
