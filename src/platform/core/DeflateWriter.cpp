#include "platform/core/DeflateWriter.h"

#include "platform/core/ZlibStreams.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

namespace {

[[noreturn]] void RaiseCompression(int code) { throw EZCompressionError(QString::fromLatin1(zError(code))); }

/** The two bytes of a zlib header for a level, as zlib and libdeflate write them. */
void WriteZlibHeader(const TDeflateWriter::TOutput& output, int level)
{
    const int levelField = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const unsigned cmf = 0x78; // deflate, 32 KiB window
    unsigned flg = unsigned(levelField) << 6;
    flg += 31 - (cmf * 256 + flg) % 31;
    const char header[2] = {char(cmf), char(flg)};
    output(header, 2);
}

struct TPiece {
    QByteArray Input;
    QByteArray Output;
    libdeflate_compressor* Compressor = nullptr;
    uint32_t Adler = 1;

    ~TPiece()
    {
        if (Compressor)
            libdeflate_free_compressor(Compressor);
    }

    void Compress(int level)
    {
        if (!Compressor)
            Compressor = libdeflate_alloc_compressor(level);
        if (!Compressor)
            RaiseCompression(Z_MEM_ERROR);
        const size_t size = size_t(Input.size());
        const size_t bound = libdeflate_deflate_compress_bound(Compressor, size);
        Output.resize(qsizetype(bound));
        const size_t length = libdeflate_deflate_compress(Compressor, Input.constData(), size, Output.data(), bound);
        if (length == 0)
            RaiseCompression(Z_BUF_ERROR);
        Output.resize(qsizetype(length));
        EndDeflatePieceUnfinished(Output);
        Adler = libdeflate_adler32(1, Input.constData(), size);
    }
};

} // namespace

void EndDeflatePieceUnfinished(QByteArray& deflated)
{
    // zlib's inflate stops at every block boundary (Z_BLOCK) and says where the next block's
    // header begins: the last such place before the stream ends holds the final block's bit.
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        RaiseCompression(Z_MEM_ERROR);
    auto* data = reinterpret_cast<unsigned char*>(deflated.data());
    z.next_in = data;
    z.avail_in = uInt(deflated.size());
    std::vector<unsigned char> junk(size_t(1) << 16);
    size_t finalByte = 0;
    unsigned finalMask = 1;
    unsigned unused = 0;
    size_t end = 0;
    for (;;) {
        z.next_out = junk.data();
        z.avail_out = uInt(junk.size());
        const int rc = inflate(&z, Z_BLOCK);
        if (rc != Z_OK) { // the stop after the last block comes before the stream's end
            inflateEnd(&z);
            RaiseCompression(Z_DATA_ERROR);
        }
        if (!(z.data_type & 128))
            continue; // the output was full inside a block
        // At a block's end: the bits of the last byte taken that are not used yet.
        unused = unsigned(z.data_type) & 7;
        end = size_t(z.next_in - data);
        if (z.data_type & 64)
            break; // the block that ended was the last
        finalByte = unused ? end - 1 : end;
        finalMask = unused ? 0x100u >> unused : 1u;
    }
    inflateEnd(&z);
    if (finalByte >= end)
        RaiseCompression(Z_DATA_ERROR);
    data[finalByte] = static_cast<unsigned char>(data[finalByte] & ~finalMask);
    deflated.resize(qsizetype(end));
    if (unused)
        deflated[qsizetype(end - 1)] = char(uint8_t(deflated.at(qsizetype(end - 1))) & ((1u << (8 - unused)) - 1));
    // An empty stored block: three header bits (0: not final, 00: stored), then up to the byte
    // boundary, then its length 0 and the length's complement.
    if (unused < 3)
        deflated.append('\0');
    deflated.append("\x00\x00\xFF\xFF", 4);
}

struct TDeflateWriter::TState {
    TOutput Output;
    int Level;
    TRunPieces Run;
    int64_t PieceBytes;
    std::vector<std::unique_ptr<TPiece>> Pieces;
    int Filled = 0; // pieces full and waiting
    int64_t Taken = 0;
    uint32_t Adler = 1;
    bool Finished = false;

    /** Compresses the first count pieces at once and writes them in order. */
    void Compress(int count)
    {
        if (count <= 0)
            return;
        const auto one = [this](int i) { Pieces[size_t(i)]->Compress(Level); };
        if (Run && count > 1)
            Run(count, one);
        else
            for (int i = 0; i < count; ++i)
                one(i);
        for (int i = 0; i < count; ++i) {
            TPiece& piece = *Pieces[size_t(i)];
            Output(piece.Output.constData(), piece.Output.size());
            Adler = uint32_t(adler32_combine(Adler, piece.Adler, z_off_t(piece.Input.size())));
            piece.Input.resize(0);
            piece.Output.resize(0);
        }
    }
};

TDeflateWriter::TDeflateWriter(TOutput output, int level, int pieces, TRunPieces run, int64_t pieceBytes)
    : F(std::make_unique<TState>())
{
    F->Output = std::move(output);
    F->Level = std::clamp(level, 0, 9);
    F->Run = std::move(run);
    F->PieceBytes = std::max<int64_t>(pieceBytes, 1);
    for (int i = 0; i < std::max(pieces, 1); ++i)
        F->Pieces.push_back(std::make_unique<TPiece>());
    WriteZlibHeader(F->Output, F->Level);
}

TDeflateWriter::~TDeflateWriter() = default;

int64_t TDeflateWriter::Taken() const { return F->Taken; }

void TDeflateWriter::Take(const char* data, int64_t count)
{
    TState& s = *F;
    if (s.Finished)
        throw EZCompressionError(QString::fromLatin1(zError(Z_STREAM_ERROR)));
    s.Taken += std::max<int64_t>(count, 0);
    while (count > 0) {
        TPiece& piece = *s.Pieces[size_t(s.Filled)];
        if (piece.Input.capacity() < s.PieceBytes)
            piece.Input.reserve(qsizetype(s.PieceBytes));
        const int64_t n = std::min<int64_t>(count, s.PieceBytes - piece.Input.size());
        piece.Input.append(data, qsizetype(n));
        data += n;
        count -= n;
        if (piece.Input.size() == s.PieceBytes && ++s.Filled == int(s.Pieces.size())) {
            s.Compress(s.Filled);
            s.Filled = 0;
        }
    }
}

void TDeflateWriter::Finish()
{
    TState& s = *F;
    if (s.Finished)
        return;
    s.Finished = true;
    s.Compress(s.Filled + (s.Pieces[size_t(s.Filled)]->Input.isEmpty() ? 0 : 1));
    // An empty final block with fixed codes (1, 01, the end-of-block code 0000000), then the
    // Adler-32, most significant byte first.
    const char end[6] = {'\x03', '\x00', char(s.Adler >> 24), char(s.Adler >> 16), char(s.Adler >> 8), char(s.Adler)};
    s.Output(end, 6);
}
