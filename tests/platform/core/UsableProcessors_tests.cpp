// The count of processors the drawing threads are sized by: the affinity, a control group's
// CPU quota in either hierarchy, and the folders that quota is read from.
#include "platform/core/UsableProcessors.h"


#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <pthread.h>
#include <sched.h>

namespace {

// Writes text into a new or truncated file. A failed ASSERT_TRUE returns only from this void
// helper, not from the calling test.
void WriteText(const QString& path, const char* text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(UsableProcessors, CpuMaxTextsGiveTheQuotaInProcessors)
{
    // QuotaFromCpuMax divides the quota by the period, both in microseconds, so "150000 100000"
    // gives 1.5. A lone quota is taken over 100000, so "250000" gives 2.5. "max", an empty text, a
    // quota of zero or below, a zero period, a fraction, a third word or any non-number answer no
    // quota.
    const struct {
        const char* Text;
        std::optional<double> Quota;
    } cases[] = {
        {"max 100000\n", std::nullopt},       // no limit
        {"max\n", std::nullopt},
        {"150000 100000\n", 1.5},
        {"200000 100000", 2.0},
        {"50000 100000\n", 0.5},
        {"400000 200000\n", 2.0},             // another period
        {"  300000   100000  \n", 3.0},       // blanks around
        {"250000\n", 2.5},                    // the quota alone: the usual period
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"abc 100000\n", std::nullopt},
        {"150000 xyz\n", std::nullopt},
        {"150000 100000 7\n", std::nullopt},  // a third word
        {"0 100000\n", std::nullopt},
        {"-1 100000\n", std::nullopt},
        {"150000 0\n", std::nullopt},
        {"1.5 1\n", std::nullopt},            // whole microseconds only
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotaFromCpuMax(c.Text), c.Quota) << '"' << c.Text << '"';
}

TEST(UsableProcessors, CfsQuotaAndPeriodGiveTheQuotaInProcessors)
{
    // QuotaFromCfs divides the quota file's number by the period file's, so 250000 over 100000
    // gives 2.5. A quota of -1, an empty text, a zero period or a non-number gives no quota.
    const struct {
        const char* Quota;
        const char* Period;
        std::optional<double> Processors;
    } cases[] = {
        {"-1\n", "100000\n", std::nullopt},
        {"100000\n", "100000\n", 1.0},
        {"250000\n", "100000\n", 2.5},
        {"50000", "100000", 0.5},
        {"", "100000\n", std::nullopt},
        {"100000\n", "", std::nullopt},
        {"100000\n", "0\n", std::nullopt},
        {"x\n", "100000\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotaFromCfs(c.Quota, c.Period), c.Processors) << c.Quota << " / " << c.Period;
}

TEST(UsableProcessors, TheAffinityCutToTheQuotaRoundedUp)
{
    // The quota is rounded up and the smaller of it and the affinity wins, never below 1: 1.5
    // against 8 gives 2 and 0.01 gives 1. An affinity of 0 counts as unknown, so the quota alone
    // decides, and with neither the answer is 1. A quota of 1e12 stays at the affinity.
    const struct {
        int Affinity;
        std::optional<double> Quota;
        int Processors;
    } cases[] = {
        {8, std::nullopt, 8},
        {8, 2.0, 2},
        {8, 1.5, 2},
        {8, 0.5, 1},
        {8, 0.01, 1},
        {2, 6.0, 2},      // the affinity is the smaller
        {4, 4.0, 4},
        {0, std::nullopt, 1},  // unknown affinity, no quota
        {0, 3.0, 3},
        {1, std::nullopt, 1},
        {16, 1e12, 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsableProcessorsFrom(c.Affinity, c.Quota), c.Processors) << c.Affinity;
}

TEST(UsableProcessors, QuotaFoldersOfBothHierarchiesFromTheProcessGroupUpToTheMountsRoot)
{
    // A mixed host in the formats of the proc cgroup and mountinfo files. It has a v1 group under
    // cpu,cpuacct and a v2 group on the 0:: line, and mount points for cpu,cpuacct, cpuset and the
    // unified v2 tree.
    const char* cgroup =
        "12:cpuset:/\n"
        "4:cpu,cpuacct:/user.slice/app\n"
        "1:name=systemd:/user.slice/app\n"
        "0::/user.slice/app.scope\n";
    const char* mounts =
        "22 1 0:21 / /sys/fs/cgroup rw - tmpfs tmpfs rw,mode=755\n"
        "31 22 0:28 / /sys/fs/cgroup/cpu,cpuacct rw,nosuid shared:9 - cgroup cgroup rw,cpu,cpuacct\n"
        "32 22 0:29 / /sys/fs/cgroup/cpuset rw - cgroup cgroup rw,cpuset\n"
        "41 22 0:38 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n"
        "50 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n";
    const std::vector<TCgroupCpuFolder> folders = CgroupCpuFolders(cgroup, mounts);
    // For each hierarchy the folders climb from the process's group up to the mount point, v1
    // first. The cpuset and named lines add no folders, and the tmpfs and ext4 mounts are not
    // taken as control-group mounts.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"/sys/fs/cgroup/cpu,cpuacct/user.slice/app", false},
        {"/sys/fs/cgroup/cpu,cpuacct/user.slice", false},
        {"/sys/fs/cgroup/cpu,cpuacct", false},
        {"/sys/fs/cgroup/unified/user.slice/app.scope", true},
        {"/sys/fs/cgroup/unified/user.slice", true},
        {"/sys/fs/cgroup/unified", true},
    };
    ASSERT_EQ(folders.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(folders[i].Path, expected[i].first) << i;
        EXPECT_EQ(folders[i].V2, expected[i].second) << i;
    }
}

TEST(UsableProcessors, AContainersGroupIsTheRootOfWhatItSees)
{
    // The mount's root, the fourth mountinfo field, is cut from the group path before it is joined
    // to the mount point. A group outside that root maps to the mount point alone, and so does one
    // that only shares its text as a prefix.
    const struct {
        const char* Cgroup;
        const char* Mounts;
        std::vector<std::string> Folders;
    } cases[] = {
        // A cgroup namespace: the process sees its group as "/".
        {"0::/\n", "30 20 0:26 / /sys/fs/cgroup ro,nosuid - cgroup2 cgroup2 rw\n", {"/sys/fs/cgroup"}},
        // The host's group bind-mounted as the container's root.
        {"0::/docker/abc\n", "30 20 0:26 /docker/abc /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n", {"/sys/fs/cgroup"}},
        {"0::/docker/abc/inner\n", "30 20 0:26 /docker/abc /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n",
         {"/sys/fs/cgroup/inner", "/sys/fs/cgroup"}},
        // A group outside the mounted part, and a prefix that is no folder of it.
        {"0::/elsewhere\n", "30 20 0:26 /docker/abc /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n", {"/sys/fs/cgroup"}},
        {"0::/docker/abcd\n", "30 20 0:26 /docker/abc /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n", {"/sys/fs/cgroup"}},
        // A blank in the mount point, written as \040.
        {"0::/a\n", "30 20 0:26 / /mnt/cg\\040two rw - cgroup2 cgroup2 rw\n", {"/mnt/cg two/a", "/mnt/cg two"}},
        // v1 without the cpu controller mounted, and no control groups at all.
        {"3:cpuset:/a\n", "32 22 0:29 / /sys/fs/cgroup/cpuset rw - cgroup cgroup rw,cpuset\n", {}},
        {"", "", {}},
        // Lines that are not mountinfo's.
        {"0::/a\n", "garbage\n30 20 0:26 / /x\n", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> paths;
        for (const TCgroupCpuFolder& folder : CgroupCpuFolders(c.Cgroup, c.Mounts))
            paths.push_back(folder.Path);
        EXPECT_EQ(paths, c.Folders) << c.Cgroup << c.Mounts;
    }
}

TEST(UsableProcessors, TheSmallestQuotaOfTheFoldersIsTheLimit)
{
    // CgroupQuotaProcessors reads each folder's quota with the parser of its hierarchy and answers
    // the smallest. The inner "max" sets no limit, so the outer 3 stands until the v1 folder's 2.5
    // is smaller. Folders without quota files yield nothing, and no quota at all answers nullopt.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString inner = dir.filePath(QStringLiteral("inner")), outer = dir.filePath(QStringLiteral("outer"));
    const QString v1 = dir.filePath(QStringLiteral("v1")), none = dir.filePath(QStringLiteral("none"));
    for (const QString& d : {inner, outer, v1, none})
        ASSERT_TRUE(QDir().mkpath(d));
    WriteText(inner + QStringLiteral("/cpu.max"), "max 100000\n");
    WriteText(outer + QStringLiteral("/cpu.max"), "300000 100000\n");
    WriteText(v1 + QStringLiteral("/cpu.cfs_quota_us"), "250000\n");
    WriteText(v1 + QStringLiteral("/cpu.cfs_period_us"), "100000\n");
    const auto folder = [](const QString& path, bool v2) { return TCgroupCpuFolder{path.toStdString(), v2}; };
    EXPECT_EQ(CgroupQuotaProcessors({folder(inner, true), folder(outer, true)}), 3.0);
    EXPECT_EQ(CgroupQuotaProcessors({folder(inner, true), folder(outer, true), folder(v1, false)}), 2.5);
    EXPECT_EQ(CgroupQuotaProcessors({folder(inner, true), folder(none, true), folder(none, false)}), std::nullopt);
    EXPECT_EQ(CgroupQuotaProcessors({}), std::nullopt);
}

// The affinity is the calling thread's: a thread bound to one processor counts one, whatever
// the machine has.
TEST(UsableProcessors, TheAffinityOfTheCallingThreadCounts)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const int allowed = CPU_COUNT(&all);
    EXPECT_EQ(AffinityProcessors(), allowed);
    // A control-group quota can only lower the count below the affinity, and the count never drops
    // under 1.
    EXPECT_LE(UsableProcessors(), allowed);
    EXPECT_GE(UsableProcessors(), 1);
    // Finds the lowest-numbered processor the thread may run on.
    int first = 0;
    while (!CPU_ISSET(first, &all))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int affinityOne = AffinityProcessors();
    const int usableOne = UsableProcessors();
    // The full mask is put back before any expectation, so a failed check cannot leave the rest of
    // the run pinned to one processor.
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(affinityOne, 1);
    EXPECT_EQ(usableOne, 1);
}
