#include "platform/system/SingleInstanceChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr uint32_t kMarker = 0x314D4C56;

QByteArray Raw(const char* text, int size) { return QByteArray(text, size); }

/** Runs a blocking client on another thread while this thread's event loop serves. */
template <typename F>
auto WhileServing(F client) -> decltype(client())
{
    auto result = std::async(std::launch::async, client);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return result.get();
}

class SingleInstanceChannel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FTmp.isValid());
        FFolder = FTmp.filePath(QStringLiteral("run"));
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
        EXPECT_EQ(EncodeHandOverBlock(c.Strings), c.Block);
        EXPECT_EQ(DecodeHandOverBlock(c.Block), c.Strings);
    }
}

TEST(HandOverBlock, AnEmptyStringEndsTheListOnTheReceivingSide)
{
    const auto block = EncodeHandOverBlock({QStringLiteral("p"), QString(), QStringLiteral("lost")});
    ASSERT_TRUE(block);
    EXPECT_EQ(DecodeHandOverBlock(*block), QStringList{QStringLiteral("p")});
}

TEST(HandOverBlock, RefusesBlocksWithoutTheFinalNulOrBeyondTheBound)
{
    for (const QByteArray& bad : {Raw("p", 1), Raw("p\0a", 3), Raw("p\0a\0", 4), QByteArray()})
        EXPECT_FALSE(DecodeHandOverBlock(bad)) << bad.toHex().toStdString();
    QByteArray large(kHandOverBlockSize + 1, 'x');
    large[1] = '\0';
    large[2] = '\0';
    EXPECT_FALSE(DecodeHandOverBlock(large));
    // 65,534 characters, their NUL and the final NUL fill the block exactly.
    EXPECT_EQ(EncodeHandOverBlock({QString(kHandOverBlockSize - 2, QLatin1Char('a'))})->size(), kHandOverBlockSize);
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
    EXPECT_FALSE(PrepareRuntimeFolder(open));
    const QString link = FTmp.filePath(QStringLiteral("link"));
    ASSERT_EQ(::symlink(QFile::encodeName(FFolder).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_FALSE(PrepareRuntimeFolder(link));
}

TEST_F(SingleInstanceChannel, OneLockPerProgramName)
{
    std::unique_ptr<TInstanceLock> first, second, other;
    EXPECT_EQ(TInstanceLock::TryAcquire(FFolder, FName, first), TInstanceLock::TResult::Acquired);
    EXPECT_EQ(TInstanceLock::TryAcquire(FFolder, FName, second), TInstanceLock::TResult::HeldByOther);
    EXPECT_EQ(TInstanceLock::TryAcquire(FFolder, QStringLiteral("OTHER"), other), TInstanceLock::TResult::Acquired);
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
    ASSERT_TRUE(server.Listen());
    const QStringList sent{QStringLiteral("/bin/velmoran"), QStringLiteral("my skin.Qvx")};
    const auto result = WhileServing([&] { return HandOverToRunningInstance(FFolder, FName, kMarker, sent); });
    EXPECT_EQ(result, THandOverResult::Delivered);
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
    const QStringList huge{QStringLiteral("p"), QString(kHandOverBlockSize, QLatin1Char('x'))};
    EXPECT_EQ(HandOverToRunningInstance(FFolder, FName, kMarker, huge), THandOverResult::TooLarge);
    EXPECT_FALSE(called);
}

TEST_F(SingleInstanceChannel, APeerOfAnotherUserIsRefused)
{
    TInstanceServer server(FFolder, FName, kMarker);
    bool called = false;
    server.OnHandOver = [&](const QStringList&) { called = true; };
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
        if (!socket.waitForConnected(1000))
            return true;
        QByteArray frame;
        for (int b : {0x56, 0x4C, 0x4D, 0x31, 3, 3, 0, 0, 0})
            frame.append(char(b));
        frame.append("p\0a", 3);
        socket.write(frame);
        socket.waitForBytesWritten(1000);
        return socket.waitForReadyRead(1000) && socket.bytesAvailable() > 0;
    });
    EXPECT_FALSE(answered);
    EXPECT_FALSE(called);
}

TEST_F(SingleInstanceChannel, SilentOrUnmarkedServersAreIgnoredWithinTheTimeLimit)
{
    const QByteArray path = QFile::encodeName(InstanceSocketPath(FFolder, FName));
    for (bool answers : {false, true}) {
        SCOPED_TRACE(answers ? "unmarked" : "silent");
        ::unlink(path.constData());
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(::listen(listener, 4), 0);
        std::thread fake([listener, answers] {
            const int peer = ::accept(listener, nullptr, nullptr);
            if (peer < 0)
                return;
            char request[16];
            (void)::read(peer, request, sizeof request);
            if (answers) {
                // A well-formed ping answer with some other program's marker.
                const unsigned char reply[9] = {0x11, 0x22, 0x33, 0x44, 2, 0, 0, 0, 0};
                (void)::write(peer, reply, sizeof reply);
            }
            usleep(1500 * 1000);
            ::close(peer);
        });
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(HandOverToRunningInstance(FFolder, FName, kMarker, {QStringLiteral("p")}), THandOverResult::NoAnswer);
        EXPECT_LT(timer.elapsed(), 1400);
        fake.join();
        ::close(listener);
    }
}
