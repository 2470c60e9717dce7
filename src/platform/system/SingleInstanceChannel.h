#pragma once
// The channel between a running instance and a later start of the same program: a per-user
// lock (flock on a file in a 0700 runtime folder) decides who runs, and a local socket in that
// folder carries the ping, the hand-over of the later start's command line and the request to
// come to the front. Only peers of the same user are accepted on either side, every frame
// carries the program's marker, and no wait on the other side is without a time limit.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

/** The hand-over block holds at most this many bytes, its final NUL included. */
constexpr int kHandOverBlockSize = 0x10000;

/** Each string, then NUL, back to back, then one further NUL; nothing when the block would
 *  not fit in kHandOverBlockSize bytes. Strings are UTF-8 and hold no NUL (command-line
 *  arguments cannot). */
std::optional<QByteArray> EncodeHandOverBlock(const QStringList& strings);
/** The strings up to the first empty one. Nothing when the block is larger than
 *  kHandOverBlockSize or ends before that empty string's NUL. */
std::optional<QStringList> DecodeHandOverBlock(const QByteArray& block);

/** The user's private folder for the lock and the socket: $XDG_RUNTIME_DIR/velmoran; without
 *  the variable the login's runtime folder (/run/user/<uid>/velmoran) when that is the user's
 *  private folder, else the user's cache ($XDG_CACHE_HOME, or ~/.cache) + "/velmoran/instance".
 *  A folder in the shared /tmp, where another user could take the name first, only when
 *  the user has no home. */
QString DefaultRuntimeFolder();
/** Run before the application object is made: when XDG_RUNTIME_DIR names no folder, it is set
 *  to a private folder of the user (the login's runtime folder, else the user's cache +
 *  "/velmoran/runtime", made with mode 0700), so that neither Qt nor the single-instance lock
 *  has to fall back on a folder of its own and say so. Answers the folder it set; nothing when
 *  the variable was set already or no private folder could be made. */
std::optional<QString> ProvideRuntimeFolderVariable();
/** Creates the folder (and missing parents) with mode 0700 when missing; true only when it is
 *  a real folder (not a link) owned by this user that no one else may enter. */
bool PrepareRuntimeFolder(const QString& folder);

/** The exclusive lock of one program name; released when the object (or the process) ends. */
class TInstanceLock {
public:
    enum class TResult { Acquired, HeldByOther, Unavailable };
    /** Tries the lock "<folder>/<name>.lock" without waiting. */
    static TResult TryAcquire(const QString& folder, const QString& name, std::unique_ptr<TInstanceLock>& lock);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

private:
    explicit TInstanceLock(int fd) : FFd(fd) {}
    int FFd;
};

/** The socket path of a program name inside the runtime folder. */
QString InstanceSocketPath(const QString& folder, const QString& name);

/** The running instance's end: answers pings, takes hand-overs and activation requests. Runs
 *  on the event loop of the thread that made it; a peer that stays silent is dropped after
 *  ReadTimeoutMs, one that sends more than a frame's bound at once. */
class TInstanceServer {
public:
    static constexpr int ReadTimeoutMs = 2000;

    TInstanceServer(QString folder, QString name, uint32_t marker);
    ~TInstanceServer();
    TInstanceServer(const TInstanceServer&) = delete;
    TInstanceServer& operator=(const TInstanceServer&) = delete;

    /** Removes a stale socket (the caller holds the lock) and listens; false on failure. */
    bool Listen();
    QString SocketPath() const;

    /** A well-formed hand-over from a same-user peer: the strings of the block. */
    std::function<void(const QStringList& strings)> OnHandOver;
    /** The peer asks the running instance to come to the front. */
    std::function<void()> OnActivate;

    /** The user whose peers are accepted (this process's user by default; tests change it). */
    void SetTrustedUid(uid_t uid) { FTrustedUid = uid; }

private:
    void Accept();
    QString FFolder;
    QString FName;
    uint32_t FMarker;
    uid_t FTrustedUid;
    std::unique_ptr<QLocalServer> FServer;
};

enum class THandOverResult {
    Delivered,     // the running instance took the strings and was asked to come to the front
    NoAnswer,      // nothing answered the ping with the marker in time, or a foreign peer
    TooLarge,      // the command line does not fit in the hand-over block
    NotTaken,      // the ping was answered, the hand-over was not acknowledged in time
};

/** The later start's end: pings the instance listening at the socket of name (the answer must
 *  carry marker and come within pingTimeoutMs), hands over the strings, waits at most
 *  handOverTimeoutMs for the acknowledgement and asks the instance to come to the front.
 *  Blocking; needs no event loop. */
THandOverResult HandOverToRunningInstance(const QString& folder, const QString& name, uint32_t marker,
                                          const QStringList& strings, int pingTimeoutMs = 1000,
                                          int handOverTimeoutMs = 5000);

/** The user id of the process at the other end of a connected local socket; nothing when the
 *  system cannot tell. */
std::optional<uid_t> PeerUid(int socketDescriptor);
