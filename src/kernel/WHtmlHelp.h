#pragma once
// The HTML Help viewer of the application's help system. Help requests (contents, keyword,
// topic, context) go from the help manager to the one registered viewer, which resolves the
// help file and calls the help library with the commands of the HTML Help interface. The
// library is behind IHtmlHelpLibrary so that tests can record the calls; the program's own
// library shows compiled help files with libchm (ChmHelpWindow.h).

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

/** The HTML Help interface's command numbers. */
enum class THHCommand : unsigned {
    HH_DISPLAY_TOPIC = 0,
    HH_DISPLAY_TOC = 1,
    HH_DISPLAY_INDEX = 2,
    HH_HELP_CONTEXT = 15,
    HH_CLOSE_ALL = 18,
};

/** One call of the help library, as HtmlHelpA(hwndCaller, pszFile, uCommand, dwData) took it. */
struct THtmlHelpCall {
    QPointer<QWidget> Caller;
    QString File;         // for HH_DISPLAY_TOPIC: file + "::/" + topic; empty for HH_CLOSE_ALL
    THHCommand Command = THHCommand::HH_DISPLAY_TOPIC;
    QString Keyword;      // HH_DISPLAY_INDEX
    quint32 Context = 0;  // HH_HELP_CONTEXT
};

/** The help library; its answers are ignored, as the HTML Help library's were. */
class IHtmlHelpLibrary {
public:
    virtual ~IHtmlHelpLibrary() = default;
    virtual void HtmlHelp(const THtmlHelpCall& call) = 0;
};

/** Makes the help library; nothing when it cannot be loaded. */
using THtmlHelpLibraryLoader = std::function<std::unique_ptr<IHtmlHelpLibrary>()>;
/** The program's library: compiled help files read with libchm (nothing when not built in). */
std::unique_ptr<IHtmlHelpLibrary> LoadChmHelpLibrary();

class TVLHelpViewer;

/** The toolkit's help manager: it keeps the registered viewer and the help file, and hands
 *  each request to the viewer. */
class THelpManager {
public:
    /** The help file the manager reports; the application's help file when not set. */
    QString HelpFile() const;
    void SetHelpFile(const QString& file) { FHelpFile = file; }
    /** The caller window reported at the time of a request: the active window. */
    QWidget* GetHandle() const;

    /** Registers a viewer and gives it its ID; answers the manager. */
    THelpManager& RegisterViewer(TVLHelpViewer* viewer);
    void Release(int viewerID);
    TVLHelpViewer* Viewer() const { return FViewer; }

    // Requests: each answers whether a viewer took it.
    bool ShowContextHelp(int context, const QString& helpFile);
    bool ShowTopicHelp(const QString& topic, const QString& helpFile);
    bool ShowKeywordHelp(const QString& keyword);
    bool ShowTableOfContents();

private:
    QString FHelpFile;
    TVLHelpViewer* FViewer = nullptr;
    int FNextID = 1;
};

/** The one help manager of the program. */
THelpManager& HelpManager();

/** The application's help file (Application.HelpFile). */
QString ApplicationHelpFile();
void SetApplicationHelpFile(const QString& file);
/** The application's help calls: a context number, a topic jump ("TSkinPage.htm"), a
 *  keyword, the contents. Each answers whether a viewer took it. */
bool ApplicationHelpContext(int context);
bool ApplicationHelpJump(const QString& topic);
bool ApplicationHelpKeyword(const QString& keyword);
bool ApplicationHelpContents();

/** The viewer for compiled HTML Help files. */
class TVLHelpViewer {
public:
    explicit TVLHelpViewer(IHtmlHelpLibrary& library) : FLibrary(library) {}

    QString GetViewerName() const { return QStringLiteral("HtmlHelp"); }
    int UnderstandsKeyword(const QString&) const { return 1; }
    QStringList GetHelpStrings(const QString& keyword) const;
    bool CanShowTableOfContents() const { return true; }
    void ShowTableOfContents();
    void ShowHelp(const QString& keyword);
    void NotifyID(int viewerID) { FViewerID = viewerID; }
    int ViewerID() const { return FViewerID; }
    void SoftShutDown();
    void ShutDown();
    bool UnderstandsTopic(const QString&) const { return true; }
    void DisplayTopic(const QString& topic);
    bool UnderstandsContext(int, const QString&) const { return true; }
    /** The context is always shown from the default help file; helpFile only has to exist. */
    void DisplayHelpByContext(int context, const QString& helpFile);
    bool CallWinHelp() const { return false; }

    /** name when not empty, else the manager's help file, else the application's; empty
     *  unless that file exists (its name found without regard to case). */
    QString ResolveHelpFile(const QString& name) const;

    void SetManager(THelpManager* manager) { FManager = manager; }
    THelpManager* Manager() const { return FManager; }

private:
    QWidget* CallerWindow() const;
    IHtmlHelpLibrary& FLibrary;
    THelpManager* FManager = nullptr;
    int FViewerID = 0;
};

/** Both selections answer the HTML Help viewer's index (its ID minus one). */
class TVLHelpSelector {
public:
    explicit TVLHelpSelector(const TVLHelpViewer& viewer) : FViewer(viewer) {}
    int SelectKeyword(const QStringList&) const { return FViewer.ViewerID() - 1; }
    int TableOfContents(const QStringList&) const { return FViewer.ViewerID() - 1; }

private:
    const TVLHelpViewer& FViewer;
};

/** Declines every WinHelp request, so that none goes to WinHelp. */
class TVLHelpTester {
public:
    bool CanShowALink(const QString&, const QString&) const { return false; }
    bool CanShowTopic(const QString&, const QString&) const { return false; }
    bool CanShowContext(int, const QString&) const { return false; }
    QStringList GetHelpStrings(const QString&) const { return {}; }
    QString GetHelpPath() const { return QString(); }
    QString GetDefaultHelpFile() const { return QString(); }
};

/** Start-up: loads the library, registers the viewer with the help manager and installs the
 *  selector and tester; when the library is missing, the warning box (once). */
void InstallHtmlHelpViewer(const THtmlHelpLibraryLoader& loader = LoadChmHelpLibrary);
/** Shutdown: closes all help windows, releases the viewer and frees the library. */
void UninstallHtmlHelpViewer();
/** Whether the library was loaded (the library handle is not 0). */
bool HtmlHelpLoaded();
/** The warning box when the library is missing. */
void WarnNoHtmlHelp();
