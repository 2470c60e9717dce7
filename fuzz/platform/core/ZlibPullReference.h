/*
 * Pulls inflated bytes out of an in-memory zlib stream with zlib's own inflate, and stops at a
 * byte limit. Pull drives Step, which hands input and output to the z_stream in pieces that fit
 * its uInt counters, and turns zlib's return codes into a count or an EZDecompressionError. Fail
 * records the message, so every later Pull throws it again. The object owns its z_stream from
 * construction to destruction and cannot be copied.
 */
#pragma once
// The streaming reader of zlib streams as it was when zlib's inflate did the work: the yardstick
// the inflate_source harness holds TInflateSource to, byte for byte and error for error. Kept for
// the harness only, so that every change of the reader is checked against zlib itself.

#include "platform/core/ZlibStreams.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <limits>

class TZlibPullReference {
public:
    TZlibPullReference(const char* data, int64_t size, int64_t limit)
        : FData(data), FSize(std::max<int64_t>(size, 0)), FLimit(std::max<int64_t>(limit, 0)), FEmpty(size <= 0)
    {
        // Whatever code inflateInit returns, a failure is reported with zlib's out-of-memory text.
        if (inflateInit(&FStream) != Z_OK)
            throw EZDecompressionError(QString::fromLatin1(zError(Z_MEM_ERROR)));
    }
    ~TZlibPullReference() { inflateEnd(&FStream); }
    TZlibPullReference(const TZlibPullReference&) = delete;
    TZlibPullReference& operator=(const TZlibPullReference&) = delete;

    int64_t Inflated() const { return FProduced; }

    int64_t Pull(void* out, int64_t count)
    {
        if (!FFailure.isEmpty())
            throw EZDecompressionError(FFailure);
        // An input of no bytes, a stream that has already ended, or a request of zero or less
        // gives 0 without calling zlib.
        if (FEnded || FEmpty || count <= 0)
            return 0;
        auto* into = static_cast<char*>(out);
        int64_t done = 0;
        while (done < count) {
            int64_t written = 0;
            int rc;
            // At the limit, one byte is asked for into a probe. If zlib still yields output, the
            // stream is longer than the limit and the pull fails; if it ends instead, it fit
            // exactly. With limit 10 and 12 bytes inside, a step writes 10 and then the probe gets
            // 1 and fails.
            if (FProduced == FLimit) {
                char probe;
                rc = Step(&probe, 1, written);
                if (written > 0)
                    Fail(InflateCapText(FLimit));
            } else {
                rc = Step(into + done, std::min(count - done, FLimit - FProduced), written);
                done += written;
                FProduced += written;
            }
            if (rc == Z_STREAM_END) {
                FEnded = true;
                break;
            }
            if (rc == Z_OK)
                continue;
            // Z_BUF_ERROR after some output only means the room ran out. With no output there can
            // be no progress, so it fails like damaged data.
            if (rc != Z_BUF_ERROR)
                FailWith(rc);
            if (written == 0)
                FailWith(Z_BUF_ERROR);
        }
        return done;
    }

private:
    static constexpr int64_t kMaxZlibPiece = std::numeric_limits<uInt>::max();

    int Step(char* out, int64_t room, int64_t& written)
    {
        if (FStream.avail_in == 0 && FFed < FSize) {
            const int64_t piece = std::min(FSize - FFed, kMaxZlibPiece);
            FStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(FData + FFed));
            FStream.avail_in = uInt(piece);
            FFed += piece;
        }
        const int64_t given = std::min(room, kMaxZlibPiece);
        FStream.next_out = reinterpret_cast<Bytef*>(out);
        FStream.avail_out = uInt(given);
        const int rc = inflate(&FStream, Z_NO_FLUSH);
        written = given - FStream.avail_out;
        return rc;
    }
    [[noreturn]] void Fail(const QString& text)
    {
        FFailure = text;
        throw EZDecompressionError(text);
    }
    [[noreturn]] void FailWith(int code)
    {
        // Buffer and dictionary errors are reported with zlib's data-error text.
        const int shown = code == Z_BUF_ERROR || code == Z_NEED_DICT ? Z_DATA_ERROR : code;
        Fail(QString::fromLatin1(zError(shown)));
    }

    z_stream FStream{};
    const char* FData;
    int64_t FSize;
    int64_t FFed = 0;
    int64_t FLimit;
    bool FEmpty;
    int64_t FProduced = 0;
    bool FEnded = false;
    QString FFailure;
};
