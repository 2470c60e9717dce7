/*
 * Sends every dialog call to one provider held in a function-local static. That provider starts as
 * one that shows nothing and answers Cancel or no choice. SetDialogProvider swaps in another
 * provider and hands back the old one, and the free functions only forward to whichever provider
 * is installed. Toolkit filter strings are split into descriptions and patterns, and file names
 * are matched against those patterns. TScriptedDialogs records each call in FCalls before it takes
 * that call's answer from the front of FAnswers; TScriptedDialogsGuard installs one for its own
 * lifetime and puts the previous provider back when it is destroyed.
 */
#include "platform/core/Dialogs.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"

namespace {
// Until the widgets layer installs its provider nothing can be shown: questions answer
// Cancel and pickers nothing, so code run headless takes its cancel path.
class TNoDialogs final : public IDialogProvider {
public:
    int MessageDlg(const QString&, TMsgDlgType, TMsgDlgButtons, int, const QString&) override { return mrCancel; }
    void ShowMessage(const QString&) override {}
    std::optional<QString> OpenFileName(const TFileDialogOptions&) override { return std::nullopt; }
    std::optional<TFileDialogChoice> SaveFileChoice(const TFileDialogOptions&) override { return std::nullopt; }
    std::optional<QString> PickFolder(const QString&, const QString&) override { return std::nullopt; }
    std::optional<TColor> PickColor(TColor) override { return std::nullopt; }
};

// The static is built on the first call, so a caller always finds a provider, however early it
// runs.
std::unique_ptr<IDialogProvider>& InstalledProvider()
{
    static std::unique_ptr<IDialogProvider> provider = std::make_unique<TNoDialogs>();
    return provider;
}

// Case-insensitive match of '*' (any run) and '?' (one character), with backtracking on the last '*'.
bool WildcardMatch(const QString& pattern, const QString& text)
{
    // star is the pattern index of the last '*' seen (-1 until one is seen), and resume is where
    // in the text that '*' currently stops. Example: "*.txt" against "a.txt" sets star 0; '.' then
    // fails against 'a', so the '*' takes "a" and matching goes on from t = 1.
    qsizetype p = 0, t = 0, star = -1, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            star = p++;
            resume = t;
        } else if (p < pattern.size()
                   && (pattern[p] == QLatin1Char('?') || pattern[p].toCaseFolded() == text[t].toCaseFolded())) {
            ++p;
            ++t;
        } else if (star >= 0) {
            // On a mismatch the last '*' swallows one more text character, and the pattern after
            // it is tried again from there.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the text, so "a*" matches "a".
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

const char* AnswerKindName(const TScriptedDialogs::Answer& answer)
{
    // The cases follow the order of the Answer variant's alternatives; index 4 is the optional
    // list of names.
    switch (answer.index()) {
    case 0: return "a modal result";
    case 1: return "a file or folder name";
    case 2: return "a colour";
    case 3: return "a file name with its file type";
    default: return "a list of file names";
    }
}
}

std::optional<QString> IDialogProvider::SaveFileName(const TFileDialogOptions& options)
{
    // The filter index the user picked is dropped here; callers that need it call SaveFileChoice.
    std::optional<TFileDialogChoice> choice = SaveFileChoice(options);
    if (!choice)
        return std::nullopt;
    return std::move(choice->FileName);
}

std::optional<QStringList> IDialogProvider::OpenFileNames(const TFileDialogOptions& options)
{
    // A provider that cannot pick several files answers with a list of one name, and Cancel stays
    // nothing.
    std::optional<QString> name = OpenFileName(options);
    if (!name)
        return std::nullopt;
    return QStringList{std::move(*name)};
}

IDialogProvider& DialogProvider() { return *InstalledProvider(); }

std::unique_ptr<IDialogProvider> SetDialogProvider(std::unique_ptr<IDialogProvider> provider)
{
    // An empty provider is replaced by the cancelling one, so DialogProvider never dereferences
    // null.
    if (!provider)
        provider = std::make_unique<TNoDialogs>();
    // After the swap the argument holds the previous provider, and the caller takes ownership of
    // it.
    std::swap(InstalledProvider(), provider);
    return provider;
}

int MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, const QString& caption)
{
    return DialogProvider().MessageDlg(message, type, buttons, helpContext, caption);
}

void ShowMessage(const QString& message) { DialogProvider().ShowMessage(message); }

std::optional<QString> OpenFileName(const TFileDialogOptions& options) { return DialogProvider().OpenFileName(options); }

std::optional<QStringList> OpenFileNames(const TFileDialogOptions& options)
{
    return DialogProvider().OpenFileNames(options);
}

std::optional<QString> SaveFileName(const TFileDialogOptions& options) { return DialogProvider().SaveFileName(options); }

std::optional<TFileDialogChoice> SaveFileChoice(const TFileDialogOptions& options)
{
    return DialogProvider().SaveFileChoice(options);
}

std::optional<QString> PickFolder(const QString& title, const QString& initialDir)
{
    return DialogProvider().PickFolder(title, initialDir);
}

std::optional<TColor> PickColor(TColor initial) { return DialogProvider().PickColor(initial); }

std::vector<std::pair<QString, QStringList>> ParseDialogFilter(const QString& filter)
{
    std::vector<std::pair<QString, QStringList>> result;
    // Example: "A (*.a)|*.a|B|*.b;*.c" gives four parts and so two pairs: ("A (*.a)", [*.a]) and
    // ("B", [*.b, *.c]).
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts come in pairs; a last description without its patterns is ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        // Blank or whitespace-only entries between semicolons are dropped, so a pair may end up
        // with an empty pattern list, which then matches nothing.
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'))) {
            const QString trimmed = pattern.trimmed();
            if (!trimmed.isEmpty())
                patterns.append(trimmed);
        }
        result.emplace_back(parts[i].trimmed(), patterns);
    }
    return result;
}

bool MatchesDialogPatterns(const QString& fileName, const QStringList& patterns)
{
    // Only the result of ExtractFileName is tested, not the whole path.
    const QString name = ExtractFileName(fileName);
    for (const QString& pattern : patterns) {
        // "*.*" means every file, also one without a dot, as it does in the toolkit's dialogs.
        if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*"))
            return true;
        // This comparison folds case, so "*.TXT" matches "a.txt".
        if (WildcardMatch(pattern, name))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Scripted provider

QStringList TScriptedDialogs::Texts() const
{
    QStringList texts;
    for (const Call& call : FCalls)
        texts.append(call.Text);
    return texts;
}

namespace {
// The next queued answer when it is of the kind the call needs; a queued answer of another
// kind means the test's script and the code disagree, which the test must hear about.
template <typename T>
std::optional<T> TakeAnswer(std::deque<TScriptedDialogs::Answer>& answers, const QString& call)
{
    // An empty queue gives nothing, so the caller falls back to its own default instead of
    // failing.
    if (answers.empty())
        return std::nullopt;
    TScriptedDialogs::Answer answer = std::move(answers.front());
    answers.pop_front();
    if (T* value = std::get_if<T>(&answer))
        return std::move(*value);
    // The mismatched answer has already been popped when this raises, and RaiseAssertion never
    // returns, so control never reaches the end of the function.
    RaiseAssertion(QStringLiteral("Scripted dialogs: %1 was called but the next queued answer is %2")
                       .arg(call, QLatin1String(AnswerKindName(answer))));
}
}

int TScriptedDialogs::MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int,
                                 const QString& caption)
{
    // helpContext is not recorded, and Options stays at its defaults for a message box.
    FCalls.push_back(Call{QStringLiteral("MessageDlg"), message, type, buttons, {}, caption});
    // With no answer queued this returns mrCancel, as the headless provider does.
    return TakeAnswer<int>(FAnswers, QStringLiteral("MessageDlg")).value_or(mrCancel);
}

void TScriptedDialogs::ShowMessage(const QString& message)
{
    // ShowMessage consumes no answer, so a script must not queue one for it.
    FCalls.push_back(Call{QStringLiteral("ShowMessage"), message, TMsgDlgType::mtCustom, mbOK, {}, QString()});
}

std::optional<QString> TScriptedDialogs::NextFileName()
{
    // The Kind of the call just pushed names the dialog in an assertion message, so every caller
    // must push its Call before calling this.
    const QString kind = FCalls.back().Kind;
    // An empty queue and a queued nothing (Cancel) both end as nothing.
    return TakeAnswer<std::optional<QString>>(FAnswers, kind).value_or(std::nullopt);
}

std::optional<QString> TScriptedDialogs::OpenFileName(const TFileDialogOptions& options)
{
    FCalls.push_back(Call{QStringLiteral("OpenFileName"), options.Title, TMsgDlgType::mtCustom, 0, options, QString()});
    return NextFileName();
}

std::optional<QStringList> TScriptedDialogs::OpenFileNames(const TFileDialogOptions& options)
{
    FCalls.push_back(Call{QStringLiteral("OpenFileNames"), options.Title, TMsgDlgType::mtCustom, 0, options, QString()});
    // Only a QueueFileNames answer fits here; a single queued name raises rather than being
    // wrapped in a list.
    return TakeAnswer<std::optional<QStringList>>(FAnswers, QStringLiteral("OpenFileNames")).value_or(std::nullopt);
}

std::optional<TFileDialogChoice> TScriptedDialogs::NextFileChoice(int openedFilterIndex)
{
    // A queued choice is taken only when it is at the front; anything else goes through
    // NextFileName, which raises on a wrong kind.
    if (!FAnswers.empty())
        if (const TFileDialogChoice* choice = std::get_if<TFileDialogChoice>(&FAnswers.front())) {
            TFileDialogChoice answer = *choice;
            FAnswers.pop_front();
            return answer;
        }
    std::optional<QString> name = NextFileName();
    if (!name)
        return std::nullopt;
    // A plain queued name keeps the filter the dialog opened with: FilterIndex 2 gives {name, 2}.
    return TFileDialogChoice{std::move(*name), openedFilterIndex};
}

std::optional<TFileDialogChoice> TScriptedDialogs::SaveFileChoice(const TFileDialogOptions& options)
{
    // Recorded under the name every caller knows the save dialog by.
    FCalls.push_back(Call{QStringLiteral("SaveFileName"), options.Title, TMsgDlgType::mtCustom, 0, options, QString()});
    return NextFileChoice(options.FilterIndex);
}

std::optional<QString> TScriptedDialogs::PickFolder(const QString& title, const QString& initialDir)
{
    // Only Title and InitialDir are filled, so a test can see which folder the picker started in.
    TFileDialogOptions options;
    options.Title = title;
    options.InitialDir = initialDir;
    FCalls.push_back(Call{QStringLiteral("PickFolder"), title, TMsgDlgType::mtCustom, 0, options, QString()});
    return NextFileName();
}

std::optional<TColor> TScriptedDialogs::PickColor(TColor initial)
{
    // The initial colour is recorded as its toolkit text, so a test can see what was offered.
    FCalls.push_back(Call{QStringLiteral("PickColor"), ColorToString(initial), TMsgDlgType::mtCustom, 0, {}, QString()});
    return TakeAnswer<std::optional<TColor>>(FAnswers, QStringLiteral("PickColor")).value_or(std::nullopt);
}

TScriptedDialogsGuard::TScriptedDialogsGuard()
{
    // The raw pointer stays valid only while this scripted provider is still the installed one.
    auto dialogs = std::make_unique<TScriptedDialogs>();
    FDialogs = dialogs.get();
    // The provider that was installed before is kept here, to be put back by the destructor.
    FPrevious = SetDialogProvider(std::move(dialogs));
}

// Putting the previous provider back returns the scripted one, which is destroyed with the
// discarded result; nested guards must therefore end in reverse order.
TScriptedDialogsGuard::~TScriptedDialogsGuard() { SetDialogProvider(std::move(FPrevious)); }
