#pragma once
// How many processors the program may keep busy: the processors its affinity allows, cut to
// the CPU quota of its control group where one is set (a container's or a service's limit).
// The drawing threads and the compiler tool's packing threads are as many: a thread more than
// the program may run at once only waits for its turn and holds up the work it has taken.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/** The processors the program may use now: UsableProcessorsFrom(the affinity's count, this
 *  process's control group quota). Reads the system each call. */
int UsableProcessors();

/** The affinity's count cut to the quota, rounded up (1.5 processors' worth keeps two busy
 *  part of the time), at least 1. An affinity count of 0 or less (unknown) counts as the
 *  quota alone, or 1 without one. */
int UsableProcessorsFrom(int affinityProcessors, std::optional<double> quotaProcessors);

/** The processors of the calling thread's affinity (sched_getaffinity), 0 when unknown. */
int AffinityProcessors();

/** A cgroup v2 "cpu.max" text ("150000 100000", "max 100000"): the quota in processors, none
 *  for "max" or a text that is not two positive numbers (a quota alone means the usual period
 *  of 100000 microseconds). */
std::optional<double> QuotaFromCpuMax(std::string_view cpuMax);
/** The cgroup v1 texts of "cpu.cfs_quota_us" and "cpu.cfs_period_us": the quota in
 *  processors, none for a quota of -1 or texts that are not numbers. */
std::optional<double> QuotaFromCfs(std::string_view quotaMicroseconds, std::string_view periodMicroseconds);

/** One folder whose CPU quota limits the process. */
struct TCgroupCpuFolder {
    std::string Path;
    bool V2 = false; // cpu.max; else cpu.cfs_quota_us and cpu.cfs_period_us
};

/** The folders whose quota applies to the process, from the texts of /proc/self/cgroup and
 *  /proc/self/mountinfo: its own control group and every one above it up to the mount's
 *  root (each of them limits it), innermost first; for v2 and for v1's "cpu" controller,
 *  whichever are mounted. */
std::vector<TCgroupCpuFolder> CgroupCpuFolders(std::string_view procSelfCgroup, std::string_view mountInfo);

/** The smallest quota of the folders (reading their files), none when none sets one. */
std::optional<double> CgroupQuotaProcessors(const std::vector<TCgroupCpuFolder>& folders);
