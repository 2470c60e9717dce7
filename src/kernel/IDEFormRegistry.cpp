/*
 * Keeps the registry of IDE window classes, the settings INI, the shared tool position and the
 * windows the registry made, all in one function-local static that CreateIDEGlobals fills on first
 * use. A class is registered under a name; GetIDEForm or ShowIDEForm then finds or makes its
 * window, and ShowIDEForm places a hidden one from the settings INI before calling ExecuteFor.
 * LoadIDELayout has to run before ShowStartupIDEForms, because it sets the VisibleAtStart flags
 * that choose which windows reopen. The close and free routines walk a QPointer snapshot of the
 * screen's forms, so a window freed during the walk is skipped.
 */
#include "kernel/IDEFormRegistry.h"

#include "kernel/MBaseSuperMemINI.h"
#include "platform/core/Exceptions.h"

#include <algorithm>

namespace {
const QString kGeneral = QStringLiteral("General");
const QString kToolsFormsX = QStringLiteral("ToolsFormsX");
const QString kToolsFormsY = QStringLiteral("ToolsFormsY");

// One struct so that FreeIDEGlobals can reset all of it in one place; MadeForms holds QPointers,
// so a window freed elsewhere reads as null and is not deleted twice.
struct TIDEGlobals {
    std::unique_ptr<TIDEFormsClassesList> Registry;
    std::unique_ptr<TSuperMemINI> SettingsIni;
    // The windows made "through the application": they live until the globals are freed.
    std::vector<QPointer<TCommonIDEForm>> MadeForms;
    int ToolsX = 0;
    int ToolsY = 0;
};

TIDEGlobals& Globals()
{
    static TIDEGlobals globals;
    return globals;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A snapshot of the screen's forms that notices windows freed while it is walked.
std::vector<QPointer<TCommonIDEForm>> GuardedScreenForms()
{
    std::vector<QPointer<TCommonIDEForm>> result;
    for (TCommonIDEForm* form : ScreenIDEForms())
        result.emplace_back(form);
    return result;
}

// The registry takes ownership: the unique_ptr is released and the window is kept in MadeForms for
// FreeIDEGlobals. Instance always points at the newest window made, so for a per-object record it
// is the last one made. A null from NewInstance changes nothing.
TCommonIDEForm* MakeForm(TIDEFormClassRec& rec)
{
    std::unique_ptr<TCommonIDEForm> made = rec.FormClass->NewInstance();
    if (!made)
        return nullptr;
    TCommonIDEForm* form = made.release();
    Globals().MadeForms.emplace_back(form);
    rec.Instance = form;
    return form;
}
}

TIDEFormClassRec& TIDEFormsClassesList::AddFormClass(const QString& name, const TIDEFormClassRef* formClass,
    bool perObject, bool sharedToolPosition, bool singleExisting)
{
    auto rec = std::make_unique<TIDEFormClassRec>();
    rec->Name = name;
    rec->FormClass = formClass;
    rec->PerObject = perObject;
    rec->SharedToolPosition = sharedToolPosition;
    rec->SingleExisting = singleExisting;
    FItems.push_back(std::move(rec));
    return *FItems.back();
}

TIDEFormClassRec& TIDEFormsClassesList::Items(int index) const
{
    // The index is checked against Count before it reaches the vector, so -1 or Count raises
    // instead of reading out of range.
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return *FItems[size_t(index)];
}

void CreateIDEGlobals()
{
    TIDEGlobals& g = Globals();
    if (!g.Registry)
        g.Registry = std::make_unique<TIDEFormsClassesList>();
    if (!g.SettingsIni)
        g.SettingsIni = std::make_unique<TSuperMemINI>();
}

void FreeIDEGlobals()
{
    TIDEGlobals& g = Globals();
    // Last made, first freed, as the application frees the forms it owns.
    for (auto it = g.MadeForms.rbegin(); it != g.MadeForms.rend(); ++it)
        delete it->data();
    g.MadeForms.clear();
    g.Registry.reset();
    g.SettingsIni.reset();
    g.ToolsX = 0;
    g.ToolsY = 0;
}

TIDEFormsClassesList& GetIDEFormsClassesList()
{
    CreateIDEGlobals();
    return *Globals().Registry;
}

TSuperMemINI* GetSettingsIni()
{
    CreateIDEGlobals();
    return Globals().SettingsIni.get();
}

int ToolsFormsX() { return Globals().ToolsX; }
int ToolsFormsY() { return Globals().ToolsY; }

void SetToolsFormsPosition(int x, int y)
{
    Globals().ToolsX = x;
    Globals().ToolsY = y;
}

void RegisterIDEForm(const QString& name, const TIDEFormClassRef* formClass, int perObject, int sharedToolPosition,
    int singleExisting)
{
    CreateIDEGlobals();
    if (name.isEmpty() || !formClass)
        return;
    TIDEFormsClassesList& list = *Globals().Registry;
    // A duplicate needs the same class and the same name: the same class under a new name adds a
    // second record.
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i).FormClass == formClass && SameName(list.Items(i).Name, name))
            return;
    list.AddFormClass(name, formClass, perObject == 1, sharedToolPosition == 1, singleExisting == 1);
    if (singleExisting != 1)
        return;
    // This is the first record of the class, which may be an earlier record than the one just
    // added; it takes the first screen form for which IsClassOf holds.
    TIDEFormClassRec* first = FindIDEFormClassRec(formClass);
    for (TCommonIDEForm* form : ScreenIDEForms())
        if (formClass->IsClassOf(form)) {
            first->Instance = form;
            break;
        }
}

TIDEFormClassRec* FindIDEFormClassRec(const TIDEFormClassRef* formClass)
{
    TIDEFormsClassesList& list = GetIDEFormsClassesList();
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i).FormClass == formClass)
            return &list.Items(i);
    return nullptr;
}

TIDEFormClassRec* FindIDEFormClassRecByName(const QString& name)
{
    TIDEFormsClassesList& list = GetIDEFormsClassesList();
    for (int i = 0; i < list.Count(); ++i)
        if (SameName(list.Items(i).Name, name))
            return &list.Items(i);
    return nullptr;
}

TCommonIDEForm* GetIDEForm(const QString& name, TPersistent* obj)
{
    TIDEFormClassRec* rec = FindIDEFormClassRecByName(name);
    if (!rec)
        return nullptr;
    // Shared records reuse Instance. Per-object records search for a window of the class whose
    // OwnerObject is obj; with a null obj they skip the search, so each call makes a new window.
    if (!rec->PerObject || rec->SingleExisting) {
        if (rec->Instance)
            return rec->Instance;
    } else if (obj) {
        for (TCommonIDEForm* form : ScreenIDEForms())
            if (rec->FormClass->IsClassOf(form) && form->OwnerObject() == obj)
                return form;
    }
    // A single-existing name never has a window made for it: when its Instance has gone, the
    // answer is null.
    if (rec->SingleExisting)
        return nullptr;
    return MakeForm(*rec);
}

int ShowIDEForm(const QString& name, TPersistent* obj, int arg1, int arg2, int arg3)
{
    TIDEFormClassRec* rec = FindIDEFormClassRecByName(name);
    if (!rec)
        return -1;
    // Hidden per-object windows are freed first, so the per-object search in GetIDEForm can only
    // find a visible window for obj.
    FreeHiddenObjectEditors();
    // A QPointer, because ExecuteFor may free the window; the check after it then sees null
    // instead of a dangling pointer.
    QPointer<TCommonIDEForm> form = rec->SingleExisting ? rec->Instance.data() : GetIDEForm(name, obj);
    if (!form)
        return -1;
    // Only a hidden window or the main form is placed, so a window the user already has open stays
    // where it is.
    if (!form->isVisible() || form.data() == ApplicationMainForm())
        form->LoadFormPosition(GetSettingsIni(), *rec);
    const int result = form->ExecuteFor(obj, arg1, arg2, arg3);
    if (form && form->isVisible()) {
        form->raise();
        form->activateWindow();
    }
    return result;
}

void ShowStartupIDEForms()
{
    TIDEFormsClassesList& list = GetIDEFormsClassesList();
    // By index: a window opened here may register further names. A window that only runs
    // modally was not open at the last exit, whatever the settings file says: its modal loop
    // would hold the start.
    for (int i = 0; i < list.Count(); ++i) {
        const TIDEFormClassRec& rec = list.Items(i);
        const bool reopened = rec.VisibleAtStart && !rec.FormClass->ModalOnly();
        // Shared-position records are never reopened, even when single-existing. A record whose
        // class is ModalOnly opens only if it is single-existing, whatever its Visible key says.
        if (!rec.SharedToolPosition && (reopened || rec.SingleExisting))
            ShowIDEForm(rec.Name, nullptr, 0, -1, 0);
    }
}

void CloseAllEditorForms()
{
    // Closing one editor may free it or other windows; the null check skips those in the snapshot.
    for (const QPointer<TCommonIDEForm>& form : GuardedScreenForms()) {
        if (!form || !form->isVisible())
            continue;
        if (form->IDEFormType() == TCommonIDEFormType::CFTEditor)
            form->close();
        else if (form->IDEFormType() == TCommonIDEFormType::CFTMultiEditor)
            form->CloseAllEditedObjects();
    }
}

void CloseEditorsForObject(TPersistent* obj)
{
    for (const QPointer<TCommonIDEForm>& form : GuardedScreenForms())
        if (form && form->isVisible() && form->IDEFormType() == TCommonIDEFormType::CFTEditor)
            form->CloseIfEditing(obj);
}

bool CloseQueryIDEForms()
{
    // Stops at the first window that refuses, so later windows are not asked.
    for (const QPointer<TCommonIDEForm>& form : GuardedScreenForms())
        if (form && form->isVisible() && !form->CloseQuery())
            return false;
    return true;
}

void FreeHiddenObjectEditors()
{
    const std::vector<QPointer<TCommonIDEForm>> forms = GuardedScreenForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if (*it && !(*it)->isVisible() && (*it)->OwnerObject())
            delete it->data();
}

void SaveIDELayout(const QString& fileName)
{
    TSuperMemINI* ini = GetSettingsIni();
    ini->WriteInteger(kGeneral, kToolsFormsX, ToolsFormsX());
    ini->WriteInteger(kGeneral, kToolsFormsY, ToolsFormsY());
    TIDEFormsClassesList& list = GetIDEFormsClassesList();
    for (int i = 0; i < list.Count(); ++i) {
        TIDEFormClassRec& rec = list.Items(i);
        // Only a window that exists writes its place; a name never opened in this run keeps
        // whatever its section already held in the settings INI.
        if (rec.Instance)
            rec.Instance->SaveFormPosition(ini, rec);
    }
    ini->SaveToFile(fileName);
}

void LoadIDELayout(const QString& fileName)
{
    TSuperMemINI* ini = GetSettingsIni();
    ini->LoadFromFile(fileName);
    SetToolsFormsPosition(ini->ReadInteger(kGeneral, kToolsFormsX, 0), ini->ReadInteger(kGeneral, kToolsFormsY, 0));
    TIDEFormsClassesList& list = GetIDEFormsClassesList();
    for (int i = 0; i < list.Count(); ++i) {
        TIDEFormClassRec& rec = list.Items(i);
        // Shared records keep their earlier VisibleAtStart, since they store no Visible key of
        // their own.
        if (!rec.SharedToolPosition)
            rec.VisibleAtStart = ini->ReadBool(rec.Name, QStringLiteral("Visible"), false);
    }
}
