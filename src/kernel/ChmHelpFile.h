#pragma once
// Read access to a compiled help file (*.chm) through libchm: its topics and pictures, its
// title and default topic, the contents and index sitemaps, and the map of help context
// numbers to topics.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

/** One entry of a contents or index sitemap. */
struct TSitemapEntry {
    QString Name;
    QString Local;   // the topic inside the help file, "" for a heading
    int Depth = 0;   // 0 at the top level
};

/** Parses the <UL>/<OBJECT type="text/sitemap"> form of contents (.hhc) and index (.hhk). */
QVector<TSitemapEntry> ParseSitemap(const QByteArray& html);

class TChmHelpFile {
public:
    /** Objects larger than this are not read (a damaged file could claim any length). */
    static constexpr qint64 MaxObjectBytes = qint64(64) << 20;

    /** Opens the file; nothing when libchm cannot read it (or is not built in). */
    static std::unique_ptr<TChmHelpFile> Open(const QString& fileName);
    ~TChmHelpFile();
    TChmHelpFile(const TChmHelpFile&) = delete;
    TChmHelpFile& operator=(const TChmHelpFile&) = delete;

    const QString& FileName() const { return FFileName; }
    /** An object by its path inside the file ("/a.htm" or "a.htm"); nothing when missing. */
    std::optional<QByteArray> ReadObject(const QString& path) const;
    bool HasObject(const QString& path) const;

    QString Title() const { return FTitle; }
    /** The default topic's path, with a leading "/". */
    QString DefaultTopic() const { return FDefaultTopic; }
    QVector<TSitemapEntry> Contents() const;
    QVector<TSitemapEntry> Index() const;
    /** Context number -> topic path (leading "/"), from the file's context table. */
    QMap<quint32, QString> ContextMap() const;

private:
    struct Handle;
    TChmHelpFile(QString fileName, std::unique_ptr<Handle> handle);
    void ReadSystem();
    /** A topic name as the compiler stored it, made a path that exists in the file. */
    QString ResolveStoredTopic(const QString& stored) const;

    QString FFileName;
    std::unique_ptr<Handle> FHandle;
    QString FTitle, FDefaultTopic, FContentsFile, FIndexFile;
};
