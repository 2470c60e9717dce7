#pragma once
// Driving a modal window from a test: the steps run once the window is shown (through the modal
// runner's hook) and must close it; a window of another class, or one the steps leave open, is
// a failure and is closed here, so the test goes on instead of waiting in a modal loop.
//
//     VelmoranTests::OnModal<TContrastCTRLForm>([](TContrastCTRLForm& form) {
//         form.Row(1).SetValue(250);
//         form.OKButton->click();
//     });
//     component.Execute(&bitmap);

#include "platform/core/Dialogs.h"
#include "platform/widgets/ModalRunner.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <functional>

namespace VelmoranTests {

/** Runs the next modal window, which must be a TForm, through steps, which must close it. */
template <class TForm>
void OnModal(std::function<void(TForm&)> steps)
{
    SetModalHook([steps](QDialog& dialog) {
        SetModalHook({});
        if (auto* form = dynamic_cast<TForm*>(&dialog))
            steps(*form);
        else
            ADD_FAILURE() << "another modal window opened: " << dialog.windowTitle().toStdString();
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the steps left the dialog open: " << dialog.windowTitle().toStdString();
            dialog.done(mrCancel);
        }
    });
}

} // namespace VelmoranTests
