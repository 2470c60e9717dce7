#pragma once
// The one place modal windows run. Tests drive a modal window by setting a hook that is
// called once the window is shown (for instance to fill it in and press a button).

#include <functional>

class QDialog;

/** Runs the dialog modally and answers its result code. */
int RunModal(QDialog& dialog);

/** Called (through the event loop) each time a modal window has been shown. */
using TModalHook = std::function<void(QDialog&)>;
/** Installs a hook for the following modal windows and answers the previous one. */
TModalHook SetModalHook(TModalHook hook);
