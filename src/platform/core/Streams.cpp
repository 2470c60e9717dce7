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
}

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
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
    if (count > 0)
        Read(buffer, count);
}

QByteArray TMemoryStream::ReadBytes(int64_t count)
{
    if (count < 0 || count > Remaining())
        RaiseStreamReadError();
    // Always a copy of its own: the stream may be a view of bytes that do not outlive it.
    QByteArray out(FData.constData() + FPosition, qsizetype(count));
    FPosition += count;
    return out;
}

QByteArray TMemoryStream::ReadView(int64_t count)
{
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
    if (count < 0 || count > MaxSize - FPosition)
        throw EStreamError(SysTexts::StreamWrite);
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
    // Like the toolkit, a position past the end is allowed; reads there answer nothing.
    FPosition = std::max<int64_t>(0, position);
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
