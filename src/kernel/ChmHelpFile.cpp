/*
 * Reads a compiled help file through libchm when the build has it. Open opens the file and then
 * runs ReadSystem once, which fills the contents file, index file, default topic and title from
 * the "#SYSTEM" object. Contents and Index read those named objects and turn them into flat entry
 * lists with a depth through ParseSitemap, which scans tags with regular expressions rather than
 * parsing HTML. ContextMap pairs context numbers from "#IVB" with names in "#STRINGS" and resolves
 * each name to an object that exists. Without libchm, Open returns null, ReadObject returns
 * nothing and HasObject returns false.
 */
#include "kernel/ChmHelpFile.h"

#include "platform/core/Streams.h"

#include <QFile>
#include <QRegularExpression>

#ifdef VELMORAN_HAVE_LIBCHM
#include <chm_lib.h>
#endif

namespace {

// Objects are looked up with a leading slash. One is added only when missing, so "a.htm" and
// "/a.htm" resolve alike.
QString WithLeadingSlash(const QString& path)
{
    return path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
}

// Only the first name=value in the text counts; the value may be double-quoted, single-quoted or
// bare up to whitespace or '>'. Groups 2 to 4 hold those three forms, and the first one that took
// part gives the value, so a quoted empty value returns empty. A missing attribute also returns
// empty.
QString Attribute(const QString& attributes, const char* name)
{
    const QRegularExpression re(QStringLiteral("\\b%1\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))")
                                    .arg(QLatin1String(name)),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(attributes);
    if (!m.hasMatch())
        return QString();
    for (int i = 2; i <= 4; ++i)
        if (m.capturedStart(i) >= 0)
            return m.captured(i);
    return QString();
}

// The "&amp;" replacement runs last, so "&amp;lt;" becomes "&lt;" and not "<".
QString DecodeEntities(QString s)
{
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

} // namespace

// Each opening ul adds a level. Depth starts at -1, so objects inside the first ul are at level 0,
// and objects outside any list are clamped to 0. Only objects of type text/sitemap collect params,
// and the first Name and the first Local each win. An entry without a Name is dropped at its
// closing tag. Example: an Intro object inside one ul gives depth 0, and objects in a nested ul
// below it give depth 1.
QVector<TSitemapEntry> ParseSitemap(const QByteArray& html)
{
    static const QRegularExpression tag(QStringLiteral("<(/?)(ul|object|param)\\b([^>]*)>"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromUtf8(html);
    QVector<TSitemapEntry> entries;
    int depth = -1;
    bool inObject = false;
    TSitemapEntry current;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toLower();
        if (name == QLatin1String("ul")) {
            depth += closing ? -1 : 1;
        } else if (name == QLatin1String("object")) {
            if (!closing) {
                // A new opening object resets current, so an earlier object that was never closed
                // is lost.
                inObject = Attribute(m.captured(3), "type").compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive) == 0;
                current = TSitemapEntry{QString(), QString(), std::max(depth, 0)};
            } else if (inObject) {
                inObject = false;
                if (!current.Name.isEmpty())
                    entries.push_back(current);
            }
        } else if (name == QLatin1String("param") && inObject) {
            const QString key = Attribute(m.captured(3), "name").toLower();
            const QString value = DecodeEntities(Attribute(m.captured(3), "value"));
            if (key == QLatin1String("name") && current.Name.isEmpty())
                current.Name = value;
            else if (key == QLatin1String("local") && current.Local.isEmpty())
                current.Local = value;
        }
    }
    return entries;
}

#ifdef VELMORAN_HAVE_LIBCHM

struct TChmHelpFile::Handle {
    chmFile* File = nullptr;
    ~Handle() { if (File) chm_close(File); }
};

std::unique_ptr<TChmHelpFile> TChmHelpFile::Open(const QString& fileName)
{
    // Handle closes the chmFile when it is destroyed, so a failed open returns before any
    // TChmHelpFile exists.
    auto handle = std::make_unique<Handle>();
    handle->File = chm_open(QFile::encodeName(fileName).constData());
    if (!handle->File)
        return nullptr;
    std::unique_ptr<TChmHelpFile> file(new TChmHelpFile(fileName, std::move(handle)));
    file->ReadSystem();
    return file;
}

std::optional<QByteArray> TChmHelpFile::ReadObject(const QString& path) const
{
    chmUnitInfo info {};
    const QByteArray name = WithLeadingSlash(path).toUtf8();
    if (chm_resolve_object(FHandle->File, name.constData(), &info) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // An object larger than MaxObjectBytes is refused before its buffer is allocated.
    if (info.length > LONGUINT64(MaxObjectBytes))
        return std::nullopt;
    QByteArray data(qsizetype(info.length), '\0');
    const LONGINT64 got = chm_retrieve_object(FHandle->File, &info, reinterpret_cast<unsigned char*>(data.data()), 0,
                                              LONGINT64(info.length));
    if (got < 0)
        return std::nullopt;
    // A read that returns fewer bytes than the length shrinks data to the bytes that arrived.
    data.resize(qsizetype(got));
    return data;
}

bool TChmHelpFile::HasObject(const QString& path) const
{
    chmUnitInfo info {};
    return chm_resolve_object(FHandle->File, WithLeadingSlash(path).toUtf8().constData(), &info) == CHM_RESOLVE_SUCCESS;
}

#else

struct TChmHelpFile::Handle {};

std::unique_ptr<TChmHelpFile> TChmHelpFile::Open(const QString&) { return nullptr; }
std::optional<QByteArray> TChmHelpFile::ReadObject(const QString&) const { return std::nullopt; }
bool TChmHelpFile::HasObject(const QString&) const { return false; }

#endif

TChmHelpFile::TChmHelpFile(QString fileName, std::unique_ptr<Handle> handle)
    : FFileName(std::move(fileName)), FHandle(std::move(handle))
{
}

TChmHelpFile::~TChmHelpFile() = default;

void TChmHelpFile::ReadSystem()
{
    // "#SYSTEM": uint32 version, then records of uint16 code, uint16 length, data; codes
    // 0 contents file, 1 index file, 2 default topic, 3 title (NUL-terminated texts).
    const auto system = ReadObject(QStringLiteral("/#SYSTEM"));
    if (!system || system->size() < 4)
        return;
    const auto* p = reinterpret_cast<const uint8_t*>(system->constData());
    qsizetype at = 4;
    // A record is read only while a full 4-byte header remains. A record whose length runs past
    // the end stops the walk and keeps the fields already set. Example: in 20 bytes, a header at 4
    // says code 3, length 10, so the title is read from 8 to 17 and the walk stops with 2 bytes
    // left. A later record with the same code overwrites an earlier one.
    while (system->size() - at >= 4) {
        const uint16_t code = LE::U16(p + at);
        const uint16_t length = LE::U16(p + at + 2);
        at += 4;
        if (system->size() - at < length)
            break;
        QByteArray value = system->mid(at, length);
        if (const qsizetype nul = value.indexOf('\0'); nul >= 0)
            value.truncate(nul);
        const QString text = QString::fromUtf8(value);
        switch (code) {
        case 0: FContentsFile = text; break;
        case 1: FIndexFile = text; break;
        case 2: FDefaultTopic = WithLeadingSlash(text); break;
        case 3: FTitle = text; break;
        default: break;
        }
        at += length;
    }
}

QVector<TSitemapEntry> TChmHelpFile::Contents() const
{
    // An empty name is never read, and a missing object gives an empty list.
    const auto data = FContentsFile.isEmpty() ? std::nullopt : ReadObject(FContentsFile);
    return data ? ParseSitemap(*data) : QVector<TSitemapEntry>();
}

QVector<TSitemapEntry> TChmHelpFile::Index() const
{
    const auto data = FIndexFile.isEmpty() ? std::nullopt : ReadObject(FIndexFile);
    return data ? ParseSitemap(*data) : QVector<TSitemapEntry>();
}

QString TChmHelpFile::ResolveStoredTopic(const QString& stored) const
{
    // The compiler may keep the topic with the folder it was compiled from: take the longest
    // tail of the name that is an object of the file.
    QString path = stored;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The longest tail is tried first. Example: "C:\proj\html\a.htm" tries "C:/proj/html/a.htm",
    // then "proj/html/a.htm", then "html/a.htm", then "a.htm". The first one that exists is
    // returned with a leading slash; if none exists, the result is empty.
    for (qsizetype from = 0; from >= 0 && from < path.size();) {
        const QString tail = path.mid(from);
        if (!tail.isEmpty() && HasObject(tail))
            return WithLeadingSlash(tail);
        const qsizetype slash = path.indexOf(QLatin1Char('/'), from);
        from = slash < 0 ? -1 : slash + 1;
    }
    return QString();
}

QMap<quint32, QString> TChmHelpFile::ContextMap() const
{
    // "#IVB": uint32 byte count, then pairs of uint32 context number and uint32 offset of the
    // topic's NUL-terminated name in "#STRINGS".
    QMap<quint32, QString> map;
    const auto ivb = ReadObject(QStringLiteral("/#IVB"));
    const auto strings = ReadObject(QStringLiteral("/#STRINGS"));
    if (!ivb || !strings || ivb->size() < 4)
        return map;
    const auto* p = reinterpret_cast<const uint8_t*>(ivb->constData());
    // The stated byte count is capped by the object's size. A pair whose offset lies past
    // "#STRINGS" is skipped, and a name without a NUL runs to the end. Topics that resolve to
    // nothing are left out, and a repeated context number keeps its last topic.
    const qsizetype end = std::min<qsizetype>(ivb->size(), 4 + qsizetype(LE::U32(p)));
    for (qsizetype at = 4; end - at >= 8; at += 8) {
        const quint32 context = LE::U32(p + at);
        const quint32 offset = LE::U32(p + at + 4);
        if (offset >= quint32(strings->size()))
            continue;
        const qsizetype nul = strings->indexOf('\0', qsizetype(offset));
        const QByteArray name = strings->mid(qsizetype(offset), (nul < 0 ? strings->size() : nul) - qsizetype(offset));
        const QString topic = ResolveStoredTopic(QString::fromUtf8(name));
        if (!topic.isEmpty())
            map.insert(context, topic);
    }
    return map;
}
