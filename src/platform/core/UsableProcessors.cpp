/*
 * Works out how many threads the process can keep busy: the count of processors in its affinity
 * mask, capped by the tightest cgroup CPU quota on its group or on any group above it.
 * UsableProcessors reads /proc/self/cgroup and /proc/self/mountinfo. CgroupCpuFolders turns the
 * group paths into folders under the cgroup v1 cpu and v2 mounts, and CgroupQuotaProcessors reads
 * each folder's quota files and keeps the smallest. UsableProcessorsFrom then combines that with
 * AffinityProcessors. Anything unreadable or malformed just drops that limit, and the answer is
 * never below 1.
 */
#include "platform/core/UsableProcessors.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// Period used when cpu.max holds a quota alone: "50000" then means half a processor.
constexpr int64_t UsualPeriodMicroseconds = 100000;

std::string_view Trimmed(std::string_view text)
{
    // Only blanks, tabs and line ends count, and they are removed from both ends.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

/** A whole decimal number and nothing else. */
std::optional<int64_t> Number(std::string_view text)
{
    text = Trimmed(text);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes a leading minus but no plus, and text left after the digits fails the end
    // check: " -1\n" gives -1, "12a" gives nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> Quota(int64_t quota, int64_t period)
{
    // Non-positive values, such as the -1 that v1 writes for no limit, mean no quota.
    if (quota <= 0 || period <= 0)
        return std::nullopt;
    return double(quota) / double(period);
}

std::vector<std::string_view> Words(std::string_view line, char separator)
{
    // Empty words are kept: "a,,b" gives "a", "", "b", and an empty line gives one empty word.
    std::vector<std::string_view> words;
    size_t start = 0;
    for (;;) {
        const size_t at = line.find(separator, start);
        if (at == std::string_view::npos) {
            words.push_back(line.substr(start));
            return words;
        }
        words.push_back(line.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    // Blank lines are dropped; the others are kept untrimmed.
    for (std::string_view line : Words(text, '\n'))
        if (!Trimmed(line).empty())
            lines.push_back(line);
    return lines;
}

/** mountinfo writes a blank, tab, line feed and backslash in a path as \ and three octal digits. */
std::string Unescaped(std::string_view path)
{
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        // A backslash without three octal digits behind it is copied as it stands; "a\040b"
        // becomes "a b".
        if (path[i] == '\\' && i + 3 < path.size()) {
            const std::string_view digits = path.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += char((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += path[i];
    }
    return out;
}

bool HasWord(std::string_view list, std::string_view word)
{
    // Whole items only, so "cpuacct" does not match "cpu".
    for (std::string_view w : Words(list, ','))
        if (w == word)
            return true;
    return false;
}

/** The folder of cgroup path inside a mount of the hierarchy whose root is mountRoot at
 *  mountPoint, and each folder above it up to the mount point. */
void AddFolders(std::vector<TCgroupCpuFolder>& folders, const std::string& mountRoot, const std::string& mountPoint,
                std::string_view cgroupPath, bool v2)
{
    std::string relative;
    const std::string_view path = cgroupPath;
    // Root "/" and group "/a/b" give "/a/b"; root "/x" and group "/x/y" give "/y".
    if (mountRoot == "/")
        relative = std::string(path == "/" ? std::string_view() : path);
    else if (path == mountRoot)
        relative.clear();
    else if (path.size() > mountRoot.size() && path.substr(0, mountRoot.size()) == mountRoot && path[mountRoot.size()] == '/')
        relative = std::string(path.substr(mountRoot.size()));
    // Otherwise the process's group lies outside what is mounted: the mount's own root is the
    // innermost group it can see.
    std::string folder = mountPoint == "/" ? relative : mountPoint + relative;
    // Empty only when the mount point is "/" and the group is its root.
    if (folder.empty())
        folder.push_back('/');
    // Mount point "/m" and folder "/m/a/b" add "/m/a/b", "/m/a" and "/m", then stop.
    for (;;) {
        folders.push_back({folder, v2});
        if (folder.size() <= mountPoint.size())
            return;
        folder.resize(std::max<size_t>(folder.rfind('/'), 1)); // "/a" goes up to "/"
        // Stops rather than climbing above the mount point.
        if (folder.size() < mountPoint.size())
            return;
    }
}

std::optional<std::string> ReadSmallFile(const std::string& path)
{
    std::ifstream in(path);
    // A file that cannot be opened or read gives nothing, so its limit is left out.
    if (!in)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return text;
}

} // namespace

int UsableProcessorsFrom(int affinityProcessors, std::optional<double> quotaProcessors)
{
    // A non-positive affinity count means the count is unknown.
    int processors = affinityProcessors > 0 ? affinityProcessors : 0;
    // The ceiling below allows 1e-9 of float noise: a quota of 1.5 gives 2, and 2.0000000001 gives
    // 2 rather than 3.
    if (quotaProcessors && *quotaProcessors > 0) {
        // Never more threads than the quota keeps busy, nor a count past int.
        const double quota = std::min(std::ceil(*quotaProcessors - 1e-9), 1e6);
        // Without an affinity count, the quota alone decides.
        processors = processors > 0 ? std::min(processors, int(quota)) : int(quota);
    }
    // At least 1, even when neither count is known.
    return std::max(processors, 1);
}

int AffinityProcessors()
{
    // Sets larger than glibc's 1024 processors are asked for in a buffer of their size.
    for (int size = CPU_SETSIZE; size <= (1 << 16); size *= 4) {
        const auto free = [](cpu_set_t* set) { CPU_FREE(set); };
        // CPU_FREE releases each try's set on every return.
        const std::unique_ptr<cpu_set_t, decltype(free)> set(CPU_ALLOC(size), free);
        if (!set)
            return 0;
        const size_t bytes = CPU_ALLOC_SIZE(size);
        CPU_ZERO_S(bytes, set.get());
        if (sched_getaffinity(0, bytes, set.get()) == 0)
            return CPU_COUNT_S(bytes, set.get());
        // EINVAL means the set was too small, so the loop tries 4096, 16384 and 65536 processors
        // in turn; any other error gives 0.
        if (errno != EINVAL)
            return 0;
    }
    return 0;
}

std::optional<double> QuotaFromCpuMax(std::string_view cpuMax)
{
    std::vector<std::string_view> words;
    for (std::string_view w : Words(Trimmed(cpuMax), ' '))
        if (!w.empty())
            words.push_back(w);
    // "max" means no limit; more than two words is not a cpu.max line.
    if (words.empty() || words.size() > 2 || words[0] == "max")
        return std::nullopt;
    const std::optional<int64_t> quota = Number(words[0]);
    const std::optional<int64_t> period = words.size() == 2 ? Number(words[1]) : UsualPeriodMicroseconds;
    if (!quota || !period)
        return std::nullopt;
    return Quota(*quota, *period);
}

std::optional<double> QuotaFromCfs(std::string_view quotaMicroseconds, std::string_view periodMicroseconds)
{
    const std::optional<int64_t> quota = Number(quotaMicroseconds);
    const std::optional<int64_t> period = Number(periodMicroseconds);
    if (!quota || !period)
        return std::nullopt;
    return Quota(*quota, *period);
}

std::vector<TCgroupCpuFolder> CgroupCpuFolders(std::string_view procSelfCgroup, std::string_view mountInfo)
{
    // The process's group in the unified hierarchy ("0::/path") and in the one that holds
    // v1's cpu controller ("4:cpu,cpuacct:/path").
    std::optional<std::string_view> v2Path, v1Path;
    // Lines without two colons are skipped.
    for (std::string_view line : Lines(procSelfCgroup)) {
        const size_t first = line.find(':');
        const size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos)
            continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string_view path = Trimmed(line.substr(second + 1));
        // Hierarchy 0 with no controllers is the unified one; if several lines name cpu, the last
        // one wins.
        if (line.substr(0, first) == "0" && controllers.empty())
            v2Path = path;
        else if (HasWord(controllers, "cpu"))
            v1Path = path;
    }
    std::vector<TCgroupCpuFolder> folders;
    for (std::string_view line : Lines(mountInfo)) {
        // id parent major:minor root mount-point options [optional fields] - type source super-options
        std::vector<std::string_view> fields;
        for (std::string_view w : Words(Trimmed(line), ' '))
            if (!w.empty())
                fields.push_back(w);
        // The optional fields vary in number, so the lone "-" locates type, source and
        // super-options; a line without a type and a source is skipped.
        const auto dash = std::find(fields.begin(), fields.end(), std::string_view("-"));
        if (fields.size() < 5 || dash == fields.end() || std::distance(dash, fields.end()) < 3)
            continue;
        const std::string_view type = *(dash + 1);
        // Super-options may be missing, giving an empty list that matches no controller.
        const std::string_view superOptions = std::distance(dash, fields.end()) >= 4 ? *(dash + 3) : std::string_view();
        const std::string root = Unescaped(fields[3]);
        const std::string mountPoint = Unescaped(fields[4]);
        // A v1 mount counts only when "cpu" is among its super-options.
        if (type == "cgroup2" && v2Path)
            AddFolders(folders, root, mountPoint, *v2Path, true);
        else if (type == "cgroup" && v1Path && HasWord(superOptions, "cpu"))
            AddFolders(folders, root, mountPoint, *v1Path, false);
    }
    return folders;
}

std::optional<double> CgroupQuotaProcessors(const std::vector<TCgroupCpuFolder>& folders)
{
    // The smallest quota over the group and every group above it wins, since each one caps
    // everything beneath it.
    std::optional<double> least;
    for (const TCgroupCpuFolder& folder : folders) {
        std::optional<double> quota;
        if (folder.V2) {
            if (const std::optional<std::string> max = ReadSmallFile(folder.Path + "/cpu.max"))
                quota = QuotaFromCpuMax(*max);
        } else {
            const std::optional<std::string> q = ReadSmallFile(folder.Path + "/cpu.cfs_quota_us");
            const std::optional<std::string> p = ReadSmallFile(folder.Path + "/cpu.cfs_period_us");
            // v1 needs both files; a missing one drops the folder.
            if (q && p)
                quota = QuotaFromCfs(*q, *p);
        }
        if (quota && (!least || *quota < *least))
            least = quota;
    }
    return least;
}

int UsableProcessors()
{
    // If either file cannot be read, only the affinity count limits the answer.
    const std::optional<std::string> cgroup = ReadSmallFile("/proc/self/cgroup");
    const std::optional<std::string> mounts = ReadSmallFile("/proc/self/mountinfo");
    std::optional<double> quota;
    if (cgroup && mounts)
        quota = CgroupQuotaProcessors(CgroupCpuFolders(*cgroup, *mounts));
    return UsableProcessorsFrom(AffinityProcessors(), quota);
}
