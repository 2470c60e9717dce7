#pragma once
// Shared helpers of the image editor tests: a fresh run of the settings globals, the modal
// hook for one test, and a grabbed form's layout checked (grabs are saved by common/Grabs.h).

#include "common/TestFolders.h"
#include "platform/widgets/ModalRunner.h"

#include <QString>

class QWidget;

/** The program's folders in temporary ones (Path() is the user's working folder), an empty
 *  settings INI, the editor settings at their defaults, the shared dialog position unset and
 *  the imaging colours at their start values, on both ends of a test. With settings, a
 *  program settings object exists meanwhile. */
class TFreshEditorRun {
public:
    explicit TFreshEditorRun(bool withProgramSettings = false);
    ~TFreshEditorRun();
    TFreshEditorRun(const TFreshEditorRun&) = delete;
    TFreshEditorRun& operator=(const TFreshEditorRun&) = delete;
    /** The user's working folder with a trailing "/". */
    QString Path() const { return FFolders.Path(); }
    QString File(const QString& name) const { return FFolders.File(name); }

private:
    static void Reset();
    TTestFolders FFolders;
};

/** Installs a modal hook for its lifetime. */
class TModalHookScope {
public:
    explicit TModalHookScope(TModalHook hook) : FPrevious(SetModalHook(std::move(hook))) {}
    ~TModalHookScope() { SetModalHook(std::move(FPrevious)); }
    TModalHookScope(const TModalHookScope&) = delete;
    TModalHookScope& operator=(const TModalHookScope&) = delete;

private:
    TModalHook FPrevious;
};

/** SaveGrab, and a failure for each shown child that the layout left without a size. */
void GrabAndCheckLaidOut(QWidget& widget, const char* name);
