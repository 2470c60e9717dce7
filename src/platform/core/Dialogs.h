#pragma once
// The dialog service: every message box, question, file dialog, folder picker and colour
// dialog goes through the one provider installed here. The widgets layer installs the Qt
// provider at start-up; tests install a TScriptedDialogs that answers and records.

#include "platform/core/Colors.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

/** The toolkit's modal results. */
enum TModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
    mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10,
};

/** A file dialog's settings. Filter is in the toolkit's form "Text (*.Ext)|*.Ext|..."; the
 *  providers match extensions without regard to case. */
struct TFileDialogOptions {
    QString Title;
    QString InitialDir;
    QString FileName;
    QString Filter;
    int FilterIndex = 1;      // 1-based, as the toolkit counts
    QString DefaultExt;       // without the dot
    bool OverwritePrompt = false;
    bool FileMustExist = false;
};

/** What the user chose in a save dialog: the name and the file type picked in its list of
 *  filters (1-based; the options' FilterIndex when the user kept it). */
struct TFileDialogChoice {
    QString FileName;
    int FilterIndex = 1;
    friend bool operator==(const TFileDialogChoice&, const TFileDialogChoice&) = default;
};

class IDialogProvider {
public:
    virtual ~IDialogProvider() = default;
    /** An empty caption is the type's own ("Warning", "Error", ...). */
    virtual int MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                           const QString& caption = QString()) = 0;
    virtual void ShowMessage(const QString& message) = 0;
    virtual std::optional<QString> OpenFileName(const TFileDialogOptions& options) = 0;
    /** An open dialog in which several files can be chosen; their names in the order the
     *  dialog gives them. This one lets a provider without it choose one file. */
    virtual std::optional<QStringList> OpenFileNames(const TFileDialogOptions& options);
    virtual std::optional<TFileDialogChoice> SaveFileChoice(const TFileDialogOptions& options) = 0;
    /** The name of SaveFileChoice. */
    std::optional<QString> SaveFileName(const TFileDialogOptions& options);
    virtual std::optional<QString> PickFolder(const QString& title, const QString& initialDir) = 0;
    virtual std::optional<TColor> PickColor(TColor initial) = 0;
};

/** The installed provider; a provider that answers mrCancel / nothing is used until one is set. */
IDialogProvider& DialogProvider();
/** Installs a provider and answers the previous one. */
std::unique_ptr<IDialogProvider> SetDialogProvider(std::unique_ptr<IDialogProvider> provider);

/** caption: the box's title; empty for the type's own. */
int MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0,
               const QString& caption = QString());
void ShowMessage(const QString& message);
std::optional<QString> OpenFileName(const TFileDialogOptions& options);
/** The open dialog for this call only allowing several files. */
std::optional<QStringList> OpenFileNames(const TFileDialogOptions& options);
std::optional<QString> SaveFileName(const TFileDialogOptions& options);
/** The save dialog's name together with the file type the user picked in it. */
std::optional<TFileDialogChoice> SaveFileChoice(const TFileDialogOptions& options);
std::optional<QString> PickFolder(const QString& title, const QString& initialDir);
std::optional<TColor> PickColor(TColor initial);

/** Splits a toolkit filter "A (*.a)|*.a|B|*.b;*.c" into (description, patterns) pairs. */
std::vector<std::pair<QString, QStringList>> ParseDialogFilter(const QString& filter);
/** True when fileName matches one of the patterns, extensions without regard to case. */
bool MatchesDialogPatterns(const QString& fileName, const QStringList& patterns);

/** A provider for tests: answers from a queue and records every call. With an empty queue a
 *  question answers mrCancel and a file dialog nothing. */
class TScriptedDialogs : public IDialogProvider {
public:
    struct Call {
        QString Kind;     // "MessageDlg", "ShowMessage", "OpenFileName", "OpenFileNames", "SaveFileName", "PickFolder", "PickColor"
        QString Text;     // the message, the dialog's title, or for PickColor the initial colour's text
        TMsgDlgType Type = TMsgDlgType::mtCustom;
        TMsgDlgButtons Buttons = 0;
        TFileDialogOptions Options;
        QString Caption;  // MessageDlg: the caption asked for, empty for the type's own
    };
    using Answer = std::variant<int, std::optional<QString>, std::optional<TColor>, TFileDialogChoice,
                                std::optional<QStringList>>;

    void QueueResult(int modalResult) { FAnswers.emplace_back(modalResult); }
    /** A file or folder name; a save dialog answers it with the filter it was opened with. */
    void QueueFileName(std::optional<QString> name) { FAnswers.emplace_back(std::move(name)); }
    /** A save dialog's name with the file type the user switched to. */
    void QueueFileChoice(QString name, int filterIndex) { FAnswers.emplace_back(TFileDialogChoice{std::move(name), filterIndex}); }
    void QueueColor(std::optional<TColor> color) { FAnswers.emplace_back(color); }
    /** The files chosen in a dialog that allows several; nothing for Cancel. */
    void QueueFileNames(std::optional<QStringList> names) { FAnswers.emplace_back(std::move(names)); }

    const std::vector<Call>& Calls() const { return FCalls; }
    /** The texts of every call in order. */
    QStringList Texts() const;
    void ClearCalls() { FCalls.clear(); }
    bool AnswersLeft() const { return !FAnswers.empty(); }

    int MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                   const QString& caption = QString()) override;
    void ShowMessage(const QString& message) override;
    std::optional<QString> OpenFileName(const TFileDialogOptions& options) override;
    std::optional<QStringList> OpenFileNames(const TFileDialogOptions& options) override;
    std::optional<TFileDialogChoice> SaveFileChoice(const TFileDialogOptions& options) override;
    std::optional<QString> PickFolder(const QString& title, const QString& initialDir) override;
    std::optional<TColor> PickColor(TColor initial) override;

private:
    std::optional<QString> NextFileName();
    std::optional<TFileDialogChoice> NextFileChoice(int openedFilterIndex);
    std::deque<Answer> FAnswers;
    std::vector<Call> FCalls;
};

/** Installs a TScriptedDialogs for the lifetime of the guard (tests). */
class TScriptedDialogsGuard {
public:
    TScriptedDialogsGuard();
    ~TScriptedDialogsGuard();
    TScriptedDialogs& operator*() { return *FDialogs; }
    TScriptedDialogs* operator->() { return FDialogs; }

private:
    TScriptedDialogs* FDialogs;
    std::unique_ptr<IDialogProvider> FPrevious;
};
