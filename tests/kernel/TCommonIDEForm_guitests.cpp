/*
 * Tests the registry of IDE windows. Classes registered under a name are looked up without case,
 * made on the first ShowIDEForm and reused afterwards. Each showing runs ExecuteFor with the
 * caller's arguments, and ShowIDEForm returns its answer. Placement comes from the settings INI,
 * one section per name with PosX, PosY, PosW, PosH, Visible and Maximized, taken once per run and
 * written back by SaveIDELayout, while tool windows can share one position kept under General.
 * Probe form classes record their calls and close queries, and the fixture clears the main form
 * after each test.
 */
#include "kernel/TCommonIDEForm.h"

#include "kernel/IDEFormPlacement.h"
#include "kernel/IDEFormRegistry.h"
#include "kernel/MBaseSuperMemINI.h"
#include "platform/core/ClassRef.h"
#include "kernel/support/KernelTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QScreen>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Edited objects: a plain persistent object, and a component (a class named TComponent
// and one derived from it), as the closing routines tell them apart.
class TPlainObject : public TPersistent {
    DECLARE_CLASSREF()
};
// Derives only from the TPersistent class reference, so the closing routines see it as an object
// that is not a component.
const TClassRef& TPlainObject::StaticClass()
{
    static const TClassRef ref(QStringLiteral("TPlainObject"), &TPersistent::StaticClass());
    return ref;
}

// A reference named TComponent with no C++ class behind it. The function-local static is built
// once, so its address stays fixed as a parent for TTestComponent.
const TClassRef& ComponentClass()
{
    static const TClassRef ref(QStringLiteral("TComponent"), &TPersistent::StaticClass());
    return ref;
}

class TTestComponent : public TPersistent {
    DECLARE_CLASSREF()
};
// Parented on ComponentClass, so its class chain reaches TComponent and the closing routines count
// it as a component, though its C++ base is TPersistent.
const TClassRef& TTestComponent::StaticClass()
{
    static const TClassRef ref(QStringLiteral("TTestComponent"), &ComponentClass());
    return ref;
}

// The arguments of one ExecuteFor call, kept in call order by TProbeForm.
struct TExecuteCall {
    TPersistent* Obj;
    int Arg1;
    int Arg2;
    int Arg3;
};

} // namespace

// A tool window that records how it was opened and shows itself, as the tool windows do.
class TProbeForm : public TCommonIDEForm {
    Q_OBJECT
public:
    // 300 by 200 is the designed size that later tests expect whenever a stored size is missing,
    // zero or ignored for a fixed border.
    explicit TProbeForm(QWidget* parent = nullptr)
        : TCommonIDEForm(parent)
    {
        resize(300, 200);
    }
    // Records the call before showing, so a test sees every opening. Answer starts at 42, the
    // value the tests expect back from ShowIDEForm.
    int ExecuteFor(TPersistent* obj, int arg1, int arg2, int arg3) override
    {
        Calls.push_back({obj, arg1, arg2, arg3});
        show();
        return Answer;
    }
    // Only counts and leaves the window visible, so a test can tell a window asked to let go of
    // its objects from one that was hidden.
    void CloseAllEditedObjects() override { ++LetGoCount; }
    // Counts each question and answers MayClose, letting a test make one window refuse to close.
    bool CloseQuery() override
    {
        ++CloseQueries;
        return MayClose;
    }

    // Gives the tests access to the protected setters, setting the type first and then the edited
    // object.
    void BecomeEditor(TCommonIDEFormType type, TPersistent* edited)
    {
        SetIDEFormType(type);
        SetEditedObject(edited);
    }

    // Public, so each test reads the record and sets the answers directly.
    std::vector<TExecuteCall> Calls;
    int Answer = 42;
    int LetGoCount = 0;
    int CloseQueries = 0;
    bool MayClose = true;
};

// A distinct class, so it gets its own registry record where another name for TProbeForm would be
// refused.
class TOtherProbeForm : public TProbeForm {
    Q_OBJECT
};

// A dialog with a fixed border: only its position is taken from the settings.
class TFixedProbeForm : public TProbeForm {
    Q_OBJECT
public:
    explicit TFixedProbeForm(QWidget* parent = nullptr)
        : TProbeForm(parent)
    {
        SetBorderStyle(TFormBorderStyle::bsDialog);
    }
};

// One window per object: it belongs to the object it is opened for.
class TPerObjectProbeForm : public TProbeForm {
    Q_OBJECT
public:
    // Sets the owner before the base call shows the window, so GetIDEForm with that object finds
    // it by owner.
    int ExecuteFor(TPersistent* obj, int arg1, int arg2, int arg3) override
    {
        SetOwnerObject(obj);
        return TProbeForm::ExecuteFor(obj, arg1, arg2, arg3);
    }
};

// A dialog that only runs modally: it cannot be open when the program ends.
class TModalOnlyProbeForm : public TProbeForm {
    Q_OBJECT
public:
    // Read through IDEFormClass<T>()->ModalOnly(); the other probe classes lack it and answer
    // false.
    static constexpr bool ModalOnly = true;
};

// The main window: made by the program, never by the registry.
class TMainProbeForm : public TProbeForm {
    Q_OBJECT
public:
    // With only this constructor the class has no default one. Its base is built with no parent.
    explicit TMainProbeForm(int) {}
};

namespace {

class IDEFormRegistryTest : public ::testing::Test {
protected:
    // Tests set stack windows as the main form, so clearing it keeps the next test from reaching a
    // destroyed window.
    void TearDown() override { SetApplicationMainForm(nullptr); }

    // qobject_cast answers null for a window that is not a TProbeForm; the Q_OBJECT macros make
    // the check possible.
    static TProbeForm* Probe(TCommonIDEForm* form) { return qobject_cast<TProbeForm*>(form); }
    // The whole primary screen, not its work area, which the centring checks below use.
    static QSize Screen() { return QGuiApplication::primaryScreen()->geometry().size(); }
    // Left and top of the frame (as the settings keep them) with the window's size.
    static QRect Placement(const QWidget* form) { return QRect(form->pos(), form->size()); }

    // Gives each test paths for its layout files through File.
    TTempProgramFolder Folder;
};

// A name must match a registered one whole, in any case: SkinBuilder does not reach SkinBuild, and
// misses make no window.
TEST_F(IDEFormRegistryTest, UnknownNamesAnswerMinusOneAndNoWindow)
{
    EXPECT_EQ(ShowIDEForm(QStringLiteral("Nothing"), nullptr, 0, -1, 0), -1);
    EXPECT_EQ(GetIDEForm(QStringLiteral("Nothing"), nullptr), nullptr);
    RegisterIDEForm(QStringLiteral("SkinBuild"), IDEFormClass<TProbeForm>(), 0, 0, 0);
    EXPECT_EQ(ShowIDEForm(QStringLiteral("SkinBuilder"), nullptr, 0, -1, 0), -1);
    EXPECT_TRUE(ScreenIDEForms().isEmpty());
}

// Lookup ignores case. The first call makes and shows the window and returns its answer; the
// second reuses it and passes Arg2 of -1 as given. So one window exists, and the record's Instance
// points at it.
TEST_F(IDEFormRegistryTest, ShowIDEFormMakesTheWindowOnceAndPassesTheArgumentsThrough)
{
    RegisterIDEForm(QStringLiteral("SkinBuild"), IDEFormClass<TProbeForm>(), 0, 0, 0);
    TPlainObject obj;
    EXPECT_EQ(ShowIDEForm(QStringLiteral("skinbuild"), &obj, 7, 8, 9), 42);
    TProbeForm* form = Probe(GetIDEForm(QStringLiteral("SKINBUILD"), nullptr));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    Probe(form)->Answer = 1;
    EXPECT_EQ(ShowIDEForm(QStringLiteral("SkinBuild"), nullptr, 0, -1, 0), 1);
    ASSERT_EQ(form->Calls.size(), 2u);
    EXPECT_EQ(form->Calls[0].Obj, &obj);
    EXPECT_EQ(form->Calls[0].Arg1, 7);
    EXPECT_EQ(form->Calls[0].Arg2, 8);
    EXPECT_EQ(form->Calls[0].Arg3, 9);
    EXPECT_EQ(form->Calls[1].Arg2, -1);
    EXPECT_EQ(ScreenIDEForms().size(), 1);
    EXPECT_EQ(FindIDEFormClassRec(IDEFormClass<TProbeForm>())->Instance, form);
}

// A repeat of a name in another case, an empty name and a null class each add no record. A second
// name for the same class does add one, but lookup by class finds the first. Each record makes its
// own window, and saving writes a section per record and makes the given file the INI's file name.
TEST_F(IDEFormRegistryTest, OneRecordPerClassAndNameInAnyCase)
{
    RegisterIDEForm(QStringLiteral("EditPicture"), IDEFormClass<TProbeForm>(), 0, 0, 0);
    RegisterIDEForm(QStringLiteral("EDITPICTURE"), IDEFormClass<TProbeForm>(), 0, 0, 0);
    RegisterIDEForm(QString(), IDEFormClass<TProbeForm>(), 0, 0, 0);
    RegisterIDEForm(QStringLiteral("Nil"), nullptr, 0, 0, 0);
    EXPECT_EQ(GetIDEFormsClassesList().Count(), 1);

    RegisterIDEForm(QStringLiteral("EditMasked"), IDEFormClass<TProbeForm>(), 0, 0, 0);
    ASSERT_EQ(GetIDEFormsClassesList().Count(), 2);
    EXPECT_EQ(FindIDEFormClassRec(IDEFormClass<TProbeForm>())->Name, QStringLiteral("EditPicture"));
    ShowIDEForm(QStringLiteral("EditPicture"), nullptr, 0, -1, 0);
    ShowIDEForm(QStringLiteral("EditMasked"), nullptr, 0, -1, 0);
    EXPECT_EQ(ScreenIDEForms().size(), 2);

    const QString file = Folder.File(QStringLiteral("layout.log"));
    SaveIDELayout(file);
    EXPECT_TRUE(GetSettingsIni()->SectionExists(QStringLiteral("EditPicture")));
    EXPECT_TRUE(GetSettingsIni()->SectionExists(QStringLiteral("EditMasked")));
    EXPECT_EQ(GetSettingsIni()->FileName(), file);
}

// With the last argument 1 the record only finds the program's main window: without one nothing is
// made and showing answers -1. After FreeIDEGlobals empties the registry, registering again with a
// main form finds it, and its first showing takes PosX and PosY.
TEST_F(IDEFormRegistryTest, ASingleExistingWindowIsFoundNotMade)
{
    RegisterIDEForm(QStringLiteral("VLMMainWindow"), IDEFormClass<TMainProbeForm>(), 0, 0, 1);
    EXPECT_EQ(GetIDEForm(QStringLiteral("VLMMainWindow"), nullptr), nullptr);
    EXPECT_EQ(ShowIDEForm(QStringLiteral("VLMMainWindow"), nullptr, 0, -1, 0), -1);
    FreeIDEGlobals();

    TMainProbeForm main(0);
    SetApplicationMainForm(&main);
    RegisterIDEForm(QStringLiteral("VLMMainWindow"), IDEFormClass<TMainProbeForm>(), 0, 0, 1);
    EXPECT_EQ(GetIDEForm(QStringLiteral("VLMMainWindow"), nullptr), &main);
    GetSettingsIni()->WriteInteger(QStringLiteral("VLMMainWindow"), QStringLiteral("PosX"), 30);
    GetSettingsIni()->WriteInteger(QStringLiteral("VLMMainWindow"), QStringLiteral("PosY"), 40);
    EXPECT_EQ(ShowIDEForm(QStringLiteral("VLMMainWindow"), nullptr, 0, -1, 0), 42);
    EXPECT_EQ(main.pos(), QPoint(30, 40));

    // Offered placement again while visible, but a window is placed once per run.
    main.move(50, 60);
    ShowIDEForm(QStringLiteral("VLMMainWindow"), nullptr, 0, -1, 0);
    EXPECT_EQ(main.pos(), QPoint(50, 60));
    EXPECT_EQ(main.Calls.size(), 2u);
}

// The stored place and size are taken at the first showing. That showing also marks the record
// positioned and keeps the stored Visible flag as VisibleAtStart. A later showing after hiding
// leaves the window where it was moved.
TEST_F(IDEFormRegistryTest, AHiddenWindowIsPlacedFromItsSectionOncePerRun)
{
    RegisterIDEForm(QStringLiteral("DlgSkinTester"), IDEFormClass<TProbeForm>(), 0, 0, 0);
    TSuperMemINI* ini = GetSettingsIni();
    const QString section = QStringLiteral("DlgSkinTester");
    ini->WriteInteger(section, QStringLiteral("PosX"), 15);
    ini->WriteInteger(section, QStringLiteral("PosY"), 25);
    ini->WriteInteger(section, QStringLiteral("PosW"), 333);
    ini->WriteInteger(section, QStringLiteral("PosH"), 222);
    ini->WriteBool(section, QStringLiteral("Visible"), true);
    ShowIDEForm(section, nullptr, 0, -1, 0);
    TCommonIDEForm* form = GetIDEForm(section, nullptr);
    EXPECT_EQ(form->pos(), QPoint(15, 25));
    EXPECT_EQ(form->size(), QSize(333, 222));
    EXPECT_EQ(form->Position(), TPosition::poDesigned);
    EXPECT_TRUE(FindIDEFormClassRecByName(section)->Positioned);
    EXPECT_TRUE(FindIDEFormClassRecByName(section)->VisibleAtStart);

    form->hide();
    form->move(70, 80);
    ShowIDEForm(section, nullptr, 0, -1, 0);
    EXPECT_EQ(form->pos(), QPoint(70, 80));
}

// PlaceIDEForm gives the expected frame for a place right of and above the screen, with the
// designed 300 by 200 as fallback. The window must land there at its stored 301 by 201. A stored
// width of 0 falls back to the designed size, centred: on a 1920 by 1080 screen that is (810,
// 440).
TEST_F(IDEFormRegistryTest, OffScreenAndEmptySizesAreCorrectedOnTheRealScreen)
{
    RegisterIDEForm(QStringLiteral("Far"), IDEFormClass<TProbeForm>(), 0, 0, 0);
    RegisterIDEForm(QStringLiteral("Empty"), IDEFormClass<TOtherProbeForm>(), 0, 0, 0);
    TSuperMemINI* ini = GetSettingsIni();
    const QSize screen = Screen();
    ini->WriteInteger(QStringLiteral("Far"), QStringLiteral("PosX"), screen.width() + 100);
    ini->WriteInteger(QStringLiteral("Far"), QStringLiteral("PosY"), -10);
    ini->WriteInteger(QStringLiteral("Far"), QStringLiteral("PosW"), 301);
    ini->WriteInteger(QStringLiteral("Far"), QStringLiteral("PosH"), 201);
    ini->WriteInteger(QStringLiteral("Empty"), QStringLiteral("PosW"), 0);

    ShowIDEForm(QStringLiteral("Far"), nullptr, 0, -1, 0);
    ShowIDEForm(QStringLiteral("Empty"), nullptr, 0, -1, 0);
    const TFormRect far = PlaceIDEForm({screen.width() + 100, -10, 301, 201}, 300, 200, screen.width(), screen.height());
    TCommonIDEForm* farForm = GetIDEForm(QStringLiteral("Far"), nullptr);
    EXPECT_EQ(Placement(farForm), QRect(far.X, far.Y, 301, 201));
    TCommonIDEForm* emptyForm = GetIDEForm(QStringLiteral("Empty"), nullptr);
    EXPECT_EQ(emptyForm->size(), QSize(300, 200));
    EXPECT_EQ(emptyForm->pos(), QPoint((screen.width() - 300) / 2, (screen.height() - 200) / 2));
}

// A dialog border takes only the stored left and top; the stored 500 by 400 is dropped for the
// designed 300 by 200.
TEST_F(IDEFormRegistryTest, AFixedBorderKeepsItsDesignedSize)
{
    RegisterIDEForm(QStringLiteral("DlgIDESettings"), IDEFormClass<TFixedProbeForm>(), 0, 0, 0);
    TSuperMemINI* ini = GetSettingsIni();
    ini->WriteInteger(QStringLiteral("DlgIDESettings"), QStringLiteral("PosX"), 11);
    ini->WriteInteger(QStringLiteral("DlgIDESettings"), QStringLiteral("PosY"), 12);
    ini->WriteInteger(QStringLiteral("DlgIDESettings"), QStringLiteral("PosW"), 500);
    ini->WriteInteger(QStringLiteral("DlgIDESettings"), QStringLiteral("PosH"), 400);
    ShowIDEForm(QStringLiteral("DlgIDESettings"), nullptr, 0, 0, 0);
    TCommonIDEForm* form = GetIDEForm(QStringLiteral("DlgIDESettings"), nullptr);
    EXPECT_EQ(Placement(form), QRect(11, 12, 300, 200));
}

// The form has a parent widget, yet each border style must leave it a window of its own. The last
// style set, bsSizeable, makes it sizeable.
TEST_F(IDEFormRegistryTest, EveryBorderStyleKeepsAWindowWithAnOwnerTopLevel)
{
    QWidget owner;
    TFixedProbeForm form(&owner);
    for (TFormBorderStyle style : {TFormBorderStyle::bsDialog, TFormBorderStyle::bsSizeToolWin,
             TFormBorderStyle::bsSingle, TFormBorderStyle::bsToolWindow, TFormBorderStyle::bsNone,
             TFormBorderStyle::bsSizeable}) {
        form.SetBorderStyle(style);
        EXPECT_TRUE(form.isWindow()) << int(style);
    }
    EXPECT_TRUE(form.IsSizeable());
}

// With the fourth argument 1 the window takes the shared tool position at every showing and
// ignores its own stored PosX. Its stored width 320 is used, and its height stays the designed
// 200.
TEST_F(IDEFormRegistryTest, ASharedToolPositionIsTakenEveryTimeAndStoresOnlyTheSize)
{
    RegisterIDEForm(QStringLiteral("ToolA"), IDEFormClass<TProbeForm>(), 0, 1, 0);
    SetToolsFormsPosition(40, 50);
    TSuperMemINI* ini = GetSettingsIni();
    ini->WriteInteger(QStringLiteral("ToolA"), QStringLiteral("PosX"), 900);
    ini->WriteInteger(QStringLiteral("ToolA"), QStringLiteral("PosW"), 320);
    ShowIDEForm(QStringLiteral("ToolA"), nullptr, 0, -1, 0);
    TCommonIDEForm* form = GetIDEForm(QStringLiteral("ToolA"), nullptr);
    EXPECT_EQ(Placement(form), QRect(40, 50, 320, 200));

    form->hide();
    SetToolsFormsPosition(60, 70);
    ShowIDEForm(QStringLiteral("ToolA"), nullptr, 0, -1, 0);
    EXPECT_EQ(form->pos(), QPoint(60, 70));

    // A shared left of -5 is brought onto the screen and the corrected place is written back, so
    // the shared X then equals the window's and is not negative.
    SetToolsFormsPosition(-5, 70);
    form->hide();
    ShowIDEForm(QStringLiteral("ToolA"), nullptr, 0, -1, 0);
    EXPECT_EQ(ToolsFormsX(), form->x());
    EXPECT_GE(ToolsFormsX(), 0);

    // With the INI cleared, saving writes only width and height in the tool's section and the
    // shared place under General, in that order.
    ini->Clear();
    SaveIDELayout(Folder.File(QStringLiteral("layout.log")));
    EXPECT_EQ(ini->ReadSection(QStringLiteral("ToolA")), (QStringList{QStringLiteral("PosW"), QStringLiteral("PosH")}));
    EXPECT_EQ(ini->ReadSection(QStringLiteral("General")),
        (QStringList{QStringLiteral("ToolsFormsX"), QStringLiteral("ToolsFormsY")}));
}

// Only a visible CFTEditor is hidden. A CFTMultiEditor stays visible and is asked once to let go
// of its objects, while tool and CFTNone windows are untouched.
TEST_F(IDEFormRegistryTest, CloseAllEditorFormsClosesVisibleEditorsOnly)
{
    RegisterIDEForm(QStringLiteral("Editor"), IDEFormClass<TProbeForm>(), 0, 0, 0);
    RegisterIDEForm(QStringLiteral("Multi"), IDEFormClass<TOtherProbeForm>(), 0, 0, 0);
    RegisterIDEForm(QStringLiteral("Tool"), IDEFormClass<TFixedProbeForm>(), 0, 0, 0);
    RegisterIDEForm(QStringLiteral("None"), IDEFormClass<TPerObjectProbeForm>(), 0, 0, 0);
    for (const char* name : {"Editor", "Multi", "Tool", "None"})
        ShowIDEForm(QString::fromLatin1(name), nullptr, 0, -1, 0);
    TPlainObject edited;
    TProbeForm* editor = Probe(GetIDEForm(QStringLiteral("Editor"), nullptr));
    TProbeForm* multi = Probe(GetIDEForm(QStringLiteral("Multi"), nullptr));
    TProbeForm* tool = Probe(GetIDEForm(QStringLiteral("Tool"), nullptr));
    TProbeForm* none = Probe(GetIDEForm(QStringLiteral("None"), nullptr));
    editor->BecomeEditor(TCommonIDEFormType::CFTEditor, &edited);
    multi->BecomeEditor(TCommonIDEFormType::CFTMultiEditor, &edited);
    tool->BecomeEditor(TCommonIDEFormType::CFTTool, &edited);
    none->BecomeEditor(TCommonIDEFormType::CFTNone, &edited);

    CloseAllEditorForms();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(multi->isVisible());
    EXPECT_EQ(multi->LetGoCount, 1);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(none->isVisible());

    // Hidden windows are left alone.
    multi->hide();
    CloseAllEditorForms();
    EXPECT_EQ(multi->LetGoCount, 1);
}

TEST_F(IDEFormRegistryTest, CloseQueryIDEFormsAsksTheVisibleWindowsUntilOneKeepsItsWork)
{
    // Before the program ends every open window may keep its unsaved work; none is closed, so
    // the layout saved afterwards still names the windows that were open.
    std::vector<TProbeForm*> forms;
    // These windows are never registered, so CloseQueryIDEForms reaches every visible IDE window,
    // not only the registry's.
    for (int i = 0; i < 4; ++i) {
        forms.push_back(new TProbeForm);
        forms.back()->show();
    }
    forms[0]->hide();
    EXPECT_TRUE(CloseQueryIDEForms());
    EXPECT_EQ(forms[0]->CloseQueries, 0) << "a hidden window holds nothing";
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(forms[size_t(i)]->CloseQueries, 1);

    // When forms[2] refuses, the result is false and the walk stops there. So forms[1] and
    // forms[2] were asked a second time, forms[3] was not, and every window stays visible.
    forms[2]->MayClose = false;
    EXPECT_FALSE(CloseQueryIDEForms());
    EXPECT_EQ(forms[1]->CloseQueries, 2);
    EXPECT_EQ(forms[2]->CloseQueries, 2);
    EXPECT_EQ(forms[3]->CloseQueries, 1) << "asked no further";
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(forms[size_t(i)]->isVisible());
    // Unparented and unregistered, these windows are deleted by the test itself.
    for (TProbeForm* form : forms)
        delete form;
}

// CFTEditor windows close when they edit a plain object, this component or nothing. An editor of
// another component and a CFTNone window on this component stay open. Passing null afterwards also
// closes the other component's editor.
TEST_F(IDEFormRegistryTest, CloseEditorsForObjectSparesOnlyEditorsOfAnotherComponent)
{
    const char* names[] = {"OnPlain", "OnOtherComponent", "OnThisComponent", "OnNothing", "NoneOnThis"};
    TPlainObject plain;
    TTestComponent thisComponent;
    TTestComponent otherComponent;
    std::vector<TProbeForm*> forms;
    for (size_t i = 0; i < std::size(names); ++i) {
        forms.push_back(new TProbeForm);
        forms.back()->show();
    }
    forms[0]->BecomeEditor(TCommonIDEFormType::CFTEditor, &plain);
    forms[1]->BecomeEditor(TCommonIDEFormType::CFTEditor, &otherComponent);
    forms[2]->BecomeEditor(TCommonIDEFormType::CFTEditor, &thisComponent);
    forms[3]->BecomeEditor(TCommonIDEFormType::CFTEditor, nullptr);
    forms[4]->BecomeEditor(TCommonIDEFormType::CFTNone, &thisComponent);

    CloseEditorsForObject(&thisComponent);
    EXPECT_FALSE(forms[0]->isVisible()) << names[0];
    EXPECT_TRUE(forms[1]->isVisible()) << names[1];
    EXPECT_FALSE(forms[2]->isVisible()) << names[2];
    EXPECT_FALSE(forms[3]->isVisible()) << names[3];
    EXPECT_TRUE(forms[4]->isVisible()) << names[4];

    CloseEditorsForObject(nullptr);
    EXPECT_FALSE(forms[1]->isVisible());
    for (TProbeForm* form : forms)
        delete form;
}

// With the third argument 1, each object gets its own window, found through its owner.
TEST_F(IDEFormRegistryTest, PerObjectWindowsAreFoundByOwnerAndFreedWhenHidden)
{
    RegisterIDEForm(QStringLiteral("PerObject"), IDEFormClass<TPerObjectProbeForm>(), 1, 0, 0);
    TPlainObject first;
    TPlainObject second;
    ShowIDEForm(QStringLiteral("PerObject"), &first, 0, 0, 0);
    QPointer<TCommonIDEForm> firstForm = GetIDEForm(QStringLiteral("PerObject"), &first);
    ASSERT_TRUE(firstForm);
    EXPECT_EQ(firstForm->OwnerObject(), &first);
    EXPECT_EQ(GetIDEForm(QStringLiteral("PerObject"), &first), firstForm);

    ShowIDEForm(QStringLiteral("PerObject"), &second, 0, 0, 0);
    QPointer<TCommonIDEForm> secondForm = GetIDEForm(QStringLiteral("PerObject"), &second);
    ASSERT_TRUE(secondForm);
    EXPECT_NE(secondForm, firstForm);

    // The next opening frees the hidden per-object window; the record no longer reaches it.
    firstForm->hide();
    TIDEFormClassRec* rec = FindIDEFormClassRecByName(QStringLiteral("PerObject"));
    // Points the record back at the hidden first window, so the next showing meets it as the
    // record's window and frees it instead of reusing it.
    rec->Instance = firstForm.data();
    ShowIDEForm(QStringLiteral("PerObject"), &second, 0, 0, 0);
    EXPECT_TRUE(firstForm.isNull());
    EXPECT_TRUE(rec->Instance.isNull());
    EXPECT_TRUE(secondForm);
    EXPECT_EQ(ScreenIDEForms().size(), 1);
}

TEST_F(IDEFormRegistryTest, WindowsOpenAtExitAreReopenedAtTheNextStart)
{
    const QString file = Folder.File(QStringLiteral("VelmoranSettings.log"));
    WriteTextFile(file, {QStringLiteral("[Unopened]"), QStringLiteral("Visible=0"), QStringLiteral("PosX=5")});
    // Loading may come before registering; the Unopened section is kept either way and is still
    // readable in the next run.
    LoadIDELayout(file);
    RegisterIDEForm(QStringLiteral("SkinBuild"), IDEFormClass<TProbeForm>(), 0, 0, 0);
    RegisterIDEForm(QStringLiteral("Unopened"), IDEFormClass<TOtherProbeForm>(), 0, 0, 0);
    RegisterIDEForm(QStringLiteral("Closed"), IDEFormClass<TFixedProbeForm>(), 0, 0, 0);
    ShowIDEForm(QStringLiteral("SkinBuild"), nullptr, 0, -1, 0);
    ShowIDEForm(QStringLiteral("Closed"), nullptr, 0, -1, 0);
    TCommonIDEForm* build = GetIDEForm(QStringLiteral("SkinBuild"), nullptr);
    build->move(120, 90);
    build->resize(333, 222);
    GetIDEForm(QStringLiteral("Closed"), nullptr)->hide();
    SetToolsFormsPosition(3, 4);
    SaveIDELayout(file);
    // Each window's own section: visibility, position, then size, in that order.
    EXPECT_EQ(GetSettingsIni()->ReadSectionValues(QStringLiteral("SkinBuild")),
        (QStringList{QStringLiteral("Visible=1"), QStringLiteral("PosX=120"), QStringLiteral("PosY=90"),
            QStringLiteral("PosW=333"), QStringLiteral("PosH=222")}));
    // A window closed before the exit keeps all five keys, with Visible written as 0.
    EXPECT_EQ(GetSettingsIni()->ReadSection(QStringLiteral("Closed")),
        (QStringList{QStringLiteral("Visible"), QStringLiteral("PosX"), QStringLiteral("PosY"), QStringLiteral("PosW"),
            QStringLiteral("PosH")}));
    EXPECT_EQ(GetSettingsIni()->ReadString(QStringLiteral("Closed"), QStringLiteral("Visible"), QString()),
        QStringLiteral("0"));
    // FreeIDEGlobals destroys the registry's windows, so the second run starts with none on the
    // screen.
    FreeIDEGlobals();
    EXPECT_TRUE(ScreenIDEForms().isEmpty());

    // The next run.
    RegisterIDEForm(QStringLiteral("SkinBuild"), IDEFormClass<TProbeForm>(), 0, 0, 0);
    RegisterIDEForm(QStringLiteral("Unopened"), IDEFormClass<TOtherProbeForm>(), 0, 0, 0);
    RegisterIDEForm(QStringLiteral("Closed"), IDEFormClass<TFixedProbeForm>(), 0, 0, 0);
    // Loading after registering restores the shared tool place and keeps the never-opened section
    // with its PosX.
    LoadIDELayout(file);
    EXPECT_EQ(ToolsFormsX(), 3);
    EXPECT_EQ(ToolsFormsY(), 4);
    EXPECT_EQ(GetSettingsIni()->ReadInteger(QStringLiteral("Unopened"), QStringLiteral("PosX"), 0), 5);
    // Only the window saved as visible is made and run, with no object and arguments 0, -1, 0, at
    // its saved place and size.
    ShowStartupIDEForms();
    ASSERT_EQ(ScreenIDEForms().size(), 1);
    TProbeForm* reopened = Probe(GetIDEForm(QStringLiteral("SkinBuild"), nullptr));
    ASSERT_EQ(reopened->Calls.size(), 1u);
    EXPECT_EQ(reopened->Calls[0].Obj, nullptr);
    EXPECT_EQ(reopened->Calls[0].Arg1, 0);
    EXPECT_EQ(reopened->Calls[0].Arg2, -1);
    EXPECT_EQ(reopened->Calls[0].Arg3, 0);
    EXPECT_EQ(Placement(reopened), QRect(120, 90, 333, 222));
}

// A stored Visible=1 of a window that only runs modally is damage (it cannot have been open at
// the exit): it is not opened at the start, not even made, and keeps its section; the window
// opens as usual when asked for.
TEST_F(IDEFormRegistryTest, AWindowThatOnlyRunsModallyIsNotReopenedAtTheStart)
{
    const QString file = Folder.File(QStringLiteral("VelmoranSettings.log"));
    WriteTextFile(file, {QStringLiteral("[DlgIDESettings]"), QStringLiteral("Visible=1"), QStringLiteral("PosX=7"),
                         QStringLiteral("[DlgSkinTester]"), QStringLiteral("Visible=1")});
    RegisterIDEForm(QStringLiteral("DlgIDESettings"), IDEFormClass<TModalOnlyProbeForm>(), 0, 0, 0);
    RegisterIDEForm(QStringLiteral("DlgSkinTester"), IDEFormClass<TProbeForm>(), 0, 0, 0);
    LoadIDELayout(file);
    // ModalOnly comes from the class constant. ShowStartupIDEForms makes no instance for that
    // record, yet a later ShowIDEForm makes it and takes PosX 7 from the kept section.
    EXPECT_TRUE(IDEFormClass<TModalOnlyProbeForm>()->ModalOnly());
    EXPECT_FALSE(IDEFormClass<TProbeForm>()->ModalOnly());
    ShowStartupIDEForms();
    EXPECT_TRUE(FindIDEFormClassRecByName(QStringLiteral("DlgIDESettings"))->Instance.isNull());
    ASSERT_EQ(ScreenIDEForms().size(), 1);
    EXPECT_TRUE(GetIDEForm(QStringLiteral("DlgSkinTester"), nullptr)->isVisible());
    EXPECT_EQ(GetSettingsIni()->ReadInteger(QStringLiteral("DlgIDESettings"), QStringLiteral("PosX"), 0), 7);
    EXPECT_EQ(ShowIDEForm(QStringLiteral("DlgIDESettings"), nullptr, 0, 0, 0), 42);
    EXPECT_EQ(GetIDEForm(QStringLiteral("DlgIDESettings"), nullptr)->pos().x(), 7);
}

// A window without a stored place of its own opens over the main window, not in a corner of
// the screen; without a main window on the screen the window system chooses; a stored place,
// or one the user gave it, wins.
TEST_F(IDEFormRegistryTest, AWindowWithoutAStoredPlaceOpensOverTheMainWindow)
{
    // Shown with no main window, the registry leaves placement to the window system, so the window
    // is not marked as moved.
    RegisterIDEForm(QStringLiteral("Alone"), IDEFormClass<TFixedProbeForm>(), 0, 0, 0);
    RegisterIDEForm(QStringLiteral("Tool"), IDEFormClass<TProbeForm>(), 0, 0, 0);
    RegisterIDEForm(QStringLiteral("Stored"), IDEFormClass<TOtherProbeForm>(), 0, 0, 0);
    ShowIDEForm(QStringLiteral("Alone"), nullptr, 0, -1, 0);
    EXPECT_FALSE(GetIDEForm(QStringLiteral("Alone"), nullptr)->testAttribute(Qt::WA_Moved));

    QWidget main;
    main.resize(400, 300);
    main.move(100, 80);
    main.show();
    SetApplicationMainForm(&main);
    ShowIDEForm(QStringLiteral("Tool"), nullptr, 0, -1, 0);
    TCommonIDEForm* tool = GetIDEForm(QStringLiteral("Tool"), nullptr);
    // With a main window, a window without a stored place is centred over it; the check allows up
    // to 4 pixels of Manhattan distance.
    EXPECT_LE((tool->frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 4);

    GetSettingsIni()->WriteInteger(QStringLiteral("Stored"), QStringLiteral("PosX"), 10);
    GetSettingsIni()->WriteInteger(QStringLiteral("Stored"), QStringLiteral("PosY"), 20);
    ShowIDEForm(QStringLiteral("Stored"), nullptr, 0, -1, 0);
    EXPECT_EQ(GetIDEForm(QStringLiteral("Stored"), nullptr)->pos(), QPoint(10, 20));

    // Moved by the user and reopened in the next run: where the user left it.
    tool->move(30, 40);
    // Clearing Positioned stands for a new run. A window the user moved keeps that place rather
    // than going back over the main window.
    FindIDEFormClassRecByName(QStringLiteral("Tool"))->Positioned = false;
    tool->hide();
    ShowIDEForm(QStringLiteral("Tool"), nullptr, 0, -1, 0);
    EXPECT_EQ(tool->pos(), QPoint(30, 40));
}

// Readable by name, as the object inspector and scripts read a form's published properties.
TEST_F(IDEFormRegistryTest, IDEFormTypeIsAPublishedReadOnlyProperty)
{
    // The property is read through the meta-object, not through IDEFormType(). It is readable, not
    // writable, and of the enum TCommonIDEFormType, so its value maps to key names. A write
    // returns false and leaves the type unchanged.
    TProbeForm form;
    const QMetaObject* meta = form.metaObject();
    const int index = meta->indexOfProperty("IDEFormType");
    ASSERT_GE(index, 0);
    const QMetaProperty property = meta->property(index);
    EXPECT_TRUE(property.isReadable());
    EXPECT_FALSE(property.isWritable());
    ASSERT_TRUE(property.isEnumType());
    const QMetaEnum names = property.enumerator();
    EXPECT_STREQ(names.name(), "TCommonIDEFormType");
    EXPECT_STREQ(names.valueToKey(property.read(&form).toInt()), "CFTNone");
    TPlainObject edited;
    form.BecomeEditor(TCommonIDEFormType::CFTMultiEditor, &edited);
    EXPECT_EQ(property.read(&form).value<TCommonIDEFormType>(), TCommonIDEFormType::CFTMultiEditor);
    EXPECT_STREQ(names.valueToKey(property.read(&form).toInt()), "CFTMultiEditor");
    EXPECT_FALSE(property.write(&form, QVariant::fromValue(TCommonIDEFormType::CFTTool)));
    EXPECT_EQ(form.IDEFormType(), TCommonIDEFormType::CFTMultiEditor);
}

TEST_F(IDEFormRegistryTest, CentredWindowsAreCentredAtTheirFirstShowingOnly)
{
    // poScreenCenter centres the window on the whole screen at its first showing only. After a
    // move to (5, 6), showing it again keeps it there.
    TProbeForm form;
    form.SetPosition(TPosition::poScreenCenter);
    form.show();
    const QSize screen = Screen();
    EXPECT_EQ(form.pos(), QPoint((screen.width() - 300) / 2, (screen.height() - 200) / 2));
    form.hide();
    form.move(5, 6);
    form.show();
    EXPECT_EQ(form.pos(), QPoint(5, 6));
}

// The main window of one run: placed from the layout file as the program places it at start,
// shown, then its layout written back at the end of the run.
class MainWindowPlaceTest : public IDEFormRegistryTest {
protected:
    // The main window's section in the layout file.
    static constexpr const char* kSection = "VLMMainWindow";
    static QString Section() { return QString::fromLatin1(kSection); }

    QString LayoutFile() const { return Folder.File(QStringLiteral("layout.log")); }
    // Writes into a fresh INI, so the file holds only this section. Each entry is split at its
    // first '=' into key and value.
    void WriteStored(const QStringList& values)
    {
        TSuperMemINI ini;
        for (const QString& value : values)
            ini.WriteString(Section(), value.section(QLatin1Char('='), 0, 0), value.section(QLatin1Char('='), 1));
        ini.SaveToFile(LayoutFile());
    }
    // A run starts with the layout file the last one wrote.
    std::unique_ptr<TMainProbeForm> StartRun()
    {
        SetApplicationMainForm(nullptr);
        FreeIDEGlobals();
        CreateIDEGlobals();
        GetSettingsIni()->LoadFromFile(LayoutFile());
        auto main = std::make_unique<TMainProbeForm>(0);
        SetApplicationMainForm(main.get());
        RegisterIDEForm(Section(), IDEFormClass<TMainProbeForm>(), 0, 0, 1);
        ShowIDEForm(Section(), nullptr, 0, -1, 0);
        QApplication::processEvents();
        return main;
    }
    // Saves the layout to the file the next StartRun reads, and answers the main section as
    // key=value lines in file order.
    QStringList EndRun()
    {
        SaveIDELayout(LayoutFile());
        return GetSettingsIni()->ReadSectionValues(Section());
    }
};

// A placed window comes back where it was and goes into the layout as it came out, run after
// run; the layout gains no key.
TEST_F(MainWindowPlaceTest, APlacedWindowComesBackWhereItWas)
{
    // Three runs in a row must give the same place and the same five entries, so nothing drifts or
    // piles up.
    const QStringList stored{u"Visible=1"_qs, u"PosX=120"_qs, u"PosY=90"_qs, u"PosW=333"_qs, u"PosH=222"_qs};
    WriteStored(stored);
    for (int run = 0; run < 3; ++run) {
        auto main = StartRun();
        EXPECT_EQ(Placement(main.get()), QRect(120, 90, 333, 222)) << run;
        EXPECT_FALSE(main->isMaximized());
        EXPECT_EQ(EndRun(), stored) << run;
    }
}

// Maximised at the end of a run: maximised at the next start, its normal place and size kept in
// the layout and taken again once the user makes it normal.
TEST_F(MainWindowPlaceTest, AMaximisedWindowComesBackMaximisedWithItsNormalSizeKept)
{
    WriteStored({u"Visible=1"_qs, u"PosX=120"_qs, u"PosY=90"_qs, u"PosW=333"_qs, u"PosH=222"_qs});
    {
        auto main = StartRun();
        // Maximising adds Maximized=1 while PosX to PosH keep the normal place. The following runs
        // start maximised, wider than 333, and write the same six entries. Showing it normal then
        // restores 120, 90 at 333 by 222 and drops the key.
        main->showMaximized();
        QApplication::processEvents();
        ASSERT_TRUE(main->isMaximized());
        EXPECT_EQ(EndRun(), (QStringList{u"Visible=1"_qs, u"PosX=120"_qs, u"PosY=90"_qs, u"PosW=333"_qs, u"PosH=222"_qs,
                                          u"Maximized=1"_qs}));
    }
    for (int run = 0; run < 2; ++run) {
        auto main = StartRun();
        EXPECT_TRUE(main->isMaximized()) << run;
        EXPECT_GT(main->width(), 333) << run;
        EXPECT_EQ(EndRun(), (QStringList{u"Visible=1"_qs, u"PosX=120"_qs, u"PosY=90"_qs, u"PosW=333"_qs, u"PosH=222"_qs,
                                          u"Maximized=1"_qs})) << run;
    }
    auto main = StartRun();
    main->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(Placement(main.get()), QRect(120, 90, 333, 222));
    EXPECT_EQ(EndRun(), (QStringList{u"Visible=1"_qs, u"PosX=120"_qs, u"PosY=90"_qs, u"PosW=333"_qs, u"PosH=222"_qs}));
}

// A stored place that would leave part of the main window off the screen's work area (a screen
// that is gone, a smaller one) is brought wholly onto it by the least move, its frame as the
// window system tells it; one wholly on it stays where it was.
TEST_F(MainWindowPlaceTest, AStoredPlacePartlyOffTheScreenIsBroughtWhollyBack)
{
    // The work area is the screen minus what the window system reserves. The cases put a 400 by
    // 300 window on it, or partly past its right or bottom edge.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    enum TMove { Stays, Left, Up };
    struct TCase {
        const char* What;
        QPoint Stored;
        TMove Move;
    };
    const TCase cases[] = {
        {"on the screen", {100, 60}, Stays},
        {"a quarter off to the right", {area.right() + 1 - 300, 60}, Left},
        {"a little off to the right", {area.right() + 1 - 395, 60}, Left},
        {"more than a quarter off to the right", {area.right() + 1 - 200, 60}, Left},
        {"a little off below", {100, area.bottom() + 1 - 295}, Up},
        {"more than a quarter off below", {100, area.bottom() + 1 - 100}, Up},
    };
    for (const TCase& c : cases) {
        WriteStored({u"PosX="_qs + QString::number(c.Stored.x()), u"PosY="_qs + QString::number(c.Stored.y()),
                     u"PosW=400"_qs, u"PosH=300"_qs});
        auto main = StartRun();
        // The place is put right once the window system has told the frame.
        EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(main->frameGeometry()); })) << c.What;
        const QRect frame = main->frameGeometry();
        EXPECT_EQ(main->size(), QSize(400, 300)) << c.What;
        // A window pushed left ends with its frame's right edge on the area's: with the area
        // ending at x 1919 and a frame 402 wide, the frame's left is 1518. Otherwise the stored
        // coordinate stays.
        EXPECT_EQ(frame.x(), c.Move == Left ? area.right() + 1 - frame.width() : c.Stored.x()) << c.What;
        EXPECT_EQ(frame.y(), c.Move == Up ? area.bottom() + 1 - frame.height() : c.Stored.y()) << c.What;
    }
}

// Without a stored place the main window opens at its own size, as far as the work area
// allows, centred on it.
TEST_F(MainWindowPlaceTest, WithoutAStoredPlaceTheWindowOpensCentredOnTheWorkArea)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A size wider than the work area is shrunk to the area's width while its height is kept. Only
    // Visible=1 is stored, so there is no stored place.
    for (const QSize size : {QSize(400, 300), QSize(area.width() + 50, 200)}) {
        WriteStored({u"Visible=1"_qs});
        SetApplicationMainForm(nullptr);
        FreeIDEGlobals();
        CreateIDEGlobals();
        GetSettingsIni()->LoadFromFile(LayoutFile());
        auto main = std::make_unique<TMainProbeForm>(0);
        main->resize(size);
        SetApplicationMainForm(main.get());
        RegisterIDEForm(Section(), IDEFormClass<TMainProbeForm>(), 0, 0, 1);
        ShowIDEForm(Section(), nullptr, 0, -1, 0);
        // Centred means the frame lies within the area and its centre is within one pixel of the
        // area's on each axis.
        const auto centred = [&] {
            const QRect frame = main->frameGeometry();
            return area.contains(frame) && std::abs(frame.center().x() - area.center().x()) <= 1
                && std::abs(frame.center().y() - area.center().y()) <= 1;
        };
        EXPECT_TRUE(QTest::qWaitFor(centred)) << size.width();
        EXPECT_EQ(main->height(), size.height()) << size.width();
        if (size.width() > area.width()) {
            EXPECT_EQ(main->frameGeometry().width(), area.width());
        } else {
            EXPECT_EQ(main->width(), size.width());
        }
    }
}

} // namespace

#include "TCommonIDEForm_guitests.moc"
