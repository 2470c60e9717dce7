/*
 * Decides which start of the program runs and lets a later start hand its command line to the
 * running one. TInstanceLock takes a non-blocking flock on a file in a private runtime folder,
 * chosen by DefaultRuntimeFolder or made by PrepareRuntimeFolder. The holder runs TInstanceServer
 * on a local socket in that folder. A start that finds the lock held calls
 * HandOverToRunningInstance, which sends frames in a fixed order: ping, hand-over block, activate.
 * Both ends refuse peers of another user, and every frame is parsed by TakeFrame against the
 * program's marker.
 */
#include "platform/system/SingleInstanceChannel.h"

#include "platform/core/Streams.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtDebug>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A frame: uint32 LE marker, uint8 kind, uint32 LE payload length, payload.
constexpr int kFrameHeader = 9;

// The later start sends these kinds in order, waiting for the answering kind after each of the
// first two: Ping, then HandOver, then Activate.
enum TFrameKind : uint8_t {
    fkPing = 1,        // later start -> running instance, no payload
    fkPingAnswer = 2,  // running instance -> later start, no payload
    fkHandOver = 3,    // later start -> running instance, the hand-over block
    fkAccepted = 4,    // running instance -> later start, no payload
    fkActivate = 5,    // later start -> running instance, no payload
};

// The header is marker (bytes 0–3), kind (byte 4) and length (bytes 5–8). A 3-byte payload
// therefore gives a 12-byte frame.
QByteArray Frame(uint32_t marker, uint8_t kind, const QByteArray& payload = QByteArray())
{
    QByteArray out;
    LE::Append32(out, marker);
    out.append(char(kind));
    LE::Append32(out, uint32_t(payload.size()));
    out.append(payload);
    return out;
}

struct TFrame {
    uint8_t Kind;
    QByteArray Payload;
};

// NeedMore keeps the buffer as it is, so the caller appends further bytes and parses again.
enum class TParse { Whole, NeedMore, Bad };

/** Takes one frame off the front of buffer when whole; Bad for a wrong marker or a payload
 *  beyond the hand-over block's bound. */
TParse TakeFrame(QByteArray& buffer, uint32_t marker, TFrame& frame)
{
    // Marker and length can only be read once all nine header bytes are present.
    if (buffer.size() < kFrameHeader)
        return TParse::NeedMore;
    const auto* p = reinterpret_cast<const uint8_t*>(buffer.constData());
    // The marker is checked before the length is trusted, so data from another program is rejected
    // at once.
    if (LE::U32(p) != marker)
        return TParse::Bad;
    const uint32_t length = LE::U32(p + 5);
    // The length is bounded before any waiting, so a peer cannot make the reader buffer a huge
    // announced payload.
    if (length > uint32_t(kHandOverBlockSize))
        return TParse::Bad;
    // For example, a length of 10 with 15 bytes buffered leaves 6 payload bytes, fewer than 10, so
    // more are needed.
    if (buffer.size() - kFrameHeader < qsizetype(length))
        return TParse::NeedMore;
    frame.Kind = p[4];
    frame.Payload = buffer.mid(kFrameHeader, qsizetype(length));
    // Consuming only this frame leaves any following frame at the front for the next call.
    buffer.remove(0, kFrameHeader + qsizetype(length));
    return TParse::Whole;
}

// A past deadline gives 0 rather than a negative number, because Qt's waitFor calls treat -1 as no
// time limit.
int RemainingMs(const QDeadlineTimer& deadline)
{
    return int(std::max<qint64>(0, deadline.remainingTime()));
}

/** Reads one frame with a deadline; nothing on time-out, a closed peer or a bad frame. */
std::optional<TFrame> ReadFrame(QLocalSocket& socket, uint32_t marker, const QDeadlineTimer& deadline)
{
    QByteArray buffer;
    for (;;) {
        // Bytes that are already readable are parsed before any wait.
        buffer.append(socket.readAll());
        TFrame frame;
        switch (TakeFrame(buffer, marker, frame)) {
        case TParse::Whole: return frame;
        case TParse::Bad: return std::nullopt;
        case TParse::NeedMore: break;
        }
        // The check comes after parsing, so a frame that is already buffered is still returned
        // when the peer has closed.
        if (deadline.hasExpired() || socket.state() != QLocalSocket::ConnectedState)
            return std::nullopt;
        // A failed wait still counts when bytes arrived, and the next pass reads them.
        if (!socket.waitForReadyRead(RemainingMs(deadline)) && socket.bytesAvailable() == 0)
            return std::nullopt;
    }
}

bool WriteAll(QLocalSocket& socket, const QByteArray& bytes, const QDeadlineTimer& deadline)
{
    // write only queues the bytes. The loop below drives them out until none are pending or the
    // deadline passes.
    if (socket.write(bytes) != bytes.size())
        return false;
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(RemainingMs(deadline)))
            return false;
    }
    return true;
}

} // namespace

std::optional<QByteArray> EncodeHandOverBlock(const QStringList& strings)
{
    QByteArray block;
    for (const QString& s : strings) {
        block.append(s.toUtf8());
        block.append('\0');
        // The bound is checked after each string, and the final NUL is added after the loop. For
        // example, {"a","bc"} gives "a\0bc\0\0", 6 bytes, and no result exceeds
        // kHandOverBlockSize.
        if (block.size() >= kHandOverBlockSize)
            return std::nullopt;
    }
    block.append('\0');
    return block;
}

std::optional<QStringList> DecodeHandOverBlock(const QByteArray& block)
{
    if (block.size() > kHandOverBlockSize)
        return std::nullopt;
    QStringList strings;
    qsizetype start = 0;
    for (;;) {
        // Each pass takes the bytes up to the next NUL as one UTF-8 string.
        const qsizetype end = block.indexOf('\0', start);
        if (end < 0)
            return std::nullopt;  // the final NUL is missing
        if (end == start)
            return strings;       // an empty string ends the list
        strings << QString::fromUtf8(block.constData() + start, end - start);
        start = end + 1;
    }
}

namespace {

/** A real folder (not a link) of this user that no one else may enter. */
bool IsPrivateFolder(const QByteArray& path)
{
    // lstat does not follow a link. A mode with no group or other bits (077) means only the owner
    // may enter.
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()
        && (st.st_mode & 077) == 0;
}

QString AbsoluteFolderFromEnvironment(const char* name)
{
    // An empty or relative value counts as unset.
    const QString folder = qEnvironmentVariable(name);
    return !folder.isEmpty() && QDir::isAbsolutePath(folder) ? QDir::cleanPath(folder) : QString();
}

/** The login's runtime folder, when it is there (it is also when the variable is not passed
 *  on, as with su or cron) and private. */
QString LoginRuntimeFolder()
{
    const QString login = QStringLiteral("/run/user/%1").arg(geteuid());
    return IsPrivateFolder(QFile::encodeName(login)) ? login : QString();
}

/** $XDG_CACHE_HOME, else ~/.cache; empty when the user has no home. */
QString UserCacheFolder()
{
    if (const QString cache = AbsoluteFolderFromEnvironment("XDG_CACHE_HOME"); !cache.isEmpty())
        return cache;
    const QString home = AbsoluteFolderFromEnvironment("HOME");
    return home.isEmpty() ? QString() : home + QStringLiteral("/.cache");
}

} // namespace

QString DefaultRuntimeFolder()
{
    // Fallbacks are tried in order: the variable, /run/user/<uid>, the user's cache, and lastly a
    // /tmp name.
    if (const QString xdg = AbsoluteFolderFromEnvironment("XDG_RUNTIME_DIR"); !xdg.isEmpty())
        return QDir(xdg).filePath(QStringLiteral("velmoran"));
    if (const QString login = LoginRuntimeFolder(); !login.isEmpty())
        return login + QStringLiteral("/velmoran");
    if (const QString cache = UserCacheFolder(); !cache.isEmpty())
        return cache + QStringLiteral("/velmoran/instance");
    return QStringLiteral("/tmp/velmoran-%1").arg(geteuid());
}

std::optional<QString> ProvideRuntimeFolderVariable()
{
    // Only a missing or unusable variable is replaced.
    if (!AbsoluteFolderFromEnvironment("XDG_RUNTIME_DIR").isEmpty())
        return std::nullopt;
    QString folder = LoginRuntimeFolder();
    if (folder.isEmpty()) {
        const QString cache = UserCacheFolder();
        if (cache.isEmpty())
            return std::nullopt;
        folder = cache + QStringLiteral("/velmoran/runtime");
    }
    if (!PrepareRuntimeFolder(folder))
        return std::nullopt;
    // Setting the variable in this process's environment makes Qt and later child processes see
    // the folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
    return folder;
}

bool PrepareRuntimeFolder(const QString& folder)
{
    // Splitting an absolute path such as "/a/b" gives "", "a" and "b". The empty first part is
    // skipped, so "/a" and then "/a/b" are made.
    const QString clean = QDir::cleanPath(folder);
    // Each missing folder on the way is made private as well; existing ones are left as they are.
    const QStringList parts = clean.split(QLatin1Char('/'));
    QString path;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        path += (i == 0 ? QString() : QStringLiteral("/")) + parts[i];
        if (path.isEmpty())
            continue;
        // An existing folder (EEXIST) is accepted as it is. Only the final folder is checked
        // below.
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return IsPrivateFolder(QFile::encodeName(clean));
}

TInstanceLock::TResult TInstanceLock::TryAcquire(const QString& folder, const QString& name,
                                                 std::unique_ptr<TInstanceLock>& lock)
{
    // The lock is cleared first, so it is empty on every result but Acquired.
    lock.reset();
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(name + QStringLiteral(".lock")));
    // O_NOFOLLOW refuses a link at the lock's path. O_CLOEXEC keeps the descriptor out of started
    // programs.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return TResult::Unavailable;
    // LOCK_NB returns at once. EWOULDBLOCK means another open of the file holds the lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? TResult::HeldByOther : TResult::Unavailable;
    }
    // The object now owns the descriptor, and closing it in the destructor releases the flock.
    lock.reset(new TInstanceLock(fd));
    return TResult::Acquired;
}

TInstanceLock::~TInstanceLock() { ::close(FFd); }

QString InstanceSocketPath(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name + QStringLiteral(".sock"));
}

std::optional<uid_t> PeerUid(int socketDescriptor)
{
    struct ucred cred {};
    socklen_t length = sizeof cred;
    // SO_PEERCRED reports the peer's credentials at connect time. A short answer is treated as
    // unknown.
    if (socketDescriptor < 0 || ::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0
        || length != sizeof cred)
        return std::nullopt;
    return cred.uid;
}

// ---- TInstanceServer ----

TInstanceServer::TInstanceServer(QString folder, QString name, uint32_t marker)
    : FFolder(std::move(folder)), FName(std::move(name)), FMarker(marker), FTrustedUid(geteuid())
{
}

TInstanceServer::~TInstanceServer() = default;

QString TInstanceServer::SocketPath() const { return InstanceSocketPath(FFolder, FName); }

bool TInstanceServer::Listen()
{
    // UserAccessOption limits the socket file to this user.
    FServer = std::make_unique<QLocalServer>();
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by an ended instance would make listen fail. It is removed only because
    // the caller holds the lock.
    QLocalServer::removeServer(SocketPath());
    if (!FServer->listen(SocketPath())) {
        qWarning("Single instance: cannot listen at %s: %s", qPrintable(SocketPath()),
                 qPrintable(FServer->errorString()));
        FServer.reset();
        return false;
    }
    // FServer is the connection's context, so the handler stops with the server.
    QObject::connect(FServer.get(), &QLocalServer::newConnection, FServer.get(), [this] { Accept(); });
    return true;
}

void TInstanceServer::Accept()
{
    // One signal may stand for several connections, so all pending ones are taken.
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        const auto uid = PeerUid(int(socket->socketDescriptor()));
        // A peer of another user is dropped before any of its bytes are read.
        if (!uid || *uid != FTrustedUid) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The buffer is shared so that each copy of the handler adds to one buffer per connection.
        auto buffer = std::make_shared<QByteArray>();
        auto drop = [socket] {
            socket->abort();
            socket->deleteLater();
        };
        // A peer gets a bounded time for all its frames; a silent one cannot hold a slot.
        QTimer::singleShot(ReadTimeoutMs, socket, drop);
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer, drop] {
            buffer->append(socket->readAll());
            TFrame frame;
            // Several frames that arrived in one read are handled in order.
            for (;;) {
                const TParse parse = TakeFrame(*buffer, FMarker, frame);
                if (parse == TParse::NeedMore)
                    return;
                if (parse == TParse::Bad)
                    return drop();
                switch (frame.Kind) {
                case fkPing:
                    socket->write(Frame(FMarker, fkPingAnswer));
                    break;
                case fkHandOver: {
                    const auto strings = DecodeHandOverBlock(frame.Payload);
                    if (!strings)
                        return drop();
                    // Accepted is flushed before the callback runs, so the later start's wait ends
                    // even when the handler takes long.
                    socket->write(Frame(FMarker, fkAccepted));
                    socket->flush();
                    if (OnHandOver)
                        OnHandOver(*strings);
                    break;
                }
                case fkActivate:
                    if (OnActivate)
                        OnActivate();
                    // Activate ends the exchange. The disconnect leads to deleteLater through the
                    // signal above.
                    socket->disconnectFromServer();
                    return;
                default:
                    return drop();
                }
            }
        });
    }
}

// ---- the later start ----

THandOverResult HandOverToRunningInstance(const QString& folder, const QString& name, uint32_t marker,
                                          const QStringList& strings, int pingTimeoutMs, int handOverTimeoutMs)
{
    // The block is encoded before connecting, so TooLarge needs no socket.
    const auto block = EncodeHandOverBlock(strings);
    if (!block)
        return THandOverResult::TooLarge;

    QLocalSocket socket;
    // This one deadline covers the connect, the ping and its answer.
    const QDeadlineTimer pingDeadline(pingTimeoutMs);
    socket.connectToServer(InstanceSocketPath(folder, name));
    if (!socket.waitForConnected(RemainingMs(pingDeadline)))
        return THandOverResult::NoAnswer;
    // The socket's owner is checked too, so a listener of another user at this path gets nothing.
    const auto uid = PeerUid(int(socket.socketDescriptor()));
    if (!uid || *uid != geteuid())
        return THandOverResult::NoAnswer;
    if (!WriteAll(socket, Frame(marker, fkPing), pingDeadline))
        return THandOverResult::NoAnswer;
    const auto answer = ReadFrame(socket, marker, pingDeadline);
    if (!answer || answer->Kind != fkPingAnswer)
        return THandOverResult::NoAnswer;

    // The hand-over gets its own deadline, starting after the ping was answered.
    const QDeadlineTimer handOverDeadline(handOverTimeoutMs);
    if (!WriteAll(socket, Frame(marker, fkHandOver, *block), handOverDeadline))
        return THandOverResult::NotTaken;
    const auto accepted = ReadFrame(socket, marker, handOverDeadline);
    if (!accepted || accepted->Kind != fkAccepted)
        return THandOverResult::NotTaken;
    // Once Accepted arrived the strings are taken, so the result is Delivered whatever happens to
    // the Activate frame.
    WriteAll(socket, Frame(marker, fkActivate), handOverDeadline);
    socket.disconnectFromServer();
    return THandOverResult::Delivered;
}
