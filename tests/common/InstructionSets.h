#pragma once
// The instruction sets the vector loops are compiled for, as test parameters: a test of one set
// runs where the processor has it and is skipped, saying so, where it has not. What the
// processor has is read from /proc/cpuinfo, apart from the program's own check. And the sets of
// loops the tests hold to the plain forms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <span>
#include <sstream>
#include <string>
#include <vector>

struct TInstructionSet {
    const char* Name;                // as the loops' sets are named
    std::vector<std::string> Flags;  // what the processor must list for it
};

inline void PrintTo(const TInstructionSet& set, std::ostream* out) { *out << set.Name; }

/** The sets every family of loops has, baseline first. */
inline std::vector<TInstructionSet> VectorInstructionSets()
{
    return {{"x86-64", {}}, {"avx2", {"avx2"}}, {"avx512", {"avx512f", "avx512bw", "avx512vl", "avx512dq"}}};
}

/** The table lookup's byte permutes, beside the others. */
inline TInstructionSet Avx512VbmiInstructionSet()
{
    return {"avx512vbmi", {"avx512f", "avx512bw", "avx512vl", "avx512dq", "avx512vbmi"}};
}

/** The flags of the first processor in /proc/cpuinfo. */
inline const std::vector<std::string>& ProcessorFlags()
{
    static const std::vector<std::string> flags = [] {
        std::ifstream info("/proc/cpuinfo");
        std::string line;
        while (std::getline(info, line))
            if (line.rfind("flags", 0) == 0) {
                std::istringstream words(line.substr(line.find(':') + 1));
                return std::vector<std::string>(std::istream_iterator<std::string>(words), {});
            }
        return std::vector<std::string>();
    }();
    return flags;
}

/** The flags of the set the processor does not list, blank-separated; empty when it has them all. */
inline std::string MissingFlags(const TInstructionSet& set)
{
    std::string missing;
    for (const std::string& flag : set.Flags)
        if (std::find(ProcessorFlags().begin(), ProcessorFlags().end(), flag) == ProcessorFlags().end())
            missing += (missing.empty() ? "" : " ") + flag;
    return missing;
}

/** The sets of a family named after the instruction set ("avx2", and "avx2 ..." for the same
 *  loops built another way). */
template <class TSets>
auto SetsNamedAfter(const TSets& sets, const TInstructionSet& is)
{
    std::vector<typename TSets::value_type> out;
    const size_t n = std::strlen(is.Name);
    for (const auto& set : sets)
        if (std::strncmp(set.Name, is.Name, n) == 0 && (set.Name[n] == '\0' || set.Name[n] == ' '))
            out.push_back(set);
    return out;
}

/** In a test of one instruction set: skips it, naming what the processor lacks, unless the
 *  processor has the set; where it has it, fails unless the family runs it. Leaves the family's
 *  sets of that instruction set in `found`. */
#define VELMORAN_RUN_ON_INSTRUCTION_SET(found, sets, is)                                                            \
    const auto found = SetsNamedAfter(sets, is);                                                                   \
    if (const std::string missing = MissingFlags(is); !missing.empty())                                            \
        GTEST_SKIP() << "this processor lacks " << missing << ": the " << is.Name << " loops did not run here";    \
    ASSERT_FALSE(found.empty()) << "the processor has " << is.Name << " but no " << is.Name << " loops run on it"

#if defined(__SANITIZE_ADDRESS__)
#define VELMORAN_TESTS_WITH_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORAN_TESTS_WITH_ADDRESS_SANITIZER 1
#endif
#endif

/** The build checks its code with AddressSanitizer (test.sh's), whose checks keep GCC from
 *  vectorising the library's loops: the vector code that ships then runs only in the sets
 *  built "unsanitized" beside them. */
#ifdef VELMORAN_TESTS_WITH_ADDRESS_SANITIZER
constexpr bool AddressSanitizerBuild = true;
#else
constexpr bool AddressSanitizerBuild = false;
#endif

/** Fails unless, for each of the instruction sets the processor has, the family runs the loops
 *  as the release build compiles them: the library's own set of that name, or in a build with
 *  AddressSanitizer the set "<name> unsanitized". Without this, a sanitizer build that lost
 *  those sets would hold no vector code to the plain loops and every test would still pass. */
template <class TSets>
void ExpectTheShippedLoopsRunForEachInstructionSet(const TSets& sets, const std::vector<TInstructionSet>& iss,
                                                   const char* family)
{
    int checked = 0;
    for (const TInstructionSet& is : iss) {
        if (!MissingFlags(is).empty())
            continue;
        ++checked;
        const std::string wanted = std::string(is.Name) + (AddressSanitizerBuild ? " unsanitized" : "");
        const bool found = std::any_of(sets.begin(), sets.end(), [&](const auto& set) { return set.Name == wanted; });
        EXPECT_TRUE(found) << family << ": the processor has " << is.Name << " but no set \"" << wanted << "\" runs";
    }
    EXPECT_GT(checked, 0) << "the processor has none of the instruction sets";
}

/** A test name's suffix for the set: its name without the characters gtest does not take. */
inline std::string InstructionSetName(const testing::TestParamInfo<TInstructionSet>& info)
{
    std::string name = info.param.Name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

/** The sets of a family the library runs, then those of the same loops built another way
 *  (`others`, from index `first` on), each named "<its name> <how>". */
template <class T>
std::vector<T> WithSetsBuilt(std::span<const T> library, std::span<const T> others, size_t first, const char* how)
{
    static std::list<std::string> names; // the sets' names point here
    std::vector<T> sets(library.begin(), library.end());
    for (size_t i = first; i < others.size(); ++i) {
        T set = others[i];
        names.push_back(std::string(set.Name) + " " + how);
        set.Name = names.back().c_str();
        sets.push_back(set);
    }
    return sets;
}
