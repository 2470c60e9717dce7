#include "platform/core/FastInflate.h"

#include <libdeflate.h>

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the bit buffer is filled by little-endian words");

namespace {

constexpr int64_t kWindowBytes = TFastInflate::HistoryBytes + TFastInflate::PieceBytes;
constexpr unsigned kMaxMatch = 258;

// A table entry: bits 0-7 the bits to drop for it (the code and its extra bits), bits 8-11 the
// code's own length (where its extra bits start), bits 12-15 what it is, bits 16-31 its value
// (a literal, a length or distance base, or where a sub-table starts). For a sub-table's link,
// bits 8-11 give the sub-table's index bits.
constexpr uint32_t kLiteral = 0x1000;
constexpr uint32_t kEndOfBlock = 0x2000;
constexpr uint32_t kSubTable = 0x4000;
constexpr uint32_t kInvalid = 0x8000;

// Root index bits: nearly every literal/length code fits 11 bits and every distance code 8;
// longer codes go through one sub-table.
constexpr unsigned kLitLenRootBits = 11;
constexpr unsigned kDistRootBits = 8;
constexpr unsigned kCodeLengthBits = 7;
// Room for the roots and the most sub-tables a complete code can need: each sub-table of 2^k
// entries holds at least k + 1 codes, so 286 literal/length codes fill at most 57 of 16 entries
// and 30 distance codes at most 416 entries.
constexpr unsigned kLitLenEntries = (1u << kLitLenRootBits) + 1024;
constexpr unsigned kDistEntries = (1u << kDistRootBits) + 512;

constexpr unsigned kLitLenSymbols = 288;
constexpr unsigned kDistSymbols = 32;
constexpr unsigned kMaxCodeLength = 15;

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block lists the code lengths of its code-length code.
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Input the fast loop may read without looking at the end: two word refills a round.
constexpr int64_t kFastInputMargin = 16;
// Output room the fast loop needs for a round: two literals, a match, and the 16 bytes a word
// copy may write past it.
constexpr int64_t kFastOutputRoom = 2 + kMaxMatch + 16;

enum class TCode { CodeLengths, LitLen, Dist };

constexpr uint32_t Entry(uint32_t value, unsigned codeLength, unsigned extraBits, uint32_t kind)
{
    return value << 16 | kind | codeLength << 8 | (codeLength + extraBits);
}

uint32_t SymbolEntry(TCode code, unsigned symbol, unsigned length)
{
    switch (code) {
    case TCode::CodeLengths:
        return Entry(symbol, length, 0, 0);
    case TCode::LitLen:
        if (symbol < 256)
            return Entry(symbol, length, 0, kLiteral);
        if (symbol == 256)
            return Entry(0, length, 0, kEndOfBlock);
        if (symbol < 286)
            return Entry(kLengthBase[symbol - 257], length, kLengthExtra[symbol - 257], 0);
        return Entry(0, length, 0, kInvalid); // 286 and 287 exist only in the fixed code
    case TCode::Dist:
        if (symbol < 30)
            return Entry(kDistBase[symbol], length, kDistExtra[symbol], 0);
        return Entry(0, length, 0, kInvalid); // 30 and 31, as above
    }
    return Entry(0, length, 0, kInvalid);
}

unsigned Reversed(unsigned code, unsigned length)
{
    unsigned r = 0;
    for (unsigned i = 0; i < length; ++i, code >>= 1)
        r = r << 1 | (code & 1);
    return r;
}

/** Builds the decoding table of a canonical code (RFC 1951 3.2.2) from its symbols' lengths;
 *  false for a set zlib refuses: over-subscribed, or incomplete unless it is a single code of
 *  one bit (which zlib takes for literal/length and distance codes). */
bool BuildTable(TCode code, const uint8_t* lengths, unsigned count, uint32_t* table, unsigned rootBits, unsigned capacity)
{
    unsigned perLength[kMaxCodeLength + 1] = {};
    for (unsigned s = 0; s < count; ++s)
        ++perLength[lengths[s]];
    unsigned longest = kMaxCodeLength;
    while (longest > 0 && perLength[longest] == 0)
        --longest;
    const unsigned rootSize = 1u << rootBits;
    if (longest == 0) {
        // zlib keeps a code without symbols and refuses it only when one is read, after a bit:
        // a distance as an invalid code, a code length as a zero.
        std::fill(table, table + rootSize, code == TCode::CodeLengths ? Entry(0, 1, 0, 0) : Entry(0, 1, 0, kInvalid));
        return true;
    }
    int left = 1;
    for (unsigned len = 1; len <= kMaxCodeLength; ++len) {
        left = (left << 1) - int(perLength[len]);
        if (left < 0)
            return false;
    }
    if (left > 0) {
        if (code == TCode::CodeLengths || longest != 1)
            return false;
        std::fill(table, table + rootSize, Entry(0, 1, 0, kInvalid)); // the one unused bit pattern
    }

    unsigned start[kMaxCodeLength + 2] = {};
    for (unsigned len = 1; len <= kMaxCodeLength; ++len)
        start[len + 1] = start[len] + perLength[len];
    uint16_t sorted[kLitLenSymbols];
    for (unsigned s = 0; s < count; ++s)
        if (lengths[s])
            sorted[start[lengths[s]]++] = uint16_t(s);
    const unsigned coded = start[kMaxCodeLength];
    // Canonical codes in the order of (length, symbol), reversed: the stream sends a code's
    // first bit first, and the bit buffer holds the next bit lowest.
    uint16_t reversed[kLitLenSymbols];
    for (unsigned i = 0, next = 0, len = 1; len <= longest; ++len, next <<= 1)
        for (unsigned k = 0; k < perLength[len]; ++k, ++i)
            reversed[i] = uint16_t(Reversed(next++, len));

    const unsigned rootMask = rootSize - 1;
    unsigned free = rootSize;
    unsigned subPrefix = ~0u;
    unsigned subStart = 0;
    unsigned subBits = 0;
    for (unsigned i = 0; i < coded; ++i) {
        const unsigned len = lengths[sorted[i]];
        const uint32_t entry = SymbolEntry(code, sorted[i], len);
        const unsigned r = reversed[i];
        if (len <= rootBits) {
            for (unsigned j = r; j < rootSize; j += 1u << len)
                table[j] = entry;
            continue;
        }
        if ((r & rootMask) != subPrefix) {
            // The codes sharing these first bits come one after another, the longest last: it
            // sets the sub-table's size.
            subPrefix = r & rootMask;
            unsigned last = i;
            while (last + 1 < coded && (reversed[last + 1] & rootMask) == subPrefix)
                ++last;
            subBits = lengths[sorted[last]] - rootBits;
            if (free + (1u << subBits) > capacity)
                return false; // cannot happen for a complete code
            subStart = free;
            free += 1u << subBits;
            table[subPrefix] = subStart << 16 | kSubTable | subBits << 8 | rootBits;
        }
        for (unsigned j = r >> rootBits; j < (1u << subBits); j += 1u << (len - rootBits))
            table[subStart + j] = entry;
    }
    return true;
}

struct TFixedTables {
    uint32_t LitLen[kLitLenEntries];
    uint32_t Dist[kDistEntries];
    TFixedTables()
    {
        uint8_t lengths[kLitLenSymbols];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        BuildTable(TCode::LitLen, lengths, kLitLenSymbols, LitLen, kLitLenRootBits, kLitLenEntries);
        std::fill(lengths, lengths + kDistSymbols, 5);
        BuildTable(TCode::Dist, lengths, kDistSymbols, Dist, kDistRootBits, kDistEntries);
    }
};

const TFixedTables& FixedTables()
{
    static const TFixedTables tables;
    return tables;
}

uint64_t Load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

template <unsigned RootBits>
uint32_t Lookup(const uint32_t* table, uint64_t bits)
{
    uint32_t e = table[bits & ((1u << RootBits) - 1)];
    if (e & kSubTable)
        e = table[(e >> 16) + ((bits >> RootBits) & ((1u << ((e >> 8) & 15)) - 1))];
    return e;
}

unsigned DropBits(uint32_t e) { return e & 0xff; }
unsigned CodeBits(uint32_t e) { return (e >> 8) & 15; }
/** The entry's value plus its extra bits, which follow its code in the bit buffer. */
unsigned ValueWithExtra(uint32_t e, uint64_t bits)
{
    return (e >> 16) + unsigned((bits & ((uint64_t(1) << DropBits(e)) - 1)) >> CodeBits(e));
}

/** Copies a match of length bytes from distance back; may write up to 15 bytes past its end. */
inline void CopyMatch(uint8_t* out, unsigned distance, unsigned length)
{
    const uint8_t* from = out - distance;
    uint8_t* const end = out + length;
    if (distance >= 16) {
        do {
            std::memcpy(out, from, 16);
            out += 16;
            from += 16;
        } while (out < end);
        return;
    }
    if (distance >= 8) {
        do {
            std::memcpy(out, from, 8);
            out += 8;
            from += 8;
        } while (out < end);
        return;
    }
    // Shorter distances repeat a pattern: runs of one byte, of 16-bit values and of pixels
    // are written a word at a time; the others byte by byte.
    uint64_t pattern;
    if (distance == 1) {
        pattern = from[0] * 0x0101010101010101ull;
    } else if (distance == 2) {
        uint16_t v;
        std::memcpy(&v, from, 2);
        pattern = v * 0x0001000100010001ull;
    } else if (distance == 4) {
        uint32_t v;
        std::memcpy(&v, from, 4);
        pattern = v * 0x0000000100000001ull;
    } else {
        for (unsigned i = 0; i < length; ++i)
            out[i] = from[i];
        return;
    }
    do {
        std::memcpy(out, &pattern, 8);
        out += 8;
    } while (out < end);
}

} // namespace

const char* InflateFaultText(TInflateFault fault)
{
    switch (fault) {
    case TInflateFault::None:
    case TInflateFault::InputEnded:
    case TInflateFault::NeedsDictionary:
        return "";
    case TInflateFault::HeaderCheck:
        return "incorrect header check";
    case TInflateFault::CompressionMethod:
        return "unknown compression method";
    case TInflateFault::WindowSize:
        return "invalid window size";
    case TInflateFault::BlockType:
        return "invalid block type";
    case TInflateFault::StoredLengths:
        return "invalid stored block lengths";
    case TInflateFault::SymbolCounts:
        return "too many length or distance symbols";
    case TInflateFault::CodeLengthsSet:
        return "invalid code lengths set";
    case TInflateFault::BitLengthRepeat:
        return "invalid bit length repeat";
    case TInflateFault::MissingEndOfBlock:
        return "invalid code -- missing end-of-block";
    case TInflateFault::LiteralLengthsSet:
        return "invalid literal/lengths set";
    case TInflateFault::DistancesSet:
        return "invalid distances set";
    case TInflateFault::LiteralLengthCode:
        return "invalid literal/length code";
    case TInflateFault::DistanceCode:
        return "invalid distance code";
    case TInflateFault::DistanceTooFarBack:
        return "invalid distance too far back";
    case TInflateFault::DataCheck:
        return "incorrect data check";
    }
    return "";
}

struct TFastInflate::TTables {
    uint32_t LitLen[kLitLenEntries];
    uint32_t Dist[kDistEntries];
    uint32_t CodeLengths[1u << kCodeLengthBits];
    uint8_t Lengths[286 + 30];
};

TFastInflate::TFastInflate(const uint8_t* data, int64_t size)
    : FInBegin(data), FIn(data), FInEnd(data + std::max<int64_t>(size, 0)), FWindow(new uint8_t[size_t(kWindowBytes)]),
      FTables(std::make_unique<TTables>())
{
}

TFastInflate::~TFastInflate() = default;

bool TFastInflate::FaultWaitsForRoom() const
{
    return FFault == TInflateFault::InputEnded || FFault == TInflateFault::DistanceTooFarBack;
}

int64_t TFastInflate::InputUsed() const { return (FIn - FInBegin) - int64_t(RealBits() / 8); }

void TFastInflate::Fail(TInflateFault fault)
{
    FFault = fault;
    FStage = TStage::Failed;
}

void TFastInflate::Refill()
{
    while (FBitCount <= 56) {
        if (FIn < FInEnd)
            FBits |= uint64_t(*FIn++) << FBitCount;
        else
            FPadBits += 8;
        FBitCount += 8;
    }
}

void TFastInflate::ReturnWholeBytes()
{
    FIn -= RealBits() / 8;
    FBits = 0;
    FBitCount = 0;
    FPadBits = 0;
}

void TFastInflate::DecodePiece()
{
    if (Finished())
        return;
    uint8_t* const window = FWindow.get();
    if (FOut > HistoryBytes) {
        std::memmove(window, window + FOut - HistoryBytes, size_t(HistoryBytes));
        FWindowStart += FOut - HistoryBytes;
        FOut = HistoryBytes;
    }
    FPieceBegin = FOut;
    bool full = false;
    while (!full && !Finished() && FStage != TStage::Trailer) {
        switch (FStage) {
        case TStage::Header:
            ReadHeader();
            break;
        case TStage::BlockHeader:
            ReadBlockHeader();
            break;
        case TStage::Codes:
            DecodeCodesFast();
            if (FStage == TStage::Codes)
                DecodeCodesCareful();
            full = FStage == TStage::Codes;
            break;
        case TStage::Stored:
            CopyStored();
            full = FStage == TStage::Stored;
            break;
        default:
            break;
        }
    }
    FAdler = libdeflate_adler32(FAdler, Piece(), size_t(PieceSize()));
    if (FStage == TStage::Trailer)
        ReadTrailer();
}

void TFastInflate::ReadHeader()
{
    Refill();
    if (RealBits() < 16)
        return Fail(TInflateFault::InputEnded);
    const unsigned method = Bits(8);
    const unsigned flags = (FBits >> 8) & 0xff;
    // zlib's order of checks, so that a damaged header gets its message.
    if ((method << 8 | flags) % 31 != 0)
        return Fail(TInflateFault::HeaderCheck);
    if ((method & 15) != 8)
        return Fail(TInflateFault::CompressionMethod);
    if ((method >> 4) + 8 > 15)
        return Fail(TInflateFault::WindowSize);
    Drop(16);
    if (flags & 0x20)
        return Fail(RealBits() < 32 ? TInflateFault::InputEnded : TInflateFault::NeedsDictionary);
    FStage = TStage::BlockHeader;
}

void TFastInflate::ReadBlockHeader()
{
    if (FLastBlock) {
        FStage = TStage::Trailer;
        return;
    }
    Refill();
    if (RealBits() < 3)
        return Fail(TInflateFault::InputEnded);
    FLastBlock = Bits(1) != 0;
    const unsigned type = (FBits >> 1) & 3;
    Drop(3);
    switch (type) {
    case 0: {
        Drop(FBitCount & 7);
        if (RealBits() < 32)
            return Fail(TInflateFault::InputEnded);
        const uint32_t lengths = Bits(32);
        Drop(32);
        if ((lengths & 0xffff) != (~lengths >> 16 & 0xffff))
            return Fail(TInflateFault::StoredLengths);
        FStoredLeft = lengths & 0xffff;
        ReturnWholeBytes();
        FStage = TStage::Stored;
        return;
    }
    case 1:
        FLitLen = FixedTables().LitLen;
        FDist = FixedTables().Dist;
        FStage = TStage::Codes;
        return;
    case 2:
        ReadDynamicTables();
        return;
    default:
        return Fail(TInflateFault::BlockType);
    }
}

void TFastInflate::ReadDynamicTables()
{
    Refill();
    if (RealBits() < 14)
        return Fail(TInflateFault::InputEnded);
    const unsigned litLenCount = Bits(5) + 257;
    const unsigned distCount = ((FBits >> 5) & 31) + 1;
    const unsigned codeLengthCount = ((FBits >> 10) & 15) + 4;
    Drop(14);
    if (litLenCount > 286 || distCount > 30)
        return Fail(TInflateFault::SymbolCounts);
    TTables& t = *FTables;

    uint8_t codeLengthLengths[19] = {};
    for (unsigned i = 0; i < codeLengthCount; ++i) {
        Refill();
        if (RealBits() < 3)
            return Fail(TInflateFault::InputEnded);
        codeLengthLengths[kCodeLengthOrder[i]] = uint8_t(Bits(3));
        Drop(3);
    }
    if (!BuildTable(TCode::CodeLengths, codeLengthLengths, 19, t.CodeLengths, kCodeLengthBits, 1u << kCodeLengthBits))
        return Fail(TInflateFault::CodeLengthsSet);

    // The literal/length and distance lengths are one sequence: a repeat may run from one into
    // the other, as zlib reads them.
    const unsigned total = litLenCount + distCount;
    for (unsigned have = 0; have < total;) {
        Refill();
        const uint32_t e = t.CodeLengths[Bits(kCodeLengthBits)];
        const unsigned codeBits = CodeBits(e);
        const unsigned symbol = e >> 16;
        if (symbol < 16) {
            if (RealBits() < codeBits)
                return Fail(TInflateFault::InputEnded);
            Drop(codeBits);
            t.Lengths[have++] = uint8_t(symbol);
            continue;
        }
        const unsigned extraBits = symbol == 16 ? 2 : symbol == 17 ? 3 : 7;
        if (RealBits() < codeBits + extraBits)
            return Fail(TInflateFault::InputEnded);
        Drop(codeBits);
        if (symbol == 16 && have == 0)
            return Fail(TInflateFault::BitLengthRepeat);
        const unsigned repeat = (symbol == 16 ? 3 : symbol == 17 ? 3 : 11) + Bits(extraBits);
        Drop(extraBits);
        if (have + repeat > total)
            return Fail(TInflateFault::BitLengthRepeat);
        const uint8_t value = symbol == 16 ? t.Lengths[have - 1] : 0;
        std::fill(t.Lengths + have, t.Lengths + have + repeat, value);
        have += repeat;
    }
    if (t.Lengths[256] == 0)
        return Fail(TInflateFault::MissingEndOfBlock);
    if (!BuildTable(TCode::LitLen, t.Lengths, litLenCount, t.LitLen, kLitLenRootBits, kLitLenEntries))
        return Fail(TInflateFault::LiteralLengthsSet);
    if (!BuildTable(TCode::Dist, t.Lengths + litLenCount, distCount, t.Dist, kDistRootBits, kDistEntries))
        return Fail(TInflateFault::DistancesSet);
    FLitLen = t.LitLen;
    FDist = t.Dist;
    FStage = TStage::Codes;
}

void TFastInflate::DecodeCodesFast()
{
    uint8_t* const window = FWindow.get();
    uint8_t* out = window + FOut;
    uint8_t* const outEnd = window + kWindowBytes - kFastOutputRoom;
    const uint8_t* in = FIn;
    uint64_t bits = FBits;
    unsigned count = FBitCount;
    const uint32_t* const litLen = FLitLen;
    const uint32_t* const dist = FDist;
    // Whole words of input fill the buffer to at least 56 bits without a branch; the bits
    // above the count are the next bytes' own, so ORing them in again changes nothing.
    const auto refill = [&] {
        bits |= Load64(in) << count;
        in += (63 - count) >> 3;
        count |= 56;
    };
    const auto drop = [&](unsigned n) {
        bits >>= n;
        count -= n;
    };
    while (FInEnd - in >= kFastInputMargin && out < outEnd) {
        refill();
        // Up to three literals (15 bits each at most) from one refill.
        uint32_t e = Lookup<kLitLenRootBits>(litLen, bits);
        if (e & kLiteral) {
            *out++ = uint8_t(e >> 16);
            drop(DropBits(e));
            e = Lookup<kLitLenRootBits>(litLen, bits);
            if (e & kLiteral) {
                *out++ = uint8_t(e >> 16);
                drop(DropBits(e));
                e = Lookup<kLitLenRootBits>(litLen, bits);
                if (e & kLiteral) {
                    *out++ = uint8_t(e >> 16);
                    drop(DropBits(e));
                    continue;
                }
            }
        }
        // At least 26 bits are left: enough for a length code and its extra bits.
        if (e & (kEndOfBlock | kInvalid)) {
            if (e & kInvalid) {
                Fail(TInflateFault::LiteralLengthCode);
            } else {
                drop(DropBits(e));
                FStage = TStage::BlockHeader;
            }
            break;
        }
        const unsigned length = ValueWithExtra(e, bits);
        drop(DropBits(e));
        refill();
        const uint32_t d = Lookup<kDistRootBits>(dist, bits);
        if (d & kInvalid) {
            Fail(TInflateFault::DistanceCode);
            break;
        }
        const unsigned distance = ValueWithExtra(d, bits);
        drop(DropBits(d));
        if (distance > FWindowStart + (out - window)) {
            Fail(TInflateFault::DistanceTooFarBack);
            break;
        }
        CopyMatch(out, distance, length);
        out += length;
    }
    FOut = out - window;
    FIn = in;
    FBits = bits;
    FBitCount = count;
}

void TFastInflate::DecodeCodesCareful()
{
    uint8_t* const window = FWindow.get();
    while (FStage == TStage::Codes && kWindowBytes - FOut >= kMaxMatch) {
        Refill();
        const uint32_t e = Lookup<kLitLenRootBits>(FLitLen, FBits);
        if (e & kLiteral) {
            if (RealBits() < DropBits(e))
                return Fail(TInflateFault::InputEnded);
            window[FOut++] = uint8_t(e >> 16);
            Drop(DropBits(e));
            continue;
        }
        if (RealBits() < DropBits(e))
            return Fail(TInflateFault::InputEnded);
        if (e & kInvalid)
            return Fail(TInflateFault::LiteralLengthCode);
        if (e & kEndOfBlock) {
            Drop(DropBits(e));
            FStage = TStage::BlockHeader;
            return;
        }
        const unsigned length = ValueWithExtra(e, FBits);
        Drop(DropBits(e));
        Refill();
        const uint32_t d = Lookup<kDistRootBits>(FDist, FBits);
        if (RealBits() < DropBits(d))
            return Fail(TInflateFault::InputEnded);
        if (d & kInvalid)
            return Fail(TInflateFault::DistanceCode);
        const unsigned distance = ValueWithExtra(d, FBits);
        Drop(DropBits(d));
        if (distance > Produced())
            return Fail(TInflateFault::DistanceTooFarBack);
        uint8_t* out = window + FOut;
        for (unsigned i = 0; i < length; ++i)
            out[i] = out[int64_t(i) - distance];
        FOut += length;
    }
}

void TFastInflate::CopyStored()
{
    while (FStoredLeft > 0) {
        const int64_t room = kWindowBytes - FOut;
        if (room == 0)
            return;
        const int64_t n = std::min({int64_t(FStoredLeft), room, int64_t(FInEnd - FIn)});
        if (n == 0)
            return Fail(TInflateFault::InputEnded);
        std::memcpy(FWindow.get() + FOut, FIn, size_t(n));
        FOut += n;
        FIn += n;
        FStoredLeft -= uint32_t(n);
    }
    FStage = TStage::BlockHeader;
}

void TFastInflate::ReadTrailer()
{
    Drop(FBitCount & 7);
    Refill();
    if (RealBits() < 32)
        return Fail(TInflateFault::InputEnded);
    const uint32_t stored = Bits(32);
    Drop(32);
    // The Adler-32 is stored with its highest byte first.
    if (((stored & 0xff) << 24 | (stored & 0xff00) << 8 | (stored >> 8 & 0xff00) | stored >> 24) != FAdler)
        return Fail(TInflateFault::DataCheck);
    FStage = TStage::Ended;
}
