#pragma once
// Memory stream and little-endian helpers. All byte formats are assembled and parsed
// by hand through these, never by copying structs.

#include <QByteArray>
#include <QString>
#include <cstdint>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

/** Where a stream's bytes come from when they are not all in memory at once (an inflater). */
class TStreamSource {
public:
    virtual ~TStreamSource() = default;
    /** Writes up to count bytes at out and answers how many; 0 only once the bytes have ended.
     *  Raises the source's own error for damaged data. */
    virtual int64_t Pull(void* out, int64_t count) = 0;
};

/** Bytes held in memory handed out as a stream pulls them: the readers' fuzz entry points and
 *  tests read through the pulling path with it. */
class TBytesSource : public TStreamSource {
public:
    explicit TBytesSource(QByteArray bytes) : FBytes(std::move(bytes)) {}
    int64_t Pull(void* out, int64_t count) override;

private:
    QByteArray FBytes;
    int64_t FPosition = 0;
};

/** Where a stream's bytes go when they are not kept in memory (a compressor). */
class TStreamSink {
public:
    virtual ~TStreamSink() = default;
    /** Takes count bytes, in the order written. */
    virtual void Take(const char* data, int64_t count) = 0;
};

/** A growable in-memory stream of bytes with a position (the toolkit's TMemoryStream). */
class TMemoryStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(QByteArray data) : FData(std::move(data)) {}
    /** A stream read front to back as its source gives the bytes, without ever holding them all:
     *  small reads go through a window of the bytes pulled so far, large ones straight into the
     *  reader's buffer. Positions count from the source's first byte; the window keeps every byte
     *  since the last large read, so a reader may go back to any position after it. Size and
     *  Remaining are unknown until a Bound gives them (Remaining then answers MaxSize - position,
     *  and reads beyond the source's end raise "Stream read error"). Not for writing. */
    explicit TMemoryStream(TStreamSource& source) : FSource(&source) {}
    /** A stream written front to back into a sink, holding only what was written since the sink
     *  took the last bytes: a writer may go back over those (to fill in a count) but not further
     *  ("Stream write error"). Large writes go straight to the sink. Flush hands the sink the
     *  rest. Not for reading. */
    explicit TMemoryStream(TStreamSink& sink) : FSink(&sink) {}
    TMemoryStream(const TMemoryStream&) = default;
    TMemoryStream& operator=(const TMemoryStream&) = default;

    bool HasSource() const { return FSource != nullptr; }
    bool HasSink() const { return FSink != nullptr; }
    /** With a sink: hands it every byte written so far. */
    void Flush();
    /** Reading is bounded to end (a block of known length): Size answers it and nothing beyond it
     *  is read. Raises "Stream read error" when end lies beyond the current bound. Answers the
     *  bound before, for RestoreBound. */
    int64_t BoundTo(int64_t end);
    void RestoreBound(int64_t bound) { FLimit = bound; }
    bool Bounded() const { return FLimit < MaxSize; }

    /** Makes up to count bytes from the position present in memory (pulling them from the source)
     *  and answers how many are, at most Remaining(). */
    int64_t Gather(int64_t count);
    /** The next count bytes in memory without consuming them, or null when fewer remain: valid
     *  until the next read or write. */
    const uint8_t* Peek(int64_t count);
    /** Moves the position count bytes on; "Stream read error" when fewer remain. */
    void Skip(int64_t count);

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
    int64_t Size() const
    {
        return FSource ? (Bounded() ? FLimit : FBase + FData.size()) : FBase + FData.size();
    }
    void SetSize(int64_t size);
    int64_t Remaining() const { return (FSource ? FLimit : Size()) - FPosition; }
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
    /** The window's bytes from the position: pulls until count are there or the source ends. */
    int64_t Fill(int64_t count);
    /** Copies what the window holds from the position into buffer, pulls the rest straight into
     *  it; answers how many bytes it got. */
    int64_t ReadFromSource(void* buffer, int64_t count);

    QByteArray FData;
    int64_t FPosition = 0;
    TStreamSource* FSource = nullptr;
    TStreamSink* FSink = nullptr;
    /** With a source or a sink: the position of FData's first byte; with a source, the reading
     *  bound. */
    int64_t FBase = 0;
    int64_t FLimit = MaxSize;
    bool FSourceEnded = false;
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
