#pragma once
// The program's image editor as a user drives it while it runs modally on a handed-in picture:
// the steps run once it is shown, and a pencil stroke is made with the mouse on its view.
// Header only: the unit tests, which share this folder, have no test library of Qt's.

#include "imageeditor/FVelmoranImageEditor.h"
#include "imageeditor/ImageEditorFrames.h"
#include "platform/widgets/ImageViewWidget.h"
#include "platform/widgets/ModalRunner.h"

#include <QDialog>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace DesignerTest {

/** Runs the steps on the modal image editor once it is shown; should they leave it open (a
 *  fault), it is cancelled here, so the test fails instead of waiting on a modal window. */
inline void OnModalImageEditor(std::function<void(TVelmoranImageEditor&)> steps)
{
    SetModalHook([steps = std::move(steps)](QDialog& dialog) {
        if (auto* editor = dynamic_cast<TVelmoranImageEditor*>(&dialog))
            steps(*editor);
        else
            ADD_FAILURE() << "another modal window opened: " << dialog.windowTitle().toStdString();
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the image editor was left open";
            dialog.reject();
        }
    });
}

/** A pencil stroke along a row of the editor's picture, made with the mouse; answers the
 *  picture points it starts and ends on. */
inline std::pair<QPoint, QPoint> PencilStroke(TVelmoranImageEditor& editor, TColor32 color, int fromX, int toX, int y)
{
    editor.Frames().SetToolColor(color);
    editor.ToolButton(1)->trigger();
    QWidget* viewport = editor.PanelForImage()->viewport();
    auto toView = [&](int x) {
        const TFloatPoint p = editor.ImgView().BitmapToControl(TFloatPoint{TFloat(x), TFloat(y)});
        return QPoint(int(std::lround(p.X)), int(std::lround(p.Y)));
    };
    const QPoint from = toView(fromX);
    const QPoint to = toView(toX);
    QTest::mouseEvent(QTest::MouseMove, viewport, Qt::NoButton, Qt::NoModifier, from);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseEvent(QTest::MouseMove, viewport, Qt::NoButton, Qt::NoModifier, from + (to - from) * i / 4);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    editor.ToolButton(0)->trigger();
    TImageEditorDocument& doc = editor.Document();
    return {doc.ViewToBitmapPoint(from.x(), from.y()), doc.ViewToBitmapPoint(to.x(), to.y())};
}

} // namespace DesignerTest
