#pragma once
// The "Skin Builder" window ("SkinBuild"): writes the skin's text sources, batch file and
// bitmaps into a build folder named after the title, writes the compiler tool Brixel.exe out
// of its store of files, runs the batch file's command there, moves the built skin file
// (TITLE.kvn) into the output folder and, when asked, deletes the sources again. Every step
// is logged. The tool runs while the window keeps processing events; BuildFinished tells
// when a build has ended.

#include "designer/build/SkinBuildFiles.h"
#include "kernel/RessourceStore.h"
#include "kernel/TCommonIDEForm.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class THourGlass;
class TSkinComponent;

class TSkinBuild : public TCommonIDEForm {
    Q_OBJECT
public:
    explicit TSkinBuild(QWidget* parent = nullptr);
    ~TSkinBuild() override;

    static constexpr int HelpContext = 30070;
    /** Always modal (ExecuteFor): never reopened at the start. */
    static constexpr bool ModalOnly = true;
    /** The registered name. */
    static const QString FormName;

    /** Arguments ignored. Refuses a skin without pages ("Sorry..Skin has no Pages!...");
     *  otherwise the version line and "Ready...", the skins folder in Edit1, and the window
     *  modal when it is not shown yet. Answers 0. */
    int ExecuteFor(TPersistent* obj, int arg1, int arg2, int arg3) override;

    /** The folder picker from Edit1's folder; a picked folder becomes the skin's
     *  SkinDirectory (with a trailing separator) and Edit1's text. */
    void SpeedButton1Click();
    /** Closes the window; not while a build runs. */
    void ActionCloseExecute();
    /** Starts a build: ReadBuildOption, PrepareBuild, RunBrixelBatch, and FinishBuild once
     *  the tool has ended (at once when nothing is run). Nothing while a build runs. */
    void ActionBuildExecute();

    /** True from the start of a build until BuildFinished. */
    bool Building() const { return FBuilding; }
    /** The log, one entry per line. */
    QStringList LogLines() const;
    /** Whether the log's line index is shown in the colour of error lines. */
    bool IsErrorLine(int index) const;
    /** The version line: the short date, "   Velmoran Ver " and "2.350". */
    static QString VersionLine();

    // The form's controls, named as the form names them.
    QLabel* StaticText4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QRadioButton* cBuild1 = nullptr;
    QRadioButton* cBuild2 = nullptr;
    QRadioButton* cBuild3 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* FlatButton1 = nullptr;
    QPushButton* FlatButton2 = nullptr;
    /** The store of files: "Brixel.exe" (linked statically, so no library beside it). */
    TRessourceStore RessourceStore1;

    /** Writes the build folder (sources, batch file, bitmaps) of skin into the output folder:
     *  WriteSkinSources unless replaced. */
    using TSourcesWriter = std::function<void(TSkinComponent& skin, const QString& outputDir)>;
    TSourcesWriter SourcesWriter;

signals:
    void BuildFinished();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ReadBuildOption();
    void PrepareBuild();
    /** Starts the batch file's command; answers false when nothing was started. */
    bool RunBrixelBatch();
    void FinishBuild();

    enum class TLogKind { Normal, Error };
    void ClearLog();
    void AddLine(const QString& line, TLogKind kind = TLogKind::Normal);
    /** An error line: in the error colour, and the build ends with the error lines. */
    void AddErrorLine(const QString& line);
    /** Inside a catch: the error line "Error: " + the message of whatever was raised. */
    void LogFailure();
    /** A line of the tool's output; its problem lines are shown as errors. */
    void AddToolLine(const QString& line);
    QString SelectedOptionCaption() const;
    TSkinComponent* Skin() const;
    void ToolOutputReady();
    void ToolFinished(int exitCode, QProcess::ExitStatus status);
    void ToolErrorOccurred(QProcess::ProcessError error);
    void EndBuild();
    void SetBuilding(bool building);

    int FBuildOption = 3;
    /** The log holds no line (its one block is still empty). */
    bool FLogEmpty = false;
    bool FError = false;
    /** The build folder was made for this build under checked names; only then is anything
     *  in it deleted. */
    bool FPrepared = false;
    /** The tool ran and ended with exit code 0. */
    bool FToolSucceeded = false;
    bool FBuilding = false;
    QString FOutputDir;
    QString FBuildDir;
    QString FBatchFile;
    QString FBuiltSkinFile;
    QString FTargetSkinFile;
    TSkinBuildFiles FFiles;
    QStringList FToolFiles;
    QString FToolName;
    QByteArray FToolPending;
    std::unique_ptr<QProcess> FProcess;
    std::unique_ptr<THourGlass> FHourGlass;
};

