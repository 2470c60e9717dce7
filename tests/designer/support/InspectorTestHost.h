#pragma once
// A shown object inspector frame on one object, for the GUI tests of property editors: its
// cells, its rows' editors and dialogs, and the names of the properties it reported changed.
// Header only: the unit tests, which share this folder, have no test library of Qt's.

#include "designer/inspector/FrameGenInspector.h"
#include "platform/widgets/InspectorDelegate.h"
#include "platform/widgets/PropertyInspector.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTest>

namespace DesignerTest {

class TInspectorHost {
public:
    explicit TInspectorHost(TPersistent& object, int height = 200)
    {
        Frame.resize(260, height);
        Frame.InspectObject(&object);
        Frame.Inspector1->OnModified = [this](TELPropertyInspector&, TPersistent*, const QString& name) {
            Changes.append(name);
        };
        Frame.show();
        Exposed = QTest::qWaitForWindowExposed(&Frame);
    }

    TELPropertyInspector& Inspector() { return *Frame.Inspector1; }
    /** The value text the row shows. */
    QString Value(const QString& name) { return Inspector().FindRow(name).data().toString(); }
    /** The row's property editor; null when there is no such row. */
    TELPropEditor* Editor(const QString& name) { return Inspector().RowEditor(Inspector().FindRow(name)); }
    /** A text typed or chosen in the row's cell, as the inline editor hands it over. */
    bool SetText(const QString& name, const QString& text)
    {
        return Inspector().model()->setData(Inspector().FindRow(name), text);
    }
    /** The row's "..." dialog. */
    void OpenDialog(const QString& name) { Inspector().ExecuteDialog(Inspector().FindRow(name)); }
    /** Clicks the row's value cell and answers the inline editor that opened. */
    TInspectorValueEditor* ClickValue(const QString& name)
    {
        const QModelIndex index = Inspector().FindRow(name);
        Inspector().scrollTo(index);
        QTest::mouseClick(Inspector().viewport(), Qt::LeftButton, Qt::NoModifier,
                          Inspector().visualRect(index).center());
        for (TInspectorValueEditor* editor : Inspector().viewport()->findChildren<TInspectorValueEditor*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

    TFrameInspector Frame;
    /** The names of the properties the inspector reported changed, in order. */
    QStringList Changes;
    bool Exposed = false;
};

/** Runs the deferred deletions, so windows closed with delete-on-close are gone. */
inline void FreeClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace DesignerTest
