#pragma once
// The base of every IDE window: what it is for, what it edits, and how it is opened for an
// object, closed with it and placed where it was at the last exit.

#include <QDialog>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

class TPersistent;
class TSuperMemINI;
struct TIDEFormClassRec;

/** The toolkit's border styles; only the sizeable ones take a stored size. */
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

/** The toolkit's position modes: how a window is placed when it is shown. The centred modes
 *  centre it on the screen at its first showing; the others keep the set position. */
enum class TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly,
    poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter,
};

/** A top-level window; a dialog underneath so that modal use goes through the one modal
 *  runner (RunModal). Escape does not close it, as a toolkit form without a Cancel button. */
class TCommonIDEForm : public QDialog {
    Q_OBJECT
public:
    /** What a window is for. Editors are closed with the object they edit, multi-editors let
     *  go of all their objects; tools and the rest are left alone by the closing routines. */
    enum class TCommonIDEFormType { CFTEditor, CFTTool, CFTMultiEditor, CFTNone };
    Q_ENUM(TCommonIDEFormType)
    /** Published and read-only: the window's type, readable by name through the meta-object. */
    Q_PROPERTY(TCommonIDEFormType IDEFormType READ IDEFormType)

    /** Whether the class's windows always run modally. Such a window cannot be open when the
     *  program ends (its modal loop holds the main window), so a stored Visible never reopens
     *  it at the start. A descendant that always runs modally hides this with true. */
    static constexpr bool ModalOnly = false;

    /** Type CFTNone, no edited or owner object; a descendant's constructor may set them. */
    explicit TCommonIDEForm(QWidget* parent = nullptr);
    ~TCommonIDEForm() override;

    TCommonIDEFormType IDEFormType() const { return FIDEFormType; }
    /** The object the window edits; an identity only, never followed by the closing routines. */
    TPersistent* EditedObject() const { return FEditedObject; }
    /** The object a per-object window belongs to; an identity only. */
    TPersistent* OwnerObject() const { return FOwnerObject; }

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    bool IsSizeable() const;
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }

    /** Starts the window's work on obj; the meaning of the integers is the window's own.
     *  The base answers 0. */
    virtual int ExecuteFor(TPersistent* obj, int arg1, int arg2, int arg3);
    /** Closes the window unless it edits a component other than obj: closes it when nothing
     *  is edited, when obj is null, when the edited object is no component, or when it is obj. */
    virtual void CloseIfEditing(TPersistent* obj);
    /** For multi-editors: let go of every edited object. Nothing here. */
    virtual void CloseAllEditedObjects();
    /** Whether the window may close now; a window that holds unsaved work asks about it first
     *  and answers False when the user keeps it. Closes nothing. True here. */
    virtual bool CloseQuery();
    /** Into the section rec.Name: Visible, PosX, PosY (not for a shared tool position),
     *  then PosW and PosH, of the window's normal place (NormalPlace); a maximised main window
     *  adds Maximized=1 (otherwise the key is removed). Nothing when ini is null. */
    virtual void SaveFormPosition(TSuperMemINI* ini, const TIDEFormClassRec& rec);
    /** Places the window from the section rec.Name once per run (a shared tool position
     *  every time); see PlaceIDEForm. The place stored is the frame's. Without a stored place
     *  a window never placed before opens over the main window, and the main window at the
     *  size it has, as far as the work area allows, centred on the work area. A stored place
     *  of the main window is kept on the work area (KeepOnWorkArea), and a main window stored
     *  maximised opens maximised over that normal place. The frame is known only once the
     *  window is on screen: the main window is then put right by it. Nothing when ini is
     *  null. */
    virtual void LoadFormPosition(TSuperMemINI* ini, TIDEFormClassRec& rec);

protected:
    void SetIDEFormType(TCommonIDEFormType type) { FIDEFormType = type; }
    /** Remembers obj and, at this moment, whether it is a component; the pointer itself is
     *  only compared afterwards, so a freed object is never reached through it. */
    void SetEditedObject(TPersistent* obj);
    void SetOwnerObject(TPersistent* obj) { FOwnerObject = obj; }

    /** Puts the window's frame (title bar and border included) at topLeft, as the layout
     *  stores it, also before the window has been shown once. */
    void MoveFrameTo(QPoint topLeft);

    /** Where the window is when neither maximised nor minimised: its frame's top-left corner
     *  with the window's size, also while it is maximised. */
    QRect NormalPlace() const;

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TCommonIDEFormType FIDEFormType = TCommonIDEFormType::CFTNone;
    TPersistent* FEditedObject = nullptr;
    bool FEditedIsComponent = false;
    TPersistent* FOwnerObject = nullptr;
    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    TPosition FPosition = TPosition::poDesigned;
    bool FShownOnce = false;
    void NoteFrameMargins();
    /** The main window's place once its frame is known: centred on the work area (a first
     *  start) or kept on it (a stored place). */
    enum class TFramePlacement { None, Centre, KeepOnWorkArea };
    TFramePlacement FFramePlacement = TFramePlacement::None;
    /** The size the main window asked for at its first start. */
    QSize FWantedSize;
    void PlaceFrameOnWorkArea();
    // The frame around the client area, as last seen in normal state.
    QMargins FNormalMargins;
    // The normal place of a window opened maximised, until it is normal once.
    QRect FRestoredNormal;
};

using TCommonIDEFormType = TCommonIDEForm::TCommonIDEFormType;

/** True when obj's class is, or descends from, a class named "TComponent". */
bool IsComponentObject(const TPersistent* obj);

/** Every IDE window that exists, in creation order (the screen's forms). */
QList<TCommonIDEForm*> ScreenIDEForms();

/** The application's main form (the toolkit's Application.MainForm); null until set. */
QWidget* ApplicationMainForm();
void SetApplicationMainForm(QWidget* form);
/** The top-left corner that centres a window of size over the visible main form, kept on the
 *  main form's screen; nothing when no main form is shown. */
std::optional<QPoint> PlaceOverMainForm(QSize size);

struct TFormRect;
/** The work area the main window is placed on, in place of the screens' (tests); answers the
 *  one before. Empty: the available area of the screen a place is mostly on, else of the
 *  primary screen. */
using TWorkAreaSeam = std::function<TFormRect()>;
TWorkAreaSeam SetWorkAreaSeam(TWorkAreaSeam seam);

/** A form class reference: the exact class and its virtual constructor. */
class TIDEFormClassRef {
public:
    using Factory = std::function<std::unique_ptr<TCommonIDEForm>()>;
    TIDEFormClassRef(QString className, const std::type_info& type, Factory factory, bool modalOnly = false);
    TIDEFormClassRef(const TIDEFormClassRef&) = delete;
    TIDEFormClassRef& operator=(const TIDEFormClassRef&) = delete;

    const QString& ClassName() const { return FClassName; }
    /** The class's windows always run modally (TCommonIDEForm::ModalOnly). */
    bool ModalOnly() const { return FModalOnly; }
    /** True when form is of exactly this class (not a descendant). */
    bool IsClassOf(const TCommonIDEForm* form) const;
    /** A new window without parent; null for a class that cannot be made by default. */
    std::unique_ptr<TCommonIDEForm> NewInstance() const;

private:
    QString FClassName;
    std::type_index FType;
    Factory FFactory;
    bool FModalOnly;
};

/** The one class reference of T; its factory is T's default constructor when it has one. */
template <class T>
const TIDEFormClassRef* IDEFormClass()
{
    static_assert(std::is_base_of_v<TCommonIDEForm, T>);
    static const TIDEFormClassRef ref(QString::fromLatin1(T::staticMetaObject.className()), typeid(T),
        []() -> std::unique_ptr<TCommonIDEForm> {
            if constexpr (std::is_default_constructible_v<T>)
                return std::make_unique<T>();
            else
                return nullptr;
        },
        T::ModalOnly);
    return &ref;
}
