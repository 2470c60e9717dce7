#include "platform/gfx/DrawThreads.h"

#include "platform/core/UsableProcessors.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Resamplers.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include <atomic>
#include <latch>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// The program's thread settings for one test, put back after it.
class DrawThreadsTest : public ::testing::Test {
protected:
    ~DrawThreadsTest() override
    {
        SetDrawThreads(Threads);
        SetDrawThreadsFrom(From);
    }
    const int Threads = DrawThreads();
    const int64_t From = DrawThreadsFrom();
};

// The threads that ran each band of one Run.
struct TBandThreads {
    explicit TBandThreads(int bands) : Ids(size_t(bands)), Runs(size_t(bands)) {}
    void Ran(int band)
    {
        Ids[size_t(band)] = std::this_thread::get_id();
        ++Runs[size_t(band)];
    }
    std::set<std::thread::id> Distinct() const { return {Ids.begin(), Ids.end()}; }
    std::vector<std::thread::id> Ids;
    std::vector<std::atomic<int>> Runs;
};

} // namespace

// Set for the copy of this program that the test below starts with fewer processors.
constexpr const char* ChildProcessors = "VELMORAN_DRAW_THREADS_CHILD_PROCESSORS";

// The drawing threads are as many as the processors the program may use, not as the machine
// has: a program started on two processors draws on two threads, its pool holding one.
TEST(DrawThreadCount, FollowsTheProcessorsTheProgramMayUse)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const int allowed = CPU_COUNT(&all);
    if (allowed < 2)
        GTEST_SKIP() << "one processor only";
    // A copy of this program started on two of them runs the check below.
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, set = 0; set < 2; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &two);
            ++set;
        }
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    ASSERT_GT(length, 0);
    self.resize(size_t(length));
    std::string filter = "--gtest_filter=DrawThreadCount.InACopyStartedOnTwoProcessors";
    char* argv[] = {self.data(), filter.data(), nullptr};
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    environment.push_back(std::string(ChildProcessors) + "=2");
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data());
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the copy on two processors failed its check (its output is above)";
}

TEST(DrawThreadCount, InACopyStartedOnTwoProcessors)
{
    const char* processors = std::getenv(ChildProcessors);
    if (!processors)
        GTEST_SKIP() << "run by FollowsTheProcessorsTheProgramMayUse";
    const int expected = std::atoi(processors);
    SetDrawThreads(0);
    EXPECT_EQ(DrawThreadCount(), expected);
    EXPECT_EQ(DrawPoolThreads(), expected - 1);
    EXPECT_EQ(DrawPool().Workers(), expected - 1);
    SetDrawThreadsFrom(1 << 16);
    EXPECT_EQ(DrawBandCount(int64_t(4096) * 4096, 4096, true), expected * 3);
}

// The pool of the program's own size gives the bytes of one thread: a large blended stretch
// drawn on the calling thread alone, on the usable processors and on three threads.
TEST_F(DrawThreadsTest, ThePoolGivesTheBytesOfOneThread)
{
    std::mt19937 random(5);
    TBitmap32 src(700, 500);
    for (int i = 0; i < src.Width() * src.Height(); ++i)
        src.Bits()[i] = random();
    src.SetDrawMode(TDrawMode::dmBlend);
    src.SetCombineMode(TCombineMode::cmMerge);
    src.SetStretchFilter(TStretchFilter::sfLinear);
    std::vector<std::unique_ptr<TBitmap32>> results;
    for (const int threads : {1, 0, 3}) {
        SetDrawThreads(threads);
        TBitmap32& dst = *results.emplace_back(std::make_unique<TBitmap32>(1500, 1100));
        dst.Clear(0x80405060u);
        StretchDraw(src, dst, dst.BoundsRect());
    }
    for (size_t i = 1; i < results.size(); ++i)
        EXPECT_TRUE(std::equal(results[0]->Bits(), results[0]->Bits() + 1500 * 1100, results[i]->Bits())) << i;
}

TEST_F(DrawThreadsTest, BandCountsKeepEveryThreadBusyButNoBandThin)
{
    SetDrawThreadsFrom(1 << 16);
    struct TCase {
        int Threads;
        int64_t Pixels;
        int Rows;
        bool AnyThread;
        int Bands;
    };
    const TCase cases[] = {
        {8, 4096 * 4096, 4096, true, 24},  // three bands a thread
        {5, 2048 * 2048, 2048, true, 15},
        {8, 1024 * 200, 200, true, 6},     // no band under 32 rows
        {8, 1024 * 40, 40, true, 1},       // too small to gain
        {8, 4096 * 31, 31, true, 1},
        {1, 4096 * 4096, 4096, true, 1},   // one thread set
        {8, 4096 * 4096, 4096, false, 1},  // a pixel-combine callback
        {64, 8192 * 8192, 8192, true, 96}, // at most 96
    };
    for (const TCase& c : cases) {
        SetDrawThreads(c.Threads);
        EXPECT_EQ(DrawBandCount(c.Pixels, c.Rows, c.AnyThread), c.Bands) << c.Threads << " threads, " << c.Rows << " rows";
    }
}

TEST_F(DrawThreadsTest, BandsCoverEveryRowOnceInOrderBandZeroOnTheCallingThread)
{
    for (const int threads : {1, 3, 8}) {
        SetDrawThreads(threads);
        for (const int bands : {1, 2, 7, 24}) {
            std::vector<std::atomic<int>> rows(1000);
            std::vector<std::pair<int, int>> bounds(static_cast<size_t>(bands));
            std::thread::id first;
            ForEachDrawBand(17, 1017, bands, [&](int index, int a, int b) {
                if (index == 0)
                    first = std::this_thread::get_id();
                bounds[size_t(index)] = {a, b};
                for (int y = a; y < b; ++y)
                    ++rows[size_t(y - 17)];
            });
            EXPECT_EQ(first, std::this_thread::get_id()) << bands << " bands";
            for (int b = 0; b < bands; ++b)
                EXPECT_EQ(bounds[size_t(b)], std::make_pair(17 + 1000 * b / bands, 17 + 1000 * (b + 1) / bands))
                    << "band " << b << " of " << bands;
            for (const std::atomic<int>& r : rows)
                ASSERT_EQ(r.load(), 1) << threads << " threads, " << bands << " bands";
        }
    }
}

TEST_F(DrawThreadsTest, ABandThatRunsBandsRunsThemOnItsOwnThread)
{
    SetDrawThreads(4);
    std::vector<std::thread::id> outer(8);
    std::vector<std::vector<std::thread::id>> inner(8, std::vector<std::thread::id>(5));
    ForEachDrawBand(0, 800, 8, [&](int index, int, int) {
        outer[size_t(index)] = std::this_thread::get_id();
        ForEachDrawBand(0, 500, 5, [&](int i, int, int) { inner[size_t(index)][size_t(i)] = std::this_thread::get_id(); });
    });
    for (size_t b = 0; b < outer.size(); ++b)
        for (const std::thread::id id : inner[b])
            EXPECT_EQ(id, outer[b]) << "band " << b;
}

TEST(DrawPool, BandsRunAtOnceOnThePoolsThreadsAndTheCallingThread)
{
    TDrawPool pool(3);
    ASSERT_EQ(pool.Workers(), 3);
    // No band can finish before all four run at once: on the calling thread and three others.
    TBandThreads ran(4);
    std::latch together(4);
    pool.Run(4, 3, [&](int band) {
        ran.Ran(band);
        together.arrive_and_wait();
    });
    EXPECT_EQ(ran.Distinct().size(), 4u);
    EXPECT_EQ(ran.Ids[0], std::this_thread::get_id());
}

TEST(DrawPool, NoMoreHelpersThanAskedFor)
{
    TDrawPool pool(4);
    for (const int helpers : {0, 1, 2}) {
        TBandThreads ran(40);
        pool.Run(40, helpers, [&](int band) { ran.Ran(band); });
        EXPECT_LE(ran.Distinct().size(), size_t(helpers + 1)) << helpers;
        for (const std::atomic<int>& r : ran.Runs)
            EXPECT_EQ(r.load(), 1);
    }
}

TEST(DrawPool, TwoDrawingsAtOnceAndADrawingInsideABandEachFinish)
{
    TDrawPool pool(2);
    // Band 0 of each drawing runs on its own calling thread; each waits for the other's, so
    // neither drawing may hold the other up.
    std::latch bothUnderWay(2);
    std::vector<std::atomic<int>> runs(2 * 30 + 30 * 8);
    auto drawing = [&](int which) {
        pool.Run(30, 2, [&](int band) {
            if (band == 0)
                bothUnderWay.arrive_and_wait();
            ++runs[size_t(which * 30 + band)];
            if (which == 0)
                pool.Run(8, 2, [&](int inner) { ++runs[size_t(60 + band * 8 + inner)]; });
        });
    };
    std::thread other(drawing, 1);
    drawing(0);
    other.join();
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].load(), 1) << i;
}

TEST(DrawPool, EveryBandRunsAndTheLowestFailedBandsErrorComesBack)
{
    TDrawPool pool(3);
    std::vector<std::atomic<int>> runs(20);
    try {
        pool.Run(20, 3, [&](int band) {
            ++runs[size_t(band)];
            if (band == 5 || band == 11)
                throw std::runtime_error("band " + std::to_string(band));
        });
        ADD_FAILURE() << "no error came back";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "band 5");
    }
    for (const std::atomic<int>& r : runs)
        EXPECT_EQ(r.load(), 1);
}

TEST(DrawPool, StoppingWithBandsQueuedLeavesThemToTheCallingThread)
{
    TDrawPool pool(1);
    TBandThreads ran(8);
    std::latch workerInBand(1), stopAsked(1), callerMayGoOn(1);
    std::thread caller([&] {
        pool.Run(8, 1, [&](int band) {
            ran.Ran(band);
            // Band 0 is the calling thread's, so band 1 falls to the pool's thread.
            if (band == 0) {
                callerMayGoOn.wait();
            } else if (band == 1) {
                workerInBand.count_down();
                stopAsked.wait();
            }
        });
    });
    // The pool's thread holds band 1 while the calling thread holds band 0.
    workerInBand.wait();
    pool.RequestStop();
    stopAsked.count_down();
    callerMayGoOn.count_down();
    caller.join();
    pool.Stop();
    for (const std::atomic<int>& r : ran.Runs)
        EXPECT_EQ(r.load(), 1);
    EXPECT_NE(ran.Ids[1], ran.Ids[0]);
    for (int band = 2; band < 8; ++band)
        EXPECT_EQ(ran.Ids[size_t(band)], ran.Ids[0]) << "band " << band << " ran on the stopped pool's thread";
    // Stopped for good: whatever comes later runs on its calling thread.
    TBandThreads after(6);
    pool.Run(6, 1, [&](int band) { after.Ran(band); });
    EXPECT_EQ(after.Distinct(), std::set<std::thread::id>{std::this_thread::get_id()});
}
