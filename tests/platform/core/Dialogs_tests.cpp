/*
 * Tests the dialog functions with two providers. The default provider answers Cancel or nothing.
 * TScriptedDialogsGuard installs a scripted provider for its scope, whose queued answers are
 * consumed in call order and which records each call's text, kind and options. A queued answer of
 * the wrong kind is a script error and raises EAssertionFailed. The file also checks filter text
 * parsing and file pattern matching that ignores case.
 */
#include "platform/core/Dialogs.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Without a guard, every question returns mrCancel and every picker returns an empty optional.
// ShowMessage only has to return.
TEST(Dialogs, DefaultProviderAnswersCancelAndNothing)
{
    EXPECT_EQ(MessageDlg(QStringLiteral("Save?"), TMsgDlgType::mtConfirmation, mbYesNoCancel), mrCancel);
    ShowMessage(QStringLiteral("hello"));
    EXPECT_EQ(OpenFileName({}), std::nullopt);
    EXPECT_EQ(OpenFileNames({}), std::nullopt);
    EXPECT_EQ(SaveFileName({}), std::nullopt);
    EXPECT_EQ(PickFolder(QStringLiteral("t"), QString()), std::nullopt);
    EXPECT_EQ(PickColor(clRed), std::nullopt);
}

// Four answers serve five calls: ShowMessage takes none, and PickFolder consumes the queued empty
// file name. Texts records the message or title of each call, and for PickColor the name of its
// starting colour, clBtnFace. Calls keeps the full options and the kind.
TEST(Dialogs, ScriptedProviderAnswersInOrderAndRecords)
{
    TScriptedDialogsGuard dialogs;
    dialogs->QueueResult(mrYes);
    dialogs->QueueFileName(QStringLiteral("/tmp/a.Spf"));
    dialogs->QueueFileName(std::nullopt);
    dialogs->QueueColor(clBlue);

    EXPECT_EQ(MessageDlg(QStringLiteral("Save changes?"), TMsgDlgType::mtConfirmation, mbYesNoCancel), mrYes);
    ShowMessage(QStringLiteral("Done"));
    TFileDialogOptions options;
    options.Title = QStringLiteral("Open page");
    options.Filter = QStringLiteral("Page (*.Spf)|*.Spf");
    EXPECT_EQ(OpenFileName(options), QStringLiteral("/tmp/a.Spf"));
    EXPECT_EQ(PickFolder(QStringLiteral("Output"), QStringLiteral("/tmp")), std::nullopt);
    EXPECT_EQ(PickColor(clBtnFace), clBlue);
    EXPECT_FALSE(dialogs->AnswersLeft());
    // With the queue empty, questions answer Cancel.
    EXPECT_EQ(MessageDlg(QStringLiteral("Again?"), TMsgDlgType::mtWarning, mbOKCancel), mrCancel);
    EXPECT_EQ(SaveFileName(options), std::nullopt);

    EXPECT_EQ(dialogs->Texts(), (QStringList{QStringLiteral("Save changes?"), QStringLiteral("Done"), QStringLiteral("Open page"),
                                             QStringLiteral("Output"), QStringLiteral("clBtnFace"), QStringLiteral("Again?"),
                                             QStringLiteral("Open page")}));
    const auto& calls = dialogs->Calls();
    EXPECT_EQ(calls[0].Kind, QStringLiteral("MessageDlg"));
    EXPECT_EQ(calls[0].Type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(calls[0].Buttons, mbYesNoCancel);
    EXPECT_EQ(calls[2].Options.Filter, options.Filter);
    EXPECT_EQ(calls[3].Options.InitialDir, QStringLiteral("/tmp"));
    EXPECT_EQ(calls[6].Kind, QStringLiteral("SaveFileName"));
    dialogs->ClearCalls();
    EXPECT_TRUE(dialogs->Calls().empty());
}

// A dialog allowing several files answers them in order; a provider without such a dialog
// (the default one here) lets one file be chosen through its plain open dialog.
TEST(Dialogs, OpenDialogForSeveralFilesAnswersThemInOrder)
{
    {
        // The second call consumes the queued empty answer, and the third finds the queue empty;
        // both return an empty optional.
        TScriptedDialogsGuard dialogs;
        dialogs->QueueFileNames(QStringList{QStringLiteral("/tmp/b.Spf"), QStringLiteral("/tmp/a.Spf")});
        dialogs->QueueFileNames(std::nullopt);
        TFileDialogOptions options;
        options.Title = QStringLiteral("Open pages");
        EXPECT_EQ(OpenFileNames(options), (QStringList{QStringLiteral("/tmp/b.Spf"), QStringLiteral("/tmp/a.Spf")}));
        EXPECT_EQ(OpenFileNames(options), std::nullopt);
        EXPECT_EQ(OpenFileNames(options), std::nullopt);
        ASSERT_EQ(dialogs->Calls().size(), 3u);
        EXPECT_EQ(dialogs->Calls()[0].Kind, QStringLiteral("OpenFileNames"));
        EXPECT_EQ(dialogs->Calls()[0].Text, QStringLiteral("Open pages"));
        // A single name queued for it is a script error, not a silent answer.
        dialogs->QueueFileName(QStringLiteral("/tmp/a.Spf"));
        EXPECT_THROW(OpenFileNames(options), Exception);
    }
    // OpenFileName here answers options.FileName, so the check shows the inherited OpenFileNames
    // passing the options on and wrapping the single answer in a list.
    class TOneFile final : public IDialogProvider {
    public:
        int MessageDlg(const QString&, TMsgDlgType, TMsgDlgButtons, int, const QString&) override { return mrCancel; }
        void ShowMessage(const QString&) override {}
        std::optional<QString> OpenFileName(const TFileDialogOptions& options) override { return options.FileName; }
        std::optional<TFileDialogChoice> SaveFileChoice(const TFileDialogOptions&) override { return std::nullopt; }
        std::optional<QString> PickFolder(const QString&, const QString&) override { return std::nullopt; }
        std::optional<TColor> PickColor(TColor) override { return std::nullopt; }
    } oneFile;
    TFileDialogOptions options;
    options.FileName = QStringLiteral("/tmp/c.Suf");
    EXPECT_EQ(oneFile.OpenFileNames(options), QStringList{QStringLiteral("/tmp/c.Suf")});
}

// The caption is recorded as given, and is empty when the argument is left out. The second call
// finds the queue empty and answers mrCancel.
TEST(Dialogs, MessageDlgCarriesItsCaption)
{
    TScriptedDialogsGuard dialogs;
    dialogs->QueueResult(mrOk);
    MessageDlg(QStringLiteral("Careful"), TMsgDlgType::mtWarning, mbOK, 0, QStringLiteral("Warning!"));
    MessageDlg(QStringLiteral("Plain"), TMsgDlgType::mtWarning, mbOK);
    ASSERT_EQ(dialogs->Calls().size(), 2u);
    EXPECT_EQ(dialogs->Calls()[0].Caption, QStringLiteral("Warning!"));
    EXPECT_EQ(dialogs->Calls()[1].Caption, QString());
}

// A save dialog answers the file type the user left selected: the one it was opened with
// unless the script switches to another.
TEST(Dialogs, SaveDialogAnswersTheChosenFileType)
{
    // A plain queued name answers with the FilterIndex the dialog was opened with, 2, while a
    // queued choice carries its own index. SaveFileName returns only the name part of a choice,
    // and every call is recorded as SaveFileName.
    TScriptedDialogsGuard dialogs;
    TFileDialogOptions options;
    options.Filter = QStringLiteral("A (*.a)|*.a|B (*.b)|*.b|C (*.c)|*.c");
    options.FilterIndex = 2;
    dialogs->QueueFileName(QStringLiteral("/tmp/kept"));
    dialogs->QueueFileChoice(QStringLiteral("/tmp/switched"), 3);
    dialogs->QueueFileChoice(QStringLiteral("/tmp/name only"), 1);
    dialogs->QueueFileName(std::nullopt);
    EXPECT_EQ(SaveFileChoice(options), (TFileDialogChoice{QStringLiteral("/tmp/kept"), 2}));
    EXPECT_EQ(SaveFileChoice(options), (TFileDialogChoice{QStringLiteral("/tmp/switched"), 3}));
    EXPECT_EQ(SaveFileName(options), QStringLiteral("/tmp/name only"));
    EXPECT_EQ(SaveFileChoice(options), std::nullopt);
    EXPECT_EQ(SaveFileChoice(options), std::nullopt);  // nothing queued: cancelled
    for (const auto& call : dialogs->Calls())
        EXPECT_EQ(call.Kind, QStringLiteral("SaveFileName"));
    dialogs->QueueFileChoice(QStringLiteral("/tmp/x"), 1);
    // A queued file choice cannot answer PickColor.
    EXPECT_THROW(PickColor(clRed), EAssertionFailed);
}

// The error text names both the function called and the kind of answer found. A queued result
// cannot answer PickColor either.
TEST(Dialogs, AnswerOfTheWrongKindIsATestError)
{
    TScriptedDialogsGuard dialogs;
    dialogs->QueueFileName(QStringLiteral("x"));
    try {
        MessageDlg(QStringLiteral("Q"), TMsgDlgType::mtConfirmation, mbYesNoCancel);
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Scripted dialogs: MessageDlg was called but the next queued answer is a file or folder name"));
    }
    dialogs->QueueResult(mrOk);
    EXPECT_THROW(PickColor(clRed), EAssertionFailed);
}

// Guards nest: the inner guard's queue and records are its own, so the outer answer waits for the
// outer call. When both guards end, the default provider answers mrCancel again.
TEST(Dialogs, GuardRestoresThePreviousProvider)
{
    {
        TScriptedDialogsGuard outer;
        outer->QueueResult(mrNo);
        {
            TScriptedDialogsGuard inner;
            inner->QueueResult(mrYes);
            EXPECT_EQ(MessageDlg(QStringLiteral("i"), TMsgDlgType::mtCustom, mbYes), mrYes);
        }
        EXPECT_EQ(MessageDlg(QStringLiteral("o"), TMsgDlgType::mtCustom, mbNo), mrNo);
        EXPECT_EQ(outer->Texts(), QStringList{QStringLiteral("o")});
    }
    EXPECT_EQ(MessageDlg(QStringLiteral("d"), TMsgDlgType::mtCustom, mbOK), mrCancel);
}

// Entries alternate between a description and its patterns, and the patterns are split on ';'.
TEST(Dialogs, FilterParsing)
{
    const auto parsed = ParseDialogFilter(QStringLiteral("A (*.a)|*.a|B|*.b;*.c"));
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0].first, QStringLiteral("A (*.a)"));
    EXPECT_EQ(parsed[0].second, QStringList{QStringLiteral("*.a")});
    EXPECT_EQ(parsed[1].first, QStringLiteral("B"));
    EXPECT_EQ(parsed[1].second, (QStringList{QStringLiteral("*.b"), QStringLiteral("*.c")}));
    EXPECT_TRUE(ParseDialogFilter(QString()).empty());
    // A description without its patterns is dropped.
    EXPECT_EQ(ParseDialogFilter(QStringLiteral("A|*.a|Lonely")).size(), 1u);
}

// Matching covers the whole name: page.spfx fails, '*.*' still matches a name without a dot, '?'
// takes one character, and an empty list matches nothing.
TEST(Dialogs, PatternsMatchWithoutRegardToCase)
{
    const QStringList spf{QStringLiteral("*.Spf")};
    EXPECT_TRUE(MatchesDialogPatterns(QStringLiteral("/x/page.spf"), spf));
    EXPECT_TRUE(MatchesDialogPatterns(QStringLiteral("PAGE.SPF"), spf));
    EXPECT_FALSE(MatchesDialogPatterns(QStringLiteral("page.spfx"), spf));
    EXPECT_FALSE(MatchesDialogPatterns(QStringLiteral("spf.dir/page"), spf));
    EXPECT_TRUE(MatchesDialogPatterns(QStringLiteral("noext"), QStringList{QStringLiteral("*.*")}));
    EXPECT_TRUE(MatchesDialogPatterns(QStringLiteral("a.b"), QStringList{QStringLiteral("*")}));
    EXPECT_TRUE(MatchesDialogPatterns(QStringLiteral("img1.bmp"), QStringList{QStringLiteral("img?.BMP")}));
    EXPECT_TRUE(MatchesDialogPatterns(QStringLiteral("a.jpeg"), (QStringList{QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")})));
    EXPECT_FALSE(MatchesDialogPatterns(QStringLiteral("a.jpeg"), QStringList{}));
}

} // namespace
