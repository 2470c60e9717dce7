#include "platform/core/Streams.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
// Releasing costs a system call: it waits until this much has been read since the last time.
constexpr int64_t kReleaseStep = int64_t(1) << 20;
// A source is asked for at least this much at a time for the window; a read of at least
// kStraightRead bytes beyond the window goes straight into the reader's buffer.
constexpr int64_t kPullStep = int64_t(4) << 10;
constexpr int64_t kStraightRead = int64_t(4) << 10;
// A sink is handed the written bytes in steps of this much; a write of at least as much goes to
// it straight.
constexpr int64_t kSinkStep = int64_t(1) << 20;
}

int64_t TBytesSource::Pull(void* out, int64_t count)
{
    const int64_t n = std::max<int64_t>(0, std::min<int64_t>(count, FBytes.size() - FPosition));
    std::memcpy(out, FBytes.constData() + FPosition, size_t(n));
    FPosition += n;
    return n;
}

void TMemoryStream::Flush()
{
    if (!FSink || FData.isEmpty())
        return;
    FSink->Take(FData.constData(), FData.size());
    FBase += FData.size();
    FData.resize(0);
}

int64_t TMemoryStream::Fill(int64_t count)
{
    count = std::max<int64_t>(0, std::min(count, Remaining()));
    const int64_t offset = FPosition - FBase;
    if (offset < 0)
        throw EStreamError(SysTexts::StreamRead);
    while (FData.size() - offset < count && !FSourceEnded) {
        // A position beyond the window (a skip) pulls the bytes before it too. The window grows
        // at most by doubling: a length the bytes do not back claims no more than they are.
        const int64_t want = std::clamp<int64_t>(count - (FData.size() - offset), kPullStep,
                                                 std::max<int64_t>(kPullStep, FData.size()));
        const qsizetype had = FData.size();
        FData.resize(had + qsizetype(want));
        const int64_t got = FSource->Pull(FData.data() + had, want);
        FData.resize(had + qsizetype(std::max<int64_t>(got, 0)));
        if (got <= 0)
            FSourceEnded = true;
    }
    return std::max<int64_t>(0, std::min<int64_t>(count, FData.size() - offset));
}

int64_t TMemoryStream::ReadFromSource(void* buffer, int64_t count)
{
    auto* out = static_cast<char*>(buffer);
    if (count - std::max<int64_t>(0, FBase + FData.size() - FPosition) < kStraightRead) {
        const int64_t n = Fill(count);
        std::memcpy(out, FData.constData() + (FPosition - FBase), size_t(n));
        FPosition += n;
        return n;
    }
    // Large: what the window holds, then the rest straight from the source. The window
    // starts again behind it, keeping its memory.
    int64_t done = std::max<int64_t>(0, std::min<int64_t>(count, FBase + FData.size() - FPosition));
    if (done > 0)
        std::memcpy(out, FData.constData() + (FPosition - FBase), size_t(done));
    const int64_t skipped = FPosition + done - (FBase + FData.size()); // a position beyond the window
    if (skipped > 0 || FPosition - FBase < 0)
        throw EStreamError(SysTexts::StreamRead);
    while (done < count && !FSourceEnded) {
        const int64_t got = FSource->Pull(out + done, count - done);
        if (got <= 0)
            FSourceEnded = true;
        else
            done += got;
    }
    FPosition += done;
    FBase = FPosition;
    FData.resize(0);
    return done;
}

int64_t TMemoryStream::BoundTo(int64_t end)
{
    if (end < FPosition || end > FLimit)
        RaiseStreamReadError();
    const int64_t before = FLimit;
    FLimit = end;
    return before;
}

int64_t TMemoryStream::Gather(int64_t count)
{
    if (FSource)
        return Fill(count);
    return std::max<int64_t>(0, std::min(count, Remaining()));
}

const uint8_t* TMemoryStream::Peek(int64_t count)
{
    if (count < 0 || Gather(count) < count)
        return nullptr;
    const int64_t offset = FPosition - (FSource ? FBase : 0);
    return reinterpret_cast<const uint8_t*>(FData.constData()) + offset;
}

void TMemoryStream::Skip(int64_t count)
{
    if (count < 0 || count > Remaining() || (FSource && Fill(count) < count))
        RaiseStreamReadError();
    FPosition += count;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    if (FSource)
        return count <= 0 ? 0 : ReadFromSource(buffer, std::min(count, Remaining()));
    if (count <= 0 || FPosition >= Size())
        return 0;
    const int64_t n = std::min(count, Remaining());
    std::memcpy(buffer, FData.constData() + FPosition, size_t(n));
    FPosition += n;
    return n;
}

void TMemoryStream::ReadBuffer(void* buffer, int64_t count)
{
    if (count < 0 || count > Remaining())
        RaiseStreamReadError();
    if (count > 0 && Read(buffer, count) < count)
        RaiseStreamReadError();
}

QByteArray TMemoryStream::ReadBytes(int64_t count)
{
    if (count < 0 || count > Remaining())
        RaiseStreamReadError();
    if (FSource) {
        // Gathered in the window first: a length that the bytes do not back claims no memory.
        if (Fill(count) < count)
            RaiseStreamReadError();
        QByteArray out(FData.constData() + (FPosition - FBase), qsizetype(count));
        FPosition += count;
        return out;
    }
    // Always a copy of its own: the stream may be a view of bytes that do not outlive it.
    QByteArray out(FData.constData() + FPosition, qsizetype(count));
    FPosition += count;
    return out;
}

QByteArray TMemoryStream::ReadView(int64_t count)
{
    if (FSource)
        return ReadBytes(count); // the window moves on: a copy of its own
    if (count < 0 || count > Remaining())
        RaiseStreamReadError();
    QByteArray view = QByteArray::fromRawData(FData.constData() + FPosition, qsizetype(count));
    FPosition += count;
    return view;
}

void TMemoryStream::ReleaseReadBytes()
{
    const int64_t end = std::min(FPosition, Size());
    if (!FReleaseAsRead || end - FReleased < kReleaseStep || !FData.isDetached())
        return;
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGE_SIZE));
    const auto base = reinterpret_cast<uintptr_t>(FData.data());
    // Only whole pages inside the bytes already read: nothing else shares them.
    const uintptr_t from = (base + uintptr_t(FReleased) + page - 1) / page * page;
    const uintptr_t to = (base + uintptr_t(end)) / page * page;
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    FReleased = end;
}

uint8_t* TMemoryStream::WriteSpace(int64_t count)
{
    if (FSource || count < 0 || count > MaxSize - FPosition || FPosition < FBase)
        throw EStreamError(SysTexts::StreamWrite);
    if (FSink) {
        if (FData.size() >= kSinkStep && FPosition == FBase + FData.size())
            Flush();
        const int64_t at = FPosition - FBase;
        if (at + count > FData.size())
            FData.resize(qsizetype(at + count));
        FPosition += count;
        return reinterpret_cast<uint8_t*>(FData.data()) + at;
    }
    // A write after a seek past the end fills the gap with zeros, so saved bytes never
    // depend on uninitialised memory.
    if (FPosition + count > Size()) {
        const int64_t oldSize = Size();
        FData.resize(qsizetype(FPosition + count));
        if (FPosition > oldSize)
            std::memset(FData.data() + oldSize, 0, size_t(FPosition - oldSize));
    }
    uint8_t* space = reinterpret_cast<uint8_t*>(FData.data()) + FPosition;
    FPosition += count;
    return space;
}

void TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return;
    if (FSink && count >= kSinkStep && FPosition == FBase + FData.size()) {
        Flush();
        FSink->Take(static_cast<const char*>(buffer), count);
        FPosition += count;
        FBase = FPosition;
        return;
    }
    std::memcpy(WriteSpace(count), buffer, size_t(count));
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = 0;
    switch (origin) {
    case TSeekOrigin::soBeginning: base = 0; break;
    case TSeekOrigin::soCurrent: base = FPosition; break;
    case TSeekOrigin::soEnd: base = Size(); break;
    }
    SetPosition(base + offset);
    return FPosition;
}

void TMemoryStream::SetPosition(int64_t position)
{
    position = std::max<int64_t>(0, position);
    if (FSource) {
        // Back within the window, or on over bytes that must be there.
        if (position < FBase)
            throw EStreamError(SysTexts::StreamRead);
        if (position > FBase + FData.size())
            Skip(position - FPosition);
        FPosition = position;
        return;
    }
    if (FSink && (position < FBase || position > FBase + FData.size()))
        throw EStreamError(SysTexts::StreamWrite);
    // Like the toolkit, a position past the end is allowed; reads there answer nothing.
    FPosition = position;
}

void TMemoryStream::SetSize(int64_t size)
{
    if (size < 0 || size > MaxSize)
        throw EStreamError(SysTexts::StreamWrite);
    FData.resize(size, '\0');
    FPosition = std::min(FPosition, size);
}

void TMemoryStream::SetData(QByteArray data)
{
    FData = std::move(data);
    FPosition = 0;
    FReleased = 0;
}

void TMemoryStream::Clear()
{
    FData.clear();
    FPosition = 0;
    FReleased = 0;
}

void TMemoryStream::LoadFromFile(const QString& fileName)
{
    FData = ReadWholeFile(fileName);
    FPosition = 0;
    FReleased = 0;
}

void TMemoryStream::SaveToFile(const QString& fileName) const { WriteFileAtomically(fileName, FData); }

uint8_t TMemoryStream::ReadU8()
{
    uint8_t b[1];
    ReadBuffer(b, 1);
    return b[0];
}

uint16_t TMemoryStream::ReadU16()
{
    uint8_t b[2];
    ReadBuffer(b, 2);
    return LE::U16(b);
}

uint32_t TMemoryStream::ReadU32()
{
    uint8_t b[4];
    ReadBuffer(b, 4);
    return LE::U32(b);
}

uint64_t TMemoryStream::ReadU64()
{
    uint8_t b[8];
    ReadBuffer(b, 8);
    return uint64_t(LE::U32(b)) | (uint64_t(LE::U32(b + 4)) << 32);
}

void TMemoryStream::WriteU8(uint8_t v) { Write(&v, 1); }

void TMemoryStream::WriteU16(uint16_t v)
{
    uint8_t b[2];
    LE::Put16(b, v);
    Write(b, 2);
}

void TMemoryStream::WriteU32(uint32_t v)
{
    uint8_t b[4];
    LE::Put32(b, v);
    Write(b, 4);
}

void TMemoryStream::WriteU64(uint64_t v)
{
    uint8_t b[8];
    LE::Put32(b, uint32_t(v));
    LE::Put32(b + 4, uint32_t(v >> 32));
    Write(b, 8);
}

namespace LE {
void Append16(QByteArray& out, uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void Append32(QByteArray& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}
}
