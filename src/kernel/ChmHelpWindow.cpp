#include "kernel/ChmHelpWindow.h"

#include "kernel/TCommonIDEForm.h"
#include "platform/widgets/FocusReturn.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QHideEvent>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace {

const QString kScheme = QStringLiteral("chm");

/** "a/../b.htm" -> "/b.htm"; empty when the path leaves the file's root. */
QString CleanTopicPath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!p.startsWith(QLatin1Char('/')))
        p.prepend(QLatin1Char('/'));
    p = QDir::cleanPath(p);
    return p.startsWith(QLatin1String("/..")) ? QString() : p;
}

/** Tells the window system, without hiding and showing the window again as a change of its
 *  flags through the widget would. */
void SetStaysOnTop(QWidget& window, bool onTop)
{
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop || !window.windowHandle())
        return;
    const Qt::WindowFlags flags = window.windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop);
    window.overrideWindowFlags(flags);
    window.windowHandle()->setFlags(flags);
}

QUrl TopicUrl(const QString& path, const QString& fragment = QString())
{
    QUrl url;
    url.setScheme(kScheme);
    url.setPath(path);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    return url;
}

} // namespace

// ---- browser ----

THelpBrowser::THelpBrowser(const TChmHelpFile& file, QWidget* parent) : QTextBrowser(parent), FFile(file)
{
    setOpenExternalLinks(false);
    setOpenLinks(false);
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name)
{
    // Everything outside the help file is refused, pictures and style sheets included.
    QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (url.scheme() != kScheme)
        return QVariant();
    const QString path = CleanTopicPath(url.path());
    if (path.isEmpty())
        return QVariant();
    const auto data = FFile.ReadObject(path);
    if (!data)
        return QVariant();
    if (type == QTextDocument::ImageResource) {
        QImage image;
        image.loadFromData(*data);
        return image;
    }
    return *data;
}

QString THelpBrowser::InternalTarget(const QUrl& link) const
{
    const QUrl url = link.isRelative() ? source().resolved(link) : link;
    if (url.scheme() != kScheme || !url.host().isEmpty())
        return QString();
    const QString path = CleanTopicPath(url.path());
    if (path.isEmpty() || !FFile.HasObject(path))
        return QString();
    return url.hasFragment() ? path + QLatin1Char('#') + url.fragment() : path;
}

// ---- window ----

TChmHelpWindow::TChmHelpWindow(std::unique_ptr<TChmHelpFile> file, QWidget* parent)
    : QWidget(parent, Qt::Window), FFile(std::move(file))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(FFile->Title().isEmpty() ? QStringLiteral("Help") : FFile->Title());
    // Large enough to read a topic beside the index, yet never larger than the screen.
    QSize size(900, 640);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
    FContextMap = FFile->ContextMap();

    auto* splitter = new QSplitter(this);
    FTabs = new QTabWidget(splitter);
    FContents = new QTreeWidget(FTabs);
    FContents->setHeaderHidden(true);
    FTabs->addTab(FContents, QStringLiteral("Contents"));
    auto* indexPage = new QWidget(FTabs);
    auto* indexLayout = new QVBoxLayout(indexPage);
    FIndexFilter = new QLineEdit(indexPage);
    FIndex = new QListWidget(indexPage);
    indexLayout->addWidget(FIndexFilter);
    indexLayout->addWidget(FIndex);
    FTabs->addTab(indexPage, QStringLiteral("Index"));
    FBrowser = new THelpBrowser(*FFile, splitter);
    splitter->addWidget(FTabs);
    splitter->addWidget(FBrowser);
    splitter->setStretchFactor(1, 3);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    FillContents();
    FillIndex();
    connect(FBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { FollowLink(url); });
    connect(FContents, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        ShowTopic(item->data(0, Qt::UserRole).toString());
    });
    connect(FContents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        ShowTopic(item->data(0, Qt::UserRole).toString());
    });
    connect(FIndex, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        ShowTopic(item->data(Qt::UserRole).toString());
    });
    connect(FIndexFilter, &QLineEdit::textEdited, this, [this](const QString& text) { FilterIndex(text); });
    if (!FFile->DefaultTopic().isEmpty())
        ShowTopic(FFile->DefaultTopic());
}

TChmHelpWindow::~TChmHelpWindow() = default;

void TChmHelpWindow::FillContents()
{
    std::vector<QTreeWidgetItem*> parents;
    for (const TSitemapEntry& entry : FFile->Contents()) {
        parents.resize(std::min<std::size_t>(parents.size(), std::size_t(entry.Depth)));
        auto* item = parents.empty() ? new QTreeWidgetItem(FContents) : new QTreeWidgetItem(parents.back());
        item->setText(0, entry.Name);
        item->setData(0, Qt::UserRole, entry.Local);
        parents.push_back(item);
    }
    FContents->expandAll();
}

void TChmHelpWindow::FillIndex()
{
    for (const TSitemapEntry& entry : FFile->Index()) {
        auto* item = new QListWidgetItem(entry.Name, FIndex);
        item->setData(Qt::UserRole, entry.Local);
    }
}

void TChmHelpWindow::FilterIndex(const QString& text)
{
    // The entry that begins with the text, else one that holds it: each topic is listed once,
    // under its name with its class in brackets ("Label (TPageLABEL)"), and is found by both.
    for (const bool begins : {true, false})
        for (int i = 0; i < FIndex->count(); ++i) {
            QListWidgetItem* item = FIndex->item(i);
            if (begins ? item->text().startsWith(text, Qt::CaseInsensitive) : item->text().contains(text, Qt::CaseInsensitive)) {
                FIndex->setCurrentItem(item);
                FIndex->scrollToItem(item);
                return;
            }
        }
}

bool TChmHelpWindow::ShowTopic(const QString& topic)
{
    if (topic.isEmpty())
        return false;
    const qsizetype hash = topic.indexOf(QLatin1Char('#'));
    const QString path = CleanTopicPath(hash < 0 ? topic : topic.left(hash));
    if (path.isEmpty() || !FFile->HasObject(path))
        return false;
    FBrowser->setSource(TopicUrl(path, hash < 0 ? QString() : topic.mid(hash + 1)), QTextDocument::HtmlResource);
    return true;
}

bool TChmHelpWindow::ShowContext(quint32 context)
{
    const auto it = FContextMap.constFind(context);
    return it != FContextMap.constEnd() && ShowTopic(*it);
}

void TChmHelpWindow::ShowContentsTab() { FTabs->setCurrentIndex(0); }

void TChmHelpWindow::ShowIndex(const QString& keyword)
{
    FTabs->setCurrentIndex(1);
    FIndexFilter->setText(keyword);
    FilterIndex(keyword);
    if (QListWidgetItem* item = FIndex->currentItem())
        ShowTopic(item->data(Qt::UserRole).toString());
}

QString TChmHelpWindow::CurrentTopic() const { return FBrowser->source().path(); }

void TChmHelpWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The focus goes back while this window still has it: once it is gone, the window manager
    // hands the focus to a window of its own choice (the main window behind the image editor,
    // which the next Alt+F4 would close) and may refuse to take it back from there.
    if (event->isAccepted())
        ActivateAgain(FAskedFrom);
}

void TChmHelpWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        ActivateAgain(FAskedFrom);
}

void TChmHelpWindow::FollowLink(const QUrl& link)
{
    const QString target = FBrowser->InternalTarget(link);
    if (!target.isEmpty())
        ShowTopic(target);
}

// ---- library ----

TChmHelpLibrary::~TChmHelpLibrary()
{
    for (const auto& window : std::as_const(FWindows))
        delete window.data();
}

TChmHelpWindow* TChmHelpLibrary::Window(const QString& file) const { return FWindows.value(file).data(); }

TChmHelpWindow* TChmHelpLibrary::WindowFor(const QString& file)
{
    if (TChmHelpWindow* window = Window(file))
        return window;
    auto chm = TChmHelpFile::Open(file);
    if (!chm)
        return nullptr;
    auto* window = new TChmHelpWindow(std::move(chm));
    // Where the last help window was, else over the main window; the window system decides
    // only when there is neither.
    if (FLastGeometry.isValid())
        window->setGeometry(FLastGeometry);
    else if (const std::optional<QPoint> place = PlaceOverMainForm(window->size()))
        window->move(*place);
    FWindows.insert(file, window);
    return window;
}

void TChmHelpLibrary::Present(TChmHelpWindow& window, QWidget* caller)
{
    // Asked for from a modal window (the About box, a dialog's F1), or from a window that stays
    // on top of the others (the image editor): while that window is open the help window is
    // one of its own, which it does not block, and stays above it when it stays on top (the
    // builder, the editor); afterwards it stands alone again.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner && caller && caller->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        owner = caller->window();
    if (owner && owner != &window && owner->windowHandle()) {
        window.winId();
        if (QWindow* handle = window.windowHandle()) {
            handle->setTransientParent(owner->windowHandle());
            SetStaysOnTop(window, owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            const QPointer<TChmHelpWindow> guarded(&window);
            const auto standAlone = [guarded] {
                if (!guarded || !guarded->windowHandle())
                    return;
                guarded->windowHandle()->setTransientParent(nullptr);
                SetStaysOnTop(*guarded, false);
            };
            if (auto* dialog = qobject_cast<QDialog*>(owner))
                QObject::connect(dialog, &QDialog::finished, &window, standAlone, Qt::SingleShotConnection);
            else // the owner is shown now: its next change hides it
                QObject::connect(owner->windowHandle(), &QWindow::visibleChanged, &window, standAlone,
                                 Qt::SingleShotConnection);
        }
    }
    QWidget* askedFrom = caller ? caller->window() : QApplication::activeWindow();
    window.SetAskedFrom(askedFrom != &window ? askedFrom : nullptr);
    window.show();
    window.raise();
    window.activateWindow();
}

void TChmHelpLibrary::Forget(TChmHelpWindow* window)
{
    if (!window)
        return;
    FLastGeometry = window->geometry();
    delete window;
}

void TChmHelpLibrary::HtmlHelp(const THtmlHelpCall& call)
{
    if (call.Command == THHCommand::HH_CLOSE_ALL) {
        for (const auto& window : std::as_const(FWindows))
            Forget(window.data());
        FWindows.clear();
        return;
    }
    QString file = call.File;
    QString topic;
    if (const qsizetype sep = file.indexOf(QStringLiteral("::/")); sep >= 0) {
        topic = file.mid(sep + 3);
        file.truncate(sep);
    }
    TChmHelpWindow* window = WindowFor(file);
    if (!window)
        return;
    switch (call.Command) {
    case THHCommand::HH_DISPLAY_TOPIC: window->ShowTopic(topic); break;
    case THHCommand::HH_DISPLAY_TOC: window->ShowContentsTab(); break;
    case THHCommand::HH_DISPLAY_INDEX: window->ShowIndex(call.Keyword); break;
    case THHCommand::HH_HELP_CONTEXT: window->ShowContext(call.Context); break;
    case THHCommand::HH_CLOSE_ALL: break;
    }
    Present(*window, call.Caller);
}

std::unique_ptr<IHtmlHelpLibrary> LoadChmHelpLibrary()
{
#ifdef VELMORAN_HAVE_LIBCHM
    return std::make_unique<TChmHelpLibrary>();
#else
    return nullptr;
#endif
}
