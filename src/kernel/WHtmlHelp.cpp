/*
 * Keeps the program's one help manager, application help file and installed HTML Help set in
 * function-local statics. Application help calls go to the manager. The manager hands a request to
 * its registered viewer only when that viewer says it understands it. The viewer then resolves a
 * help file and makes one library call. InstallHtmlHelpViewer must run before any request can
 * reach a viewer. UninstallHtmlHelpViewer detaches the viewer from the manager before freeing the
 * objects it refers to.
 */
#include "kernel/WHtmlHelp.h"

#include "platform/core/Dialogs.h"
#include "platform/core/Paths.h"

#include <QApplication>

namespace {

// Owns what installation makes: the viewer holds a reference to Library and the selector one to
// Viewer. Installed blocks a second install; Warned limits the warning box to one showing until
// uninstall.
struct TInstalledHelp {
    std::unique_ptr<IHtmlHelpLibrary> Library;
    std::unique_ptr<TVLHelpViewer> Viewer;
    std::unique_ptr<TVLHelpSelector> Selector;
    std::unique_ptr<TVLHelpTester> Tester;
    bool Installed = false;
    bool Warned = false;
};

TInstalledHelp& Installed()
{
    static TInstalledHelp help;
    return help;
}

QString& ApplicationHelpFileRef()
{
    static QString file;
    return file;
}

} // namespace

// ---- application ----

QString ApplicationHelpFile() { return ApplicationHelpFileRef(); }
void SetApplicationHelpFile(const QString& file) { ApplicationHelpFileRef() = file; }

bool ApplicationHelpContext(int context) { return HelpManager().ShowContextHelp(context, ApplicationHelpFile()); }
bool ApplicationHelpJump(const QString& topic) { return HelpManager().ShowTopicHelp(topic, ApplicationHelpFile()); }
bool ApplicationHelpKeyword(const QString& keyword) { return HelpManager().ShowKeywordHelp(keyword); }
bool ApplicationHelpContents() { return HelpManager().ShowTableOfContents(); }

// ---- help manager ----

THelpManager& HelpManager()
{
    static THelpManager manager;
    return manager;
}

QString THelpManager::HelpFile() const { return FHelpFile.isEmpty() ? ApplicationHelpFile() : FHelpFile; }

QWidget* THelpManager::GetHandle() const
{
    // activeWindow is asked only when a QApplication exists; with a plain core application or
    // none, the caller is null.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::activeWindow() : nullptr;
}

// Only one viewer is kept, so registering another replaces the first. IDs start at 1 and rise with
// each registration, so the first viewer gets 1 and the selector answers index 0.
THelpManager& THelpManager::RegisterViewer(TVLHelpViewer* viewer)
{
    FViewer = viewer;
    viewer->NotifyID(FNextID++);
    return *this;
}

// An ID other than the current viewer's is ignored, so releasing a replaced viewer does not drop
// its successor.
void THelpManager::Release(int viewerID)
{
    if (FViewer && FViewer->ViewerID() == viewerID)
        FViewer = nullptr;
}

bool THelpManager::ShowContextHelp(int context, const QString& helpFile)
{
    if (!FViewer || !FViewer->UnderstandsContext(context, helpFile))
        return false;
    FViewer->DisplayHelpByContext(context, helpFile);
    return true;
}

// helpFile is not passed on: DisplayTopic always resolves the default help file.
bool THelpManager::ShowTopicHelp(const QString& topic, const QString& /*helpFile*/)
{
    if (!FViewer || !FViewer->UnderstandsTopic(topic))
        return false;
    FViewer->DisplayTopic(topic);
    return true;
}

bool THelpManager::ShowKeywordHelp(const QString& keyword)
{
    // UnderstandsKeyword answers a count; zero or less means the viewer declines.
    if (!FViewer || FViewer->UnderstandsKeyword(keyword) <= 0)
        return false;
    FViewer->ShowHelp(keyword);
    return true;
}

bool THelpManager::ShowTableOfContents()
{
    if (!FViewer || !FViewer->CanShowTableOfContents())
        return false;
    FViewer->ShowTableOfContents();
    return true;
}

// ---- viewer ----

QWidget* TVLHelpViewer::CallerWindow() const { return FManager ? FManager->GetHandle() : nullptr; }

QString TVLHelpViewer::ResolveHelpFile(const QString& name) const
{
    QString file = name;
    if (file.isEmpty() && FManager)
        file = FManager->HelpFile();
    if (file.isEmpty())
        file = ApplicationHelpFile();
    // An empty result makes each display method skip its library call.
    return file.isEmpty() ? QString() : FindFileIgnoringCase(file);
}

QStringList TVLHelpViewer::GetHelpStrings(const QString& keyword) const
{
    // For keyword "Foo" the one string is "HtmlHelp: Foo".
    return {GetViewerName() + QStringLiteral(": ") + keyword};
}

void TVLHelpViewer::ShowTableOfContents()
{
    const QString file = ResolveHelpFile(QString());
    if (!file.isEmpty())
        FLibrary.HtmlHelp({CallerWindow(), file, THHCommand::HH_DISPLAY_TOC, QString(), 0});
}

void TVLHelpViewer::ShowHelp(const QString& keyword)
{
    const QString file = ResolveHelpFile(QString());
    if (!file.isEmpty())
        FLibrary.HtmlHelp({CallerWindow(), file, THHCommand::HH_DISPLAY_INDEX, keyword, 0});
}

void TVLHelpViewer::SoftShutDown()
{
    // HH_CLOSE_ALL takes neither a caller nor a file.
    FLibrary.HtmlHelp({nullptr, QString(), THHCommand::HH_CLOSE_ALL, QString(), 0});
}

void TVLHelpViewer::ShutDown()
{
    SoftShutDown();
    // With the manager cleared, CallerWindow answers null and ResolveHelpFile no longer falls back
    // to the manager's file.
    FManager = nullptr;
}

void TVLHelpViewer::DisplayTopic(const QString& topic)
{
    const QString file = ResolveHelpFile(QString());
    if (!file.isEmpty())
        FLibrary.HtmlHelp({CallerWindow(), file + QStringLiteral("::/") + topic, THHCommand::HH_DISPLAY_TOPIC,
                           QString(), 0});
}

void TVLHelpViewer::DisplayHelpByContext(int context, const QString& helpFile)
{
    if (ResolveHelpFile(helpFile).isEmpty())
        return;
    // The named file only has to exist; the context comes from the default help file.
    const QString file = ResolveHelpFile(QString());
    if (!file.isEmpty())
        FLibrary.HtmlHelp({CallerWindow(), file, THHCommand::HH_HELP_CONTEXT, QString(), quint32(context)});
}

// ---- installation ----

bool HtmlHelpLoaded() { return Installed().Library != nullptr; }

void WarnNoHtmlHelp()
{
    TInstalledHelp& help = Installed();
    // Nothing once a library is loaded or after one warning; Warned is cleared only by uninstall.
    if (help.Library || help.Warned)
        return;
    help.Warned = true;
    MessageDlg(QStringLiteral("Unable to view HTML help (*.chm). Update windows help system. Get new \"HHCTRL.OCX\" library."),
               TMsgDlgType::mtWarning, mbOK, 0, QStringLiteral("Warning!"));
}

void InstallHtmlHelpViewer(const THtmlHelpLibraryLoader& loader)
{
    TInstalledHelp& help = Installed();
    // A second install with no uninstall between does nothing, so no second warning either.
    if (help.Installed)
        return;
    help.Installed = true;
    try {
        // A null loader counts as a missing library.
        help.Library = loader ? loader() : nullptr;
        if (help.Library) {
            help.Viewer = std::make_unique<TVLHelpViewer>(*help.Library);
            // RegisterViewer answers the manager itself, so the viewer points back at the manager
            // it was registered with.
            help.Viewer->SetManager(&HelpManager().RegisterViewer(help.Viewer.get()));
            help.Tester = std::make_unique<TVLHelpTester>();
            help.Selector = std::make_unique<TVLHelpSelector>(*help.Viewer);
        }
    } catch (...) {
        // The viewer is released from the manager before it is destroyed, so the manager is left
        // holding no pointer to it.
        if (help.Viewer)
            HelpManager().Release(help.Viewer->ViewerID());
        help.Viewer.reset();
        help.Library.reset();
    }
    // Runs on every path, but warns only when no library ended up loaded.
    WarnNoHtmlHelp();
}

void UninstallHtmlHelpViewer()
{
    TInstalledHelp& help = Installed();
    // Only a viewer still attached to a manager is shut down and released.
    if (help.Library && help.Viewer && help.Viewer->Manager()) {
        help.Viewer->SoftShutDown();
        HelpManager().Release(help.Viewer->ViewerID());
        help.Viewer->SetManager(nullptr);
    }
    // The selector refers to the viewer and the viewer to the library, so they are freed in this
    // order.
    help.Tester.reset();
    help.Selector.reset();
    help.Viewer.reset();
    // The help windows close synchronously above, so the library goes at once.
    help.Library.reset();
    // Clearing both flags lets a later install run, and warn, again.
    help.Installed = false;
    help.Warned = false;
}
