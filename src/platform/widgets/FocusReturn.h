#pragma once
// The focus given back when a window goes. As a window closes, the window manager hands the
// focus to a window of its own choice, often the main window behind a tool window that stays
// on top, and the next Alt+F4 then starts closing the whole program: the window the user
// worked in before is made active again instead.
//
//     const TFocusReturn back;   // the window active now
//     RunModal(dialog);          // it is active again once the dialog is gone

#include <QPointer>
#include <QWidget>

/** Raises the window and makes it active, when it is shown and not minimised. */
void ActivateAgain(QWidget* window);

/** Makes the window active again (ActivateAgain) when the scope ends; by default the window
 *  that is active when it is made. */
class TFocusReturn {
public:
    TFocusReturn();
    explicit TFocusReturn(QWidget* window) : FWindow(window) {}
    ~TFocusReturn() { ActivateAgain(FWindow); }
    TFocusReturn(const TFocusReturn&) = delete;
    TFocusReturn& operator=(const TFocusReturn&) = delete;

    QWidget* Window() const { return FWindow; }

private:
    QPointer<QWidget> FWindow;
};
