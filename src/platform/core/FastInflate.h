#pragma once
// An inflater of one zlib stream (a two-byte header, deflate blocks, the Adler-32 of the bytes)
// whose compressed bytes are all in memory, as a project file's are once read. It produces the
// inflated bytes piece by piece into a window of its own (the last 32 KiB, which matches may
// reach back into, then the new piece), so that a reader takes them as they come and the whole
// stream is never in memory. Faster than zlib's inflate: a 64-bit bit buffer filled
// a word at a time, one table lookup per code with the extra bits in the entry, matches copied
// by words.
//
// It refuses exactly what zlib's inflate refuses, at the same place in the output, with zlib's
// own reasons: the readers' errors stay as they were.

#include <cstdint>
#include <memory>

/** Why a stream was refused. Each but InputEnded and NeedsDictionary is one of zlib's messages
 *  (InflateFaultText). */
enum class TInflateFault : uint8_t {
    None,
    InputEnded,         // the input ends before the stream does
    NeedsDictionary,    // the header asks for a preset dictionary, which no file of ours has
    HeaderCheck,
    CompressionMethod,
    WindowSize,
    BlockType,
    StoredLengths,
    SymbolCounts,
    CodeLengthsSet,
    BitLengthRepeat,
    MissingEndOfBlock,
    LiteralLengthsSet,
    DistancesSet,
    LiteralLengthCode,
    DistanceCode,
    DistanceTooFarBack,
    DataCheck,
};

/** zlib's message for the fault ("invalid block type", ...); empty where zlib gives none. */
const char* InflateFaultText(TInflateFault fault);

class TFastInflate {
public:
    /** The history a match may reach back into. */
    static constexpr int64_t HistoryBytes = int64_t(32) << 10;
    /** The most one DecodePiece adds to the window after the first (the first may fill the
     *  history's room too). */
    static constexpr int64_t PieceBytes = int64_t(224) << 10;

    /** data must outlive the inflater. All its memory is taken here (std::bad_alloc). */
    TFastInflate(const uint8_t* data, int64_t size);
    ~TFastInflate();
    TFastInflate(const TFastInflate&) = delete;
    TFastInflate& operator=(const TFastInflate&) = delete;

    /** Inflates the next piece into the window; Piece() then holds it. Does
     *  nothing once Finished(). The bytes of the piece before are gone from the window. */
    void DecodePiece();
    const uint8_t* Piece() const { return FWindow.get() + FPieceBegin; }
    int64_t PieceSize() const { return FOut - FPieceBegin; }
    /** Bytes inflated so far, the piece's last included. */
    int64_t Produced() const { return FWindowStart + FOut; }

    /** The stream ended and its checksum is right, or it was refused. */
    bool Finished() const { return FStage == TStage::Ended || FStage == TStage::Failed; }
    bool Ended() const { return FStage == TStage::Ended; }
    /** Why it was refused, once Finished() without Ended(); Produced() is where. */
    TInflateFault Fault() const { return FFault; }
    /** True for the faults zlib reports only when it has room to write the next byte: input
     *  that ends, a distance before the output's start. The others it finds while it reads
     *  the codes, with or without room. */
    bool FaultWaitsForRoom() const;
    /** The input's bytes the stream took, its checksum included, once Ended(). */
    int64_t InputUsed() const;

    struct TTables;

private:
    enum class TStage : uint8_t { Header, BlockHeader, Codes, Stored, Trailer, Ended, Failed };

    void Fail(TInflateFault fault);
    void ReadHeader();
    void ReadBlockHeader();
    void ReadDynamicTables();
    void DecodeCodesFast();
    void DecodeCodesCareful();
    void CopyStored();
    void ReadTrailer();

    void Refill();
    unsigned RealBits() const { return FBitCount - FPadBits; }
    uint32_t Bits(unsigned count) const { return uint32_t(FBits & ((uint64_t(1) << count) - 1)); }
    void Drop(unsigned count)
    {
        FBits >>= count;
        FBitCount -= count;
    }
    void ReturnWholeBytes();

    const uint8_t* FInBegin;
    const uint8_t* FIn;
    const uint8_t* FInEnd;
    // Bits not yet used, the first in the lowest bit. Past the input's end the buffer is filled
    // with zero bits, FPadBits of them: a code that needs one of them is cut short.
    uint64_t FBits = 0;
    unsigned FBitCount = 0;
    unsigned FPadBits = 0;

    std::unique_ptr<uint8_t[]> FWindow;
    int64_t FOut = 0;         // where the next byte goes in the window
    int64_t FPieceBegin = 0;
    int64_t FWindowStart = 0; // the stream position of the window's first byte

    TStage FStage = TStage::Header;
    TInflateFault FFault = TInflateFault::None;
    bool FLastBlock = false;
    uint32_t FStoredLeft = 0;
    uint32_t FAdler = 1;
    const uint32_t* FLitLen = nullptr;
    const uint32_t* FDist = nullptr;
    std::unique_ptr<TTables> FTables;
};
