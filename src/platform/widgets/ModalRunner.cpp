/*
 * Runs each modal dialog through exec; an installed hook is queued on a zero-delay timer, so
 * exec's own event loop calls it, unless the dialog is gone.
 */
#include "platform/widgets/ModalRunner.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace {
TModalHook& Hook()
{
    static TModalHook hook;
    return hook;
}
}

TModalHook SetModalHook(TModalHook hook)
{
    TModalHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

int RunModal(QDialog& dialog)
{
    if (Hook()) {
        QPointer<QDialog> guard(&dialog);
        TModalHook hook = Hook();
        QTimer::singleShot(0, &dialog, [guard, hook] {
            if (guard)
                hook(*guard);
        });
    }
    return dialog.exec();
}
