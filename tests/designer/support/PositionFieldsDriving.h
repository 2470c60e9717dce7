#pragma once
// The position fields of a shown page or popup editor driven as the user drives them: values
// typed and confirmed, rows of the object list clicked, and the actions after which the form
// shows its controls again.

#include "designer/canvas/FFramePageObjectsList.h"
#include "designer/canvas/ObjectsCanvasFrame.h"

#include <QAction>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <vector>

namespace DesignerTest {

/** Replaces what a spin box holds by typing, as the user does, and confirms it with Enter. */
inline void TypeInto(QSpinBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

/** A click on row of the form's object list. */
inline void ClickListRow(TObjectsCanvasFrame& form, int row)
{
    QTreeView* rows = form.ObjectsList->Listview1;
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(rows->model()->index(row, 0)).center());
}

/** The four fields as the form shows them. */
inline std::vector<int> PositionFields(const TObjectsCanvasFrame& form)
{
    return {form.SpinEdit1->value(), form.SpinEdit2->value(), form.SpinEdit3->value(), form.SpinEdit4->value()};
}

/** Something the user does after which the form shows its controls again; own is the row of
 *  the selected object, other the row of another one. */
struct TControlsRefresh {
    const char* Name;
    std::function<void(TObjectsCanvasFrame& form, int own, int other)> Run;
};

/** Hidden twice, the slider and a store, a store alone, another object and back, a zoom.
 *  store stores the editor layers as a save or a build does. */
inline std::vector<TControlsRefresh> ControlsRefreshes(const std::function<void()>& store)
{
    return {
        {"Hidden twice",
         [](TObjectsCanvasFrame& f, int, int) {
             QTest::mouseClick(f.ButtonVisible, Qt::LeftButton);
             QTest::mouseClick(f.ButtonVisible, Qt::LeftButton);
         }},
        {"the slider and a store",
         [store](TObjectsCanvasFrame& f, int, int) {
             f.cLayerOpacity->setValue(128);
             store();
         }},
        {"a store", [store](TObjectsCanvasFrame&, int, int) { store(); }},
        {"another object and back",
         [](TObjectsCanvasFrame& f, int own, int other) {
             ClickListRow(f, other);
             ClickListRow(f, own);
         }},
        {"zoom in and back",
         [](TObjectsCanvasFrame& f, int, int) {
             f.ActionZoomIN->trigger();
             f.ActionZoom100->trigger();
         }},
    };
}

} // namespace DesignerTest
