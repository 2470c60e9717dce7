#include "designer/build/GenDlgSkinBuildDlg.h"

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/sources/SkinSourceFormat.h"
#include "designer/sources/UnitSkinToTextFileAPI.h"
#include "document/XSkin.h"
#include "kernel/IDEFormRegistry.h"
#include "kernel/WHtmlHelp.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"
#include "platform/core/Win1252.h"
#include "platform/widgets/HourGlass.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/UiBoundary.h"

#include "SkinBuildStore.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {
const QString kVersion = QStringLiteral("2.350");
const QString kNoPages = QStringLiteral("Sorry..Skin has no Pages!...");
// The batch file holds one short line; anything longer is not ours.
constexpr qint64 kMaxBatchFileBytes = 64 * 1024;

const QStringList& SuccessLines()
{
    static const QStringList lines{QStringLiteral("Skin building finish OK."), QString(),
        QStringLiteral("===================== ALL OK ==================================")};
    return lines;
}

const QStringList& ErrorLines()
{
    static const QStringList lines{QStringLiteral("Skin building finish with errors."), QString(),
        QStringLiteral("====================== ERROR ================================")};
    return lines;
}

// The log's colours: the console's lime for the steps, a red of its own for what went wrong.
const QColor kLogColour(0x00, 0xFF, 0x00);
const QColor kErrorColour(0xFF, 0x60, 0x60);

// A line of the tool's own output that reports a problem ("file:line: error: message").
bool IsToolErrorLine(const QString& line)
{
    return line.contains(QStringLiteral(": error: "));
}

// Moves the new built skin over the target in one step (same file system: the build folder
// lies inside the output folder), so the old one stays whole until the new one is there.
bool ReplaceFile(const QString& from, const QString& to, QString& reason)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
        error);
    if (!error)
        return true;
    reason = QString::fromLocal8Bit(error.message().c_str());
    return false;
}
}

const QString TSkinBuild::FormName = QStringLiteral("SkinBuild");

TSkinBuild::TSkinBuild(QWidget* parent)
    : TCommonIDEForm(parent)
{
    setObjectName(QStringLiteral("SkinBuild"));
    setWindowTitle(QStringLiteral("Skin Builder"));
    SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Wide enough for the option captions and the tool's problem lines in the log.
    resize(680, 480);

    StaticText4 = new QLabel(QStringLiteral("Skin Out Directory"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setToolTip(QStringLiteral("Skin Directory"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("..."));
    cBuild1 = new QRadioButton(QStringLiteral("Build only skin source files"), this);
    cBuild2 = new QRadioButton(QStringLiteral("Build skin file (*.kvn) and leave source files directory"), this);
    cBuild3 = new QRadioButton(QStringLiteral("Build skin file (*.kvn) and delete source files directory"), this);
    cBuild3->setChecked(true);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    // Long lines (paths, the tool's problems) wrap, also where they have no blank, so each
    // stays readable without scrolling sideways.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QPalette memoColours = Memo1->palette();
    memoColours.setColor(QPalette::Base, Qt::black);
    memoColours.setColor(QPalette::Text, kLogColour);
    Memo1->setPalette(memoColours);
    Memo1->setPlainText(QStringLiteral("Ready.."));
    FlatButton1 = new QPushButton(QStringLiteral("Close"), this);
    FlatButton2 = new QPushButton(QStringLiteral("Build"), this);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(Edit1, 1);
    folderRow->addWidget(SpeedButton1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FlatButton2);
    buttons->addWidget(FlatButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StaticText4);
    layout->addLayout(folderRow);
    layout->addWidget(cBuild1);
    layout->addWidget(cBuild2);
    layout->addWidget(cBuild3);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(FlatButton1, &QPushButton::clicked, this, [this] { ActionCloseExecute(); });
    connect(FlatButton2, &QPushButton::clicked, this, [this] { ActionBuildExecute(); });

    // F1 shows the builder's help topic.
    auto* contextHelp = new QAction(this);
    contextHelp->setShortcut(QKeySequence::HelpContents);
    connect(contextHelp, &QAction::triggered, this, [] { ApplicationHelpContext(HelpContext); });
    addAction(contextHelp);

    RessourceStore1.LoadFromImage(SkinBuildStore());
    // What the build keeps (the sources and bitmaps of options 1 and 2) is waited for on the
    // disk once, after the last file; what option 3 deletes again is not waited for.
    SourcesWriter = [this](TSkinComponent& skin, const QString& dir) {
        WriteSkinSources(&skin, dir, FBuildOption == 3 ? TFileSync::NotSynced : TFileSync::Synced);
    };
}

TSkinBuild::~TSkinBuild()
{
    if (FProcess) {
        // The program is ending with a build still running: stop the tool without a report.
        FProcess->disconnect(this);
        FProcess->kill();
        FProcess->waitForFinished(2000);
    }
}

QString TSkinBuild::VersionLine()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat) + QStringLiteral("   Velmoran Ver ")
        + kVersion;
}

TSkinComponent* TSkinBuild::Skin() const
{
    TProgramSettings* settings = GetProgramSettings();
    return settings ? settings->Skin.get() : nullptr;
}

int TSkinBuild::ExecuteFor(TPersistent*, int, int, int)
{
    TSkinComponent* skin = Skin();
    if (!skin || skin->SkinPagesList().Count() == 0) {
        ShowMessage(kNoPages);
        return 0;
    }
    if (!FBuilding) {
        ClearLog();
        AddLine(VersionLine());
        AddLine(QStringLiteral("Ready..."));
    }
    Edit1->setText(GetProgramSettings()->DirForZ208Skins);
    if (!isVisible())
        RunModal(*this);
    return 0;
}

void TSkinBuild::SpeedButton1Click()
{
    const std::optional<QString> folder = PickFolderForWindow(*this, Edit1->text());
    if (!folder)
        return;
    const QString dir = IncludeTrailingPathDelimiter(*folder);
    if (TSkinComponent* skin = Skin())
        skin->SetSkinDirectory(dir);
    Edit1->setText(dir);
}

void TSkinBuild::ActionCloseExecute()
{
    close();
}

void TSkinBuild::reject()
{
    if (!FBuilding)
        TCommonIDEForm::reject();
}

void TSkinBuild::closeEvent(QCloseEvent* event)
{
    if (FBuilding) {
        event->ignore();
        return;
    }
    TCommonIDEForm::closeEvent(event);
}

void TSkinBuild::SetBuilding(bool building)
{
    FBuilding = building;
    FlatButton1->setEnabled(!building);
    FlatButton2->setEnabled(!building);
    if (building)
        FHourGlass = std::make_unique<THourGlass>();
    else
        FHourGlass.reset();
}

void TSkinBuild::ActionBuildExecute()
{
    if (FBuilding)
        return;
    SetBuilding(true);
    bool started = false;
    try {
        ReadBuildOption();
        PrepareBuild();
        started = RunBrixelBatch();
    } catch (...) {
        // Of whatever kind (a picture that finds no memory, too): the build ends with it.
        LogFailure();
    }
    if (!started)
        FinishBuild();
}

QStringList TSkinBuild::LogLines() const
{
    QStringList lines;
    for (QTextBlock b = Memo1->document()->begin(); b.isValid(); b = b.next())
        lines.append(b.text());
    return lines;
}

void TSkinBuild::ClearLog()
{
    Memo1->clear();
    FLogEmpty = true;
}

void TSkinBuild::AddLine(const QString& line, TLogKind kind)
{
    // Each line gets its own format, so that a line after an error line is not taken for one.
    QTextCharFormat format;
    if (kind == TLogKind::Error)
        format.setForeground(kErrorColour);
    QTextCursor cursor(Memo1->document());
    cursor.movePosition(QTextCursor::End);
    if (FLogEmpty)
        cursor.setBlockCharFormat(format);
    else
        cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(line, format);
    FLogEmpty = false;
    Memo1->moveCursor(QTextCursor::End);
    Memo1->ensureCursorVisible();
}

void TSkinBuild::AddErrorLine(const QString& line)
{
    AddLine(line, TLogKind::Error);
    FError = true;
}

void TSkinBuild::LogFailure()
{
    AddErrorLine(QStringLiteral("Error: ") + CurrentExceptionMessage());
}

bool TSkinBuild::IsErrorLine(int index) const
{
    const QTextBlock block = Memo1->document()->findBlockByNumber(index);
    if (!block.isValid())
        return false;
    // An empty line has no characters; its block carries the colour.
    if (block.charFormat().foreground().color() == kErrorColour)
        return true;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().foreground().color() == kErrorColour)
            return true;
    return false;
}

QString TSkinBuild::SelectedOptionCaption() const
{
    switch (FBuildOption) {
    case 1: return cBuild1->text();
    case 2: return cBuild2->text();
    default: return cBuild3->text();
    }
}

void TSkinBuild::ReadBuildOption()
{
    if (cBuild1->isChecked())
        FBuildOption = 1;
    else if (cBuild2->isChecked())
        FBuildOption = 2;
    else if (cBuild3->isChecked())
        FBuildOption = 3;
}

namespace {
QString SizeText(const QSize& size) { return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()); }

QString PictureNameClashLine(const TPictureNameClash& clash)
{
    return QStringLiteral("Warning: Two different pictures are written as \"") + clash.FileName
        + QStringLiteral("\": ") + SizeText(clash.EarlierSize)
        + QStringLiteral(" of ") + clash.Earlier + QStringLiteral(", then ") + SizeText(clash.LaterSize)
        + QStringLiteral(" of ") + clash.Later + QStringLiteral(", which is kept");
}
} // namespace

void TSkinBuild::PrepareBuild()
{
    FError = false;
    FPrepared = false;
    FToolSucceeded = false;
    FFiles = {};
    FToolFiles.clear();
    TSkinComponent* skin = Skin();
    const QString title = skin ? skin->TITLE() : QString();
    // A folder typed without its separator still means that folder.
    FOutputDir = IncludeTrailingPathDelimiter(NormalizeSeparators(Edit1->text()));
    FBuildDir = FOutputDir + title + QLatin1Char('/');
    FBatchFile = FBuildDir + title + QStringLiteral(".bat");
    FBuiltSkinFile = ChangeFileExt(FBatchFile, QStringLiteral(".kvn"));
    FTargetSkinFile = FOutputDir + title + QStringLiteral(".kvn");

    ClearLog();
    AddLine(VersionLine());
    AddLine(QStringLiteral("===================== Start ==============================="));
    AddLine(QStringLiteral("Build Skin with Name: ") + title);
    AddLine(QStringLiteral("With Options: ") + SelectedOptionCaption());
    AddLine(QString());
    if (!skin || skin->SkinPagesList().Count() == 0) {
        AddErrorLine(kNoPages);
        return;
    }
    // Every name becomes a file or folder name: all are checked before anything is written.
    if (const std::optional<QString> unsafe = FindUnsafeBuildName(*skin)) {
        AddErrorLine(QStringLiteral("Error: Name \"") + *unsafe + QStringLiteral("\" can not be used as a file name"));
        return;
    }
    FFiles = SkinBuildFileNames(*skin);
    // A warning, not an error: the build goes on with the later picture, as it is written.
    for (const TPictureNameClash& clash : FindPictureNameClashes(*skin))
        AddLine(PictureNameClashLine(clash), TLogKind::Error);
    AddLine(QStringLiteral("Saving Skin Source files..."));
    // The cause itself is reported, not the missing batch file that would follow from it.
    if (!QFileInfo(FOutputDir).isDir()) {
        AddErrorLine(QStringLiteral("Error: Folder ") + FOutputDir + QStringLiteral(" NOT exists"));
        return;
    }
    FPrepared = true;
    SourcesWriter(*skin, FOutputDir);
    if (FBuildOption == 1)
        return;
    AddLine(QStringLiteral("Saving Applications files..."));
    // A writer that wrote nothing leaves no folder for the tool; the missing batch file is
    // reported next.
    if (!QFileInfo(FBuildDir).isDir())
        return;
    for (int i = 0; i < RessourceStore1.Items().Count(); ++i)
        FToolFiles.append(RessourceStore1.Items().Items(i).Name());
    // The tool is deleted again after its run.
    RessourceStore1.SaveAllToDirectory(FBuildDir, TFileSync::NotSynced);
}

bool TSkinBuild::RunBrixelBatch()
{
    if (FError)
        return false;
    if (!QFileInfo(FBatchFile).isFile()) {
        AddErrorLine(QStringLiteral("Error: File ") + FBatchFile + QStringLiteral(" NOT exists"));
        return false;
    }
    if (FBuildOption == 1)
        return false;
    // Our own reading of the batch file in place of a command interpreter: its line names a
    // program of the build folder and its arguments, which are handed over as they are.
    const QString line = FromAnsi(ReadWholeFile(FBatchFile, kMaxBatchFileBytes)).section(QLatin1Char('\n'), 0, 0);
    const std::optional<TBatchCommand> command = ParseBatchLine(line.trimmed());
    if (!command) {
        AddErrorLine(QStringLiteral("Error: File ") + FBatchFile + QStringLiteral(" holds no command"));
        return false;
    }
    AddLine(QStringLiteral("=> Prease close Brixel to Continue..."));
    FToolName = command->Program;
    FToolPending.clear();
    FProcess = std::make_unique<QProcess>();
    FProcess->setProcessChannelMode(QProcess::MergedChannels);
    FProcess->setWorkingDirectory(FBuildDir);
    FProcess->setProgram(FBuildDir + command->Program);
    FProcess->setArguments(command->Arguments);
    connect(FProcess.get(), &QProcess::readyReadStandardOutput, this, [this] {
        try {
            ToolOutputReady();
        } catch (...) {
            LogFailure();
        }
    });
    connect(FProcess.get(), &QProcess::finished, this,
        [this](int exitCode, QProcess::ExitStatus status) { ToolFinished(exitCode, status); });
    connect(FProcess.get(), &QProcess::errorOccurred, this,
        [this](QProcess::ProcessError error) { ToolErrorOccurred(error); });
    // Nobody answers the tool: its input is the null device, so it can never wait for a key.
    FProcess->setStandardInputFile(QProcess::nullDevice());
    // A failed start may be reported from inside start(); the build then has ended already.
    FProcess->start(QIODevice::ReadOnly);
    return true;
}

void TSkinBuild::ToolOutputReady()
{
    FToolPending += FProcess->readAllStandardOutput();
    qsizetype end;
    while ((end = FToolPending.indexOf('\n')) >= 0) {
        QByteArray line = FToolPending.left(end);
        FToolPending.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        AddToolLine(QString::fromLocal8Bit(line));
    }
}

void TSkinBuild::AddToolLine(const QString& line)
{
    AddLine(line, IsToolErrorLine(line) ? TLogKind::Error : TLogKind::Normal);
}

void TSkinBuild::ToolFinished(int exitCode, QProcess::ExitStatus status)
{
    try {
        ToolOutputReady();
        if (!FToolPending.isEmpty())
            AddToolLine(QString::fromLocal8Bit(FToolPending));
        FToolPending.clear();
        if (status == QProcess::CrashExit)
            AddErrorLine(QStringLiteral("Error: ") + FToolName + QStringLiteral(" crashed"));
        else if (exitCode != 0)
            AddErrorLine(QStringLiteral("Error: ") + FToolName + QStringLiteral(" ended with exit code ")
                + QString::number(exitCode));
        else
            FToolSucceeded = true;
    } catch (...) {
        LogFailure();
    }
    EndBuild();
}

void TSkinBuild::ToolErrorOccurred(QProcess::ProcessError error)
{
    // A crash, read or write trouble is followed by finished(); only a failed start ends here.
    if (error != QProcess::FailedToStart)
        return;
    try {
        AddLine(QString());
        AddErrorLine(QStringLiteral("Error:") + FProcess->errorString());
        AddLine(QString());
    } catch (...) {
        LogFailure();
    }
    EndBuild();
}

void TSkinBuild::EndBuild()
{
    // Called from the process's own signal: it is freed once control is back in the loop.
    if (FProcess) {
        FProcess->disconnect(this);
        FProcess.release()->deleteLater();
    }
    FinishBuild();
}

void TSkinBuild::FinishBuild()
{
    // Whatever happens below, the build is over: the window can close again.
    const auto ended = qScopeGuard([this] { SetBuilding(false); });
    bool written = false;
    try {
        if (FPrepared && FBuildOption != 1) {
            AddLine(QStringLiteral("Delete Applications files..."));
            QStringList applicationFiles = FToolFiles;
            applicationFiles.prepend(ExtractFileName(FBatchFile));
            for (const QString& name : applicationFiles)
                if (QFileInfo(FBuildDir + name).isFile())
                    QFile::remove(FBuildDir + name);
            // The last good skin stays until a new one exists.
            if (FToolSucceeded && QFileInfo(FBuiltSkinFile).isFile()) {
                QString reason;
                if (ReplaceFile(FBuiltSkinFile, FTargetSkinFile, reason))
                    written = true;
                else
                    AddErrorLine(QStringLiteral("Error: ") + FTargetSkinFile + QStringLiteral(": ") + reason);
            }
        }
        if (FPrepared && FBuildOption == 3) {
            AddLine(QStringLiteral("Delete Skin source files..."));
            DeleteFolderFiles(FBuildDir + SkinSource::BitmapFolder + QLatin1Char('/'), FFiles.Bitmaps);
            QStringList sources = FFiles.Sources;
            sources.append(ExtractFileName(FBuiltSkinFile));
            DeleteFolderFiles(FBuildDir, sources);
        }
    } catch (...) {
        LogFailure();
    }
    if (!FError && FBuildOption != 1 && written) {
        AddLine(QStringLiteral("Writing Skin file: ") + FTargetSkinFile);
        for (const QString& line : SuccessLines())
            AddLine(line);
    } else if (!FError && FBuildOption == 1) {
        for (const QString& line : SuccessLines())
            AddLine(line);
    } else {
        for (const QString& line : ErrorLines())
            AddLine(line, TLogKind::Error);
    }
    SetBuilding(false);
    emit BuildFinished();
}
