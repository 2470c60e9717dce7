/*
 * Tests the single-instance channel: the NUL-separated hand-over block and its size limit, the
 * choice and creation of a private runtime folder from XDG_RUNTIME_DIR, XDG_CACHE_HOME and HOME,
 * the per-name instance lock, and the local-socket server and client that pass a later start's
 * strings to the running instance. Client calls block, so WhileServing runs them on another thread
 * while this thread pumps Qt events for the server. Environment changes go through
 * TEnvironmentScope, and the fixture gives each test a fresh private folder inside a temporary
 * directory.
 */
#include "platform/system/SingleInstanceChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// The marker that both server and client are given; a client with a different marker gets no
// answer.
constexpr uint32_t kMarker = 0x314D4C56;

// Builds a QByteArray of an exact size, so embedded NULs stay in it instead of ending the literal.
QByteArray Raw(const char* text, int size) { return QByteArray(text, size); }

/** Runs a blocking client on another thread while this thread's event loop serves. */
template <typename F>
auto WhileServing(F client) -> decltype(client())
{
    // std::launch::async forces a real thread; a deferred call would run only at get(), and the
    // server would never get the events it needs.
    auto result = std::async(std::launch::async, client);
    // A zero wait only tests readiness, and events are processed in slices of up to 10 ms, so the
    // server's socket work runs on this thread while the client blocks.
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return result.get();
}

/** Sets or clears environment variables for one test and puts them back afterwards. */
class TEnvironmentScope {
public:
    void Set(const char* name, const QString& value)
    {
        // The old value is recorded before the change, so the destructor knows what to put back.
        Remember(name);
        qputenv(name, QFile::encodeName(value));
    }
    void Unset(const char* name)
    {
        Remember(name);
        qunsetenv(name);
    }
    ~TEnvironmentScope()
    {
        // A saved nullopt means the variable was not set, so it is unset again instead of being
        // set to an empty value.
        for (const auto& [name, value] : FSaved)
            value ? qputenv(name, *value) : qunsetenv(name);
    }

private:
    void Remember(const char* name)
    {
        // qEnvironmentVariableIsSet tells an unset variable apart from one set to an empty value,
        // which qgetenv alone cannot.
        FSaved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    // Holds the name pointers as they were passed, so callers pass string literals that outlive
    // the scope.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> FSaved;
};

mode_t FolderMode(const QString& folder)
{
    struct stat st {};
    // lstat does not follow links, so a symlink gives the link's own bits, not its target's; a
    // missing path gives 0, which never equals 0700.
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

class SingleInstanceChannel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FTmp.isValid());
        FFolder = FTmp.filePath(QStringLiteral("run"));
        // Each fixture test starts from a folder made by PrepareRuntimeFolder, which
        // RuntimeFolderMustBePrivateAndReal checks for mode 0700.
        ASSERT_TRUE(PrepareRuntimeFolder(FFolder));
    }
    QTemporaryDir FTmp;
    QString FFolder;
    const QString FName = QStringLiteral("VELMORAN");
};

} // namespace

TEST(HandOverBlock, EncodesEachStringWithItsNulThenAFinalNul)
{
    const struct { QStringList Strings; QByteArray Block; } cases[] = {
        {{QStringLiteral("/opt/v/velmoran")}, Raw("/opt/v/velmoran\0\0", 17)},
        {{QStringLiteral("p"), QStringLiteral("a b"), QStringLiteral("c")}, Raw("p\0a b\0c\0\0", 9)},
        {{QStringLiteral("p"), QStringLiteral("\u00e9")}, Raw("p\0\xc3\xa9\0\0", 6)},
    };
    for (const auto& c : cases) {
        // Each case is checked both ways, so decoding gives back exactly the list that was
        // encoded.
        EXPECT_EQ(EncodeHandOverBlock(c.Strings), c.Block);
        EXPECT_EQ(DecodeHandOverBlock(c.Block), c.Strings);
    }
}

TEST(HandOverBlock, AnEmptyStringEndsTheListOnTheReceivingSide)
{
    // An empty string adds only its NUL, which makes two NULs in a row, and the decoder reads that
    // as the end of the list.
    const auto block = EncodeHandOverBlock({QStringLiteral("p"), QString(), QStringLiteral("lost")});
    ASSERT_TRUE(block);
    EXPECT_EQ(DecodeHandOverBlock(*block), QStringList{QStringLiteral("p")});
}

TEST(HandOverBlock, RefusesBlocksWithoutTheFinalNulOrBeyondTheBound)
{
    // Each of these lacks a NUL after its last string and a final NUL after that; the empty block
    // has neither.
    for (const QByteArray& bad : {Raw("p", 1), Raw("p\0a", 3), Raw("p\0a\0", 4), QByteArray()})
        EXPECT_FALSE(DecodeHandOverBlock(bad)) << bad.toHex().toStdString();
    // One byte over kHandOverBlockSize is refused even though bytes 1 and 2 hold an early pair of
    // NULs that would otherwise end the list.
    QByteArray large(kHandOverBlockSize + 1, 'x');
    large[1] = '\0';
    large[2] = '\0';
    EXPECT_FALSE(DecodeHandOverBlock(large));
    // 65,534 characters, their NUL and the final NUL fill the block exactly.
    EXPECT_EQ(EncodeHandOverBlock({QString(kHandOverBlockSize - 2, QLatin1Char('a'))})->size(), kHandOverBlockSize);
    // One more character leaves no room for the final NUL, so encoding gives no block.
    EXPECT_FALSE(EncodeHandOverBlock({QString(kHandOverBlockSize - 1, QLatin1Char('a'))}));
}

TEST_F(SingleInstanceChannel, RuntimeFolderMustBePrivateAndReal)
{
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(FFolder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const QString open = FTmp.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    ::chmod(QFile::encodeName(open).constData(), 0755);
    // A real folder that the group and others can open (0755) is refused.
    EXPECT_FALSE(PrepareRuntimeFolder(open));
    const QString link = FTmp.filePath(QStringLiteral("link"));
    ASSERT_EQ(::symlink(QFile::encodeName(FFolder).constData(), QFile::encodeName(link).constData()), 0);
    // A symlink is refused even though its target is the private folder itself.
    EXPECT_FALSE(PrepareRuntimeFolder(link));
}

// Without the runtime variable the folder is one of the user's own (the login's runtime
// folder, else the user's cache), never the shared /tmp where another user can take the name
// first; it and the folders made on the way to it are private.
TEST(RuntimeFolder, FollowsTheEnvironmentAndIsAlwaysTheUsersOwn)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // /run/user/<uid> counts as the login folder only if it exists with mode 0700, so the expected
    // values depend on the machine the test runs on.
    const QString login = QStringLiteral("/run/user/%1").arg(geteuid());
    const bool hasLogin = FolderMode(login) == 0700;
    TEnvironmentScope env;
    env.Unset("XDG_RUNTIME_DIR");
    env.Unset("XDG_CACHE_HOME");
    env.Set("HOME", home.path());
    const QString fromHome = DefaultRuntimeFolder();
    EXPECT_EQ(fromHome, hasLogin ? login + QStringLiteral("/velmoran") : home.path() + QStringLiteral("/.cache/velmoran/instance"));
    if (!hasLogin) {
        // The creation checks run only on the home branch, which lies inside the temporary home.
        ASSERT_TRUE(PrepareRuntimeFolder(fromHome));
        EXPECT_EQ(FolderMode(fromHome), 0700u);
        EXPECT_EQ(FolderMode(home.path() + QStringLiteral("/.cache/velmoran")), 0700u);
        EXPECT_EQ(FolderMode(home.path() + QStringLiteral("/.cache")), 0700u);
        EXPECT_TRUE(PrepareRuntimeFolder(fromHome));  // once made, it is taken as it is
    }

    struct TCase {
        const char* Runtime; // nullptr: not set
        const char* Cache;
        QString Expected;    // empty: from the home as above
    };
    // Only absolute values count: a relative or empty variable falls back to the answer from HOME,
    // and an absolute cache folder still loses to a usable login folder.
    const TCase cases[] = {
        {"/run/here", nullptr, QStringLiteral("/run/here/velmoran")},
        {"relative/run", nullptr, QString()},  // not a folder anyone can rely on
        {"", nullptr, QString()},
        {nullptr, "/var/cache/me", hasLogin ? QString() : QStringLiteral("/var/cache/me/velmoran/instance")},
        {nullptr, "cache", QString()},
    };
    for (const TCase& c : cases) {
        // Each case sets or clears both variables, so nothing carries over from the case before.
        c.Runtime ? env.Set("XDG_RUNTIME_DIR", QString::fromLatin1(c.Runtime)) : env.Unset("XDG_RUNTIME_DIR");
        c.Cache ? env.Set("XDG_CACHE_HOME", QString::fromLatin1(c.Cache)) : env.Unset("XDG_CACHE_HOME");
        EXPECT_EQ(DefaultRuntimeFolder(), c.Expected.isEmpty() ? fromHome : c.Expected)
            << (c.Runtime ? c.Runtime : "-") << " " << (c.Cache ? c.Cache : "-");
    }
}

// Without the variable the program gives itself one before Qt starts: a private folder of the
// user, which Qt then takes without a word; a variable that is set stays as it is.
TEST(RuntimeFolder, AMissingVariableIsSetToAPrivateFolderThatQtTakesQuietly)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    TEnvironmentScope env;
    env.Unset("XDG_RUNTIME_DIR");
    env.Unset("XDG_CACHE_HOME");
    env.Set("HOME", home.path());
    const QString login = QStringLiteral("/run/user/%1").arg(geteuid());
    // The variable gets the usable login folder itself, otherwise a runtime folder under the
    // home's cache that is separate from the instance folder.
    const QString expected = FolderMode(login) == 0700 ? login : home.path() + QStringLiteral("/.cache/velmoran/runtime");
    EXPECT_EQ(ProvideRuntimeFolderVariable(), expected);
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), expected);
    EXPECT_EQ(FolderMode(expected), 0700u);
    // A QtMessageHandler cannot capture, so the lambda writes to a static list, which is cleared
    // first.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
    // Qt checks the runtime folder when it looks it up and warns if the folder is not private; any
    // such warning lands in messages.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The previous handler goes back before any expectation runs, so later output is not
    // swallowed.
    qInstallMessageHandler(previous);
    EXPECT_EQ(runtime, expected);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(DefaultRuntimeFolder(), expected + QStringLiteral("/velmoran"));

    // nullopt means nothing was provided because the variable is already set.
    EXPECT_EQ(ProvideRuntimeFolderVariable(), std::nullopt);  // set now: left alone
    env.Set("XDG_RUNTIME_DIR", QStringLiteral("/run/given"));
    EXPECT_EQ(ProvideRuntimeFolderVariable(), std::nullopt);
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/run/given"));
}

TEST_F(SingleInstanceChannel, OneLockPerProgramName)
{
    std::unique_ptr<TInstanceLock> first, second, other;
    EXPECT_EQ(TInstanceLock::TryAcquire(FFolder, FName, first), TInstanceLock::TResult::Acquired);
    // A second try for the same name in the same folder is refused while the first lock object
    // lives.
    EXPECT_EQ(TInstanceLock::TryAcquire(FFolder, FName, second), TInstanceLock::TResult::HeldByOther);
    EXPECT_EQ(TInstanceLock::TryAcquire(FFolder, QStringLiteral("OTHER"), other), TInstanceLock::TResult::Acquired);
    // Destroying the lock object frees the name, and the same unique_ptr can then take it.
    first.reset();
    EXPECT_EQ(TInstanceLock::TryAcquire(FFolder, FName, second), TInstanceLock::TResult::Acquired);
}

TEST_F(SingleInstanceChannel, HandOverDeliversTheStringsAndAsksToComeToTheFront)
{
    TInstanceServer server(FFolder, FName, kMarker);
    QStringList received;
    int activations = 0;
    server.OnHandOver = [&](const QStringList& s) { received = s; };
    server.OnActivate = [&] { ++activations; };
    // The callbacks are set before Listen, so no hand-over that arrives is missed.
    ASSERT_TRUE(server.Listen());
    const QStringList sent{QStringLiteral("/bin/velmoran"), QStringLiteral("my skin.Qvx")};
    const auto result = WhileServing([&] { return HandOverToRunningInstance(FFolder, FName, kMarker, sent); });
    EXPECT_EQ(result, THandOverResult::Delivered);
    // Activation can arrive after the client has returned, so events are pumped for up to about
    // half a second more.
    for (int i = 0; i < 50 && activations == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(received, sent);
    EXPECT_EQ(activations, 1);
}

TEST_F(SingleInstanceChannel, WrongMarkerAndTooLargeCommandLinesHandNothingOver)
{
    TInstanceServer server(FFolder, FName, kMarker);
    bool called = false;
    server.OnHandOver = [&](const QStringList&) { called = true; };
    ASSERT_TRUE(server.Listen());
    EXPECT_EQ(WhileServing([&] { return HandOverToRunningInstance(FFolder, FName, kMarker + 1, {QStringLiteral("p")}); }),
              THandOverResult::NoAnswer);
    // The size is refused on the client's side, so this call is made without pumping events for
    // the server.
    const QStringList huge{QStringLiteral("p"), QString(kHandOverBlockSize, QLatin1Char('x'))};
    EXPECT_EQ(HandOverToRunningInstance(FFolder, FName, kMarker, huge), THandOverResult::TooLarge);
    EXPECT_FALSE(called);
}

TEST_F(SingleInstanceChannel, APeerOfAnotherUserIsRefused)
{
    TInstanceServer server(FFolder, FName, kMarker);
    bool called = false;
    server.OnHandOver = [&](const QStringList&) { called = true; };
    // Trusting only a uid one above our own makes this process's own connection look like another
    // user's.
    server.SetTrustedUid(geteuid() + 1);
    ASSERT_TRUE(server.Listen());
    EXPECT_EQ(WhileServing([&] { return HandOverToRunningInstance(FFolder, FName, kMarker, {QStringLiteral("p")}); }),
              THandOverResult::NoAnswer);
    EXPECT_FALSE(called);
}

TEST_F(SingleInstanceChannel, ABlockWithoutItsFinalNulIsDropped)
{
    TInstanceServer server(FFolder, FName, kMarker);
    bool called = false;
    server.OnHandOver = [&](const QStringList&) { called = true; };
    ASSERT_TRUE(server.Listen());
    const bool answered = WhileServing([&] {
        QLocalSocket socket;
        socket.connectToServer(server.SocketPath());
        // Returning true makes the test fail, because without a connection the check never ran.
        if (!socket.waitForConnected(1000))
            return true;
        QByteArray frame;
        // The nine-byte header starts with kMarker's bytes, least significant first, and carries a
        // count of 3 for the three bytes after it; those bytes do not end with the NUL that a
        // block needs.
        for (int b : {0x56, 0x4C, 0x4D, 0x31, 3, 3, 0, 0, 0})
            frame.append(char(b));
        frame.append("p\0a", 3);
        socket.write(frame);
        socket.waitForBytesWritten(1000);
        // The server drops the peer; anything it answered before that is still to be read.
        socket.waitForDisconnected(30000);
        // Any byte read back counts as an answer; the server must stay silent and only drop the
        // peer.
        return !socket.readAll().isEmpty();
    });
    EXPECT_FALSE(answered);
    EXPECT_FALSE(called);
}

// A server that never answers the ping, or answers it with another program's marker, holds its
// end open until the later start hangs up: the start gives up by itself, after its own time
// limit at most, and goes on as though no instance ran. (Should it wait for the server instead,
// the server hangs up after a minute and the test fails.)
TEST_F(SingleInstanceChannel, SilentOrUnmarkedServersAreIgnored)
{
    const QByteArray path = QFile::encodeName(InstanceSocketPath(FFolder, FName));
    for (bool answers : {false, true}) {
        SCOPED_TRACE(answers ? "unmarked" : "silent");
        ::unlink(path.constData());
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        // Copying at most one byte less than sun_path keeps it NUL-terminated in the zeroed addr.
        std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(::listen(listener, 4), 0);
        std::promise<bool> clientHungUp;
        std::thread fake([listener, answers, &clientHungUp] {
            const int peer = ::accept(listener, nullptr, nullptr);
            if (peer < 0) {
                // A failed accept means no client came; false then makes the final expectation
                // fail.
                clientHungUp.set_value(false);
                return;
            }
            if (answers) {
                char request[16];
                (void)::read(peer, request, sizeof request);
                // A well-formed ping answer with some other program's marker.
                const unsigned char reply[9] = {0x11, 0x22, 0x33, 0x44, 2, 0, 0, 0, 0};
                (void)::write(peer, reply, sizeof reply);
            }
            // Whatever else comes, until the client closes its end (read gives 0).
            bool closed = false;
            pollfd wait {peer, POLLIN, 0};
            // Waits up to 60 s for each piece of data; a read of 0 or an error means the client
            // closed, while a poll timeout leaves closed false and fails the test.
            while (!closed && ::poll(&wait, 1, 60000) > 0) {
                char rest[64];
                closed = ::read(peer, rest, sizeof rest) <= 0;
            }
            ::close(peer);
            clientHungUp.set_value(closed);
        });
        // This call returns only once the client gives up by itself, and the client must close its
        // socket so the fake thread sees the hang-up.
        EXPECT_EQ(HandOverToRunningInstance(FFolder, FName, kMarker, {QStringLiteral("p")}), THandOverResult::NoAnswer);
        EXPECT_TRUE(clientHungUp.get_future().get());
        // Joined before the next pass, so no fake server thread is left running.
        fake.join();
        ::close(listener);
    }
}
