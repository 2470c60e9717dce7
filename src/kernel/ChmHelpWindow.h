#pragma once
// The window that shows a compiled help file: the contents tree and the index on the left,
// the topic in a QTextBrowser on the right. Topics, pictures and links come only from inside
// the help file; links to outside programs, files or sites are never opened.

#include "kernel/ChmHelpFile.h"
#include "kernel/WHtmlHelp.h"

#include <QMap>
#include <QPointer>
#include <QRect>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTreeWidget;

/** Loads documents and pictures from the help file only ("chm:/path" URLs). */
class THelpBrowser : public QTextBrowser {
public:
    THelpBrowser(const TChmHelpFile& file, QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;
    /** The help file's path of a link from the current topic; empty for an outside link. */
    QString InternalTarget(const QUrl& link) const;

private:
    const TChmHelpFile& FFile;
};

class TChmHelpWindow : public QWidget {
public:
    explicit TChmHelpWindow(std::unique_ptr<TChmHelpFile> file, QWidget* parent = nullptr);
    ~TChmHelpWindow() override;

    const TChmHelpFile& File() const { return *FFile; }
    /** Shows a topic of the file ("a.htm", "/a.htm", "a.htm#part"); false when it is not there. */
    bool ShowTopic(const QString& topic);
    bool ShowContext(quint32 context);
    void ShowContentsTab();
    /** The index tab, positioned at the first entry that begins with keyword. */
    void ShowIndex(const QString& keyword);
    /** The path of the topic shown, with a leading "/". */
    QString CurrentTopic() const;

    THelpBrowser* Browser() const { return FBrowser; }
    QTreeWidget* ContentsTree() const { return FContents; }
    QListWidget* IndexList() const { return FIndex; }

    /** A link clicked in the topic: followed only inside the help file. */
    void FollowLink(const QUrl& link);
    /** The window the help was asked for from: active again when the help window closes. */
    void SetAskedFrom(QWidget* window) { FAskedFrom = window; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FillContents();
    void FillIndex();
    void FilterIndex(const QString& text);

    std::unique_ptr<TChmHelpFile> FFile;
    QMap<quint32, QString> FContextMap;
    QTabWidget* FTabs;
    QTreeWidget* FContents;
    QLineEdit* FIndexFilter;
    QListWidget* FIndex;
    THelpBrowser* FBrowser;
    QPointer<QWidget> FAskedFrom;
};

/** The program's help library: one help window per help file, kept until HH_CLOSE_ALL. */
class TChmHelpLibrary : public IHtmlHelpLibrary {
public:
    ~TChmHelpLibrary() override;
    void HtmlHelp(const THtmlHelpCall& call) override;
    /** The open window of a help file (tests); null when none. */
    TChmHelpWindow* Window(const QString& file) const;

private:
    TChmHelpWindow* WindowFor(const QString& file);
    /** Shows the window in front; asked for from a modal window, it takes input all the same,
     *  and asked for from a window that stays on top (caller), it opens above that window. */
    void Present(TChmHelpWindow& window, QWidget* caller);
    /** Frees a window, remembering where it was for the next one. */
    void Forget(TChmHelpWindow* window);
    QMap<QString, QPointer<TChmHelpWindow>> FWindows;
    QRect FLastGeometry;
};
