#pragma once
// Memory stream and little-endian helpers. All byte formats are assembled and parsed
// by hand through these, never by copying structs.

#include <QByteArray>
#include <QString>
#include <cstdint>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

/** A growable in-memory stream of bytes with a position (the toolkit's TMemoryStream). */
class TMemoryStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(QByteArray data) : FData(std::move(data)) {}

    /** Reads up to count bytes; answers how many were read. */
    int64_t Read(void* buffer, int64_t count);
    /** Reads exactly count bytes or raises "Stream read error" (position then unchanged). */
    void ReadBuffer(void* buffer, int64_t count);
    /** Reads exactly count bytes into a new array, checking the length against Remaining() first. */
    QByteArray ReadBytes(int64_t count);
    /** Reads exactly count bytes as a view into this stream, without copying them: valid while
     *  the stream lives and is not written. */
    QByteArray ReadView(int64_t count);
    /** Writes count bytes at the position, growing the stream as needed. */
    void Write(const void* buffer, int64_t count);
    void WriteBytes(const QByteArray& bytes) { Write(bytes.constData(), bytes.size()); }
    /** Makes room for count bytes at the position, moves the position behind them and answers
     *  where they start, for the caller to fill every one of them: large values are written
     *  into place instead of being copied in. Valid until the next write. */
    uint8_t* WriteSpace(int64_t count);

    int64_t Seek(int64_t offset, TSeekOrigin origin);
    int64_t Position() const { return FPosition; }
    void SetPosition(int64_t position);
    int64_t Size() const { return FData.size(); }
    void SetSize(int64_t size);
    int64_t Remaining() const { return Size() - FPosition; }
    void Clear();

    const QByteArray& Data() const { return FData; }
    QByteArray& Data() { return FData; }
    /** Replaces the content (without copying it) and goes back to its start. */
    void SetData(QByteArray data);

    /** Marks a large stream that is read once from front to back (an inflated project), so that
     *  ReleaseReadBytes gives back what was read: the parsed bytes do not stay in memory beside
     *  what they became. */
    void SetReleaseAsRead(bool value) { FReleaseAsRead = value; }
    /** With SetReleaseAsRead on, gives the memory of the whole pages before the position back to
     *  the system (they read as zero bytes afterwards); nothing otherwise. */
    void ReleaseReadBytes();

    /** The largest size a stream grows to; a write beyond it raises "Stream write error". */
    static constexpr int64_t MaxSize = int64_t(1) << 46;

    /** Replaces the content with a file's bytes; raises "Cannot open file ..." on failure. */
    void LoadFromFile(const QString& fileName);
    /** Writes the whole content atomically (temporary file, then rename). */
    void SaveToFile(const QString& fileName) const;

    // Little-endian helpers; readers raise "Stream read error" at the end of the stream.
    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    uint64_t ReadU64();
    int8_t ReadI8() { return static_cast<int8_t>(ReadU8()); }
    int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
    int64_t ReadI64() { return static_cast<int64_t>(ReadU64()); }
    void WriteU8(uint8_t v);
    void WriteU16(uint16_t v);
    void WriteU32(uint32_t v);
    void WriteU64(uint64_t v);
    void WriteI8(int8_t v) { WriteU8(static_cast<uint8_t>(v)); }
    void WriteI16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
    void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
    void WriteI64(int64_t v) { WriteU64(static_cast<uint64_t>(v)); }

private:
    QByteArray FData;
    int64_t FPosition = 0;
    bool FReleaseAsRead = false;
    int64_t FReleased = 0;
};

namespace LE {
// Little-endian reads and writes on raw byte buffers (the caller checks the bounds).
inline uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t U32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void Put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void Put32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
}
void Append16(QByteArray& out, uint16_t v);
void Append32(QByteArray& out, uint32_t v);
}
