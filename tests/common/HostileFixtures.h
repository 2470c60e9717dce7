#pragma once
// The hostile and damaged inputs of tests/fixtures/hostile/<reader>/ (see Fixtures.h), with
// the peak memory a reader took for one.

#include "common/Fixtures.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <fstream>
#include <functional>
#include <string>

namespace HostileFixtures {

inline QString Folder(const char* reader)
{
    return QStringLiteral(VELMORAN_FIXTURES_DIR "/hostile/") + QLatin1String(reader);
}

/** The names of the files of a reader's folder, sorted. */
inline QStringList Names(const char* reader) { return QDir(Folder(reader)).entryList(QDir::Files, QDir::Name); }

inline QByteArray Bytes(const char* reader, const QString& name) { return HostileFixture(QLatin1String(reader), name); }

/** The peak resident memory of this process in bytes (VmHWM). */
inline int64_t PeakResident()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    return 0;
}

/** How far the peak resident memory rose while work ran (the peak is reset first). */
inline int64_t PeakGrowth(const std::function<void()>& work)
{
    std::ofstream("/proc/self/clear_refs") << "5";
    const int64_t before = PeakResident();
    work();
    return PeakResident() - before;
}

} // namespace HostileFixtures
