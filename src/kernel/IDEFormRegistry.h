#pragma once
// The registry of IDE windows by name: made on first use, opened for an object, placed and
// remembered in the settings INI (one section per registered name), closed with the
// document they edit. It also holds the settings INI and the shared tool-window position.

#include "kernel/TCommonIDEForm.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class TPersistent;
class TSuperMemINI;

/** One registered window. */
struct TIDEFormClassRec {
    /** The registered name, compared without regard to case; also its INI section. */
    QString Name;
    const TIDEFormClassRef* FormClass = nullptr;
    /** The window made or found for the name; becomes null when the window is freed. */
    QPointer<TCommonIDEForm> Instance;
    /** One window per edited object. */
    bool PerObject = false;
    /** Takes the common tool position and stores no Visible, PosX, PosY of its own. */
    bool SharedToolPosition = false;
    /** The window exists already (the main window) and is never made by the registry. */
    bool SingleExisting = false;
    /** LoadFormPosition has placed it in this run. */
    bool Positioned = false;
    /** Its Visible key at the last layout load. */
    bool VisibleAtStart = false;
};

/** The records in registration order; owns them. */
class TIDEFormsClassesList {
public:
    TIDEFormsClassesList() = default;
    TIDEFormsClassesList(const TIDEFormsClassesList&) = delete;
    TIDEFormsClassesList& operator=(const TIDEFormsClassesList&) = delete;

    TIDEFormClassRec& AddFormClass(const QString& name, const TIDEFormClassRef* formClass, bool perObject,
        bool sharedToolPosition, bool singleExisting);
    int Count() const { return int(FItems.size()); }
    /** Raises "List index out of bounds (<index>)" for a bad index. */
    TIDEFormClassRec& Items(int index) const;

private:
    std::vector<std::unique_ptr<TIDEFormClassRec>> FItems;
};

/** Creates the registry and the settings INI, each only when missing. Every routine below
 *  creates them on first use, as the unit's start-up did. */
void CreateIDEGlobals();
/** Frees the windows the registry made, the registry and the settings INI; the tool
 *  position returns to 0, 0. */
void FreeIDEGlobals();

TIDEFormsClassesList& GetIDEFormsClassesList();
/** The one settings INI (file name empty until the layout is loaded or saved). */
TSuperMemINI* GetSettingsIni();

int ToolsFormsX();
int ToolsFormsY();
void SetToolsFormsPosition(int x, int y);

/** Registers formClass under name (flags: 1 means yes). Nothing for an empty name or a null
 *  class, nor when this class is registered under this name already (in any case). A
 *  single-existing class's first record takes the first existing window of exactly that class. */
void RegisterIDEForm(const QString& name, const TIDEFormClassRef* formClass, int perObject, int sharedToolPosition,
    int singleExisting);
/** The first record of formClass, or null. */
TIDEFormClassRec* FindIDEFormClassRec(const TIDEFormClassRef* formClass);
/** The first record named name without regard to case, or null. */
TIDEFormClassRec* FindIDEFormClassRecByName(const QString& name);

/** The window for name (and, for a per-object name, obj); made on demand unless the name is
 *  single-existing. Null for a name not registered. */
TCommonIDEForm* GetIDEForm(const QString& name, TPersistent* obj);
/** Opens the window for name on obj and answers its ExecuteFor result; -1 for a name not
 *  registered or a single-existing name without window. A hidden window (or the main form)
 *  is placed first; a window visible afterwards gets the focus. Errors of the window's
 *  creation or ExecuteFor reach the caller. */
int ShowIDEForm(const QString& name, TPersistent* obj, int arg1, int arg2, int arg3);
/** Opens, in registration order, every unshared window that was visible at the last exit
 *  and every single-existing one, with (null, 0, -1, 0). A window class that only runs
 *  modally (TCommonIDEForm::ModalOnly) is never reopened: it cannot have been open at the
 *  exit, and its modal loop would hold the start. */
void ShowStartupIDEForms();
/** Closes every visible editor window; tells every visible multi-editor to let go. */
void CloseAllEditorForms();
/** Every visible editor window gets CloseIfEditing(obj). */
void CloseEditorsForObject(TPersistent* obj);
/** Before the program ends: asks every visible window, in creation order, whether it may close
 *  (CloseQuery) and answers False at the first that keeps its work, asking no further. Closes
 *  none, so the layout saved afterwards still names the windows that were open. */
bool CloseQueryIDEForms();
/** Frees every hidden window that belongs to an object, last first. Such windows are made
 *  by the registry (or owned by a Qt parent), never held by a caller's unique_ptr. */
void FreeHiddenObjectEditors();

/** Writes the tool position into "General", every made window's layout into its section,
 *  then the whole settings INI to fileName. */
void SaveIDELayout(const QString& fileName);
/** Loads the settings INI from fileName, the tool position from "General" (missing: 0) and
 *  each unshared record's VisibleAtStart from its Visible key (missing: False). */
void LoadIDELayout(const QString& fileName);
