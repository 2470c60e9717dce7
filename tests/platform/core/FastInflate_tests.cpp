// The inflater of in-memory zlib streams, on streams written bit by bit from the deflate format's
// tables, and the streaming reader on top of it: the bytes, zlib's reason for every refusal, and
// the pull at which the reader raises it (where zlib's inflate raised it).
#include "platform/core/FastInflate.h"
#include "platform/core/ZlibStreams.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

namespace {

/** A zlib stream written bit by bit: fields low bit first, Huffman codes high bit first. */
class TBitWriter {
public:
    explicit TBitWriter(std::vector<uint8_t> start = {0x78, 0x01}) : FBytes(std::move(start)) {}
    TBitWriter& Field(uint32_t value, unsigned bits)
    {
        for (unsigned i = 0; i < bits; ++i)
            Bit((value >> i) & 1);
        return *this;
    }
    TBitWriter& Code(uint32_t code, unsigned bits)
    {
        for (unsigned i = bits; i-- > 0;)
            Bit((code >> i) & 1);
        return *this;
    }
    TBitWriter& Align()
    {
        FUsed = 0;
        return *this;
    }
    TBitWriter& Bytes(const std::vector<uint8_t>& bytes)
    {
        Align();
        FBytes.insert(FBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    /** The Adler-32 of out, highest byte first, as the stream's end. */
    std::vector<uint8_t> EndedBy(const std::vector<uint8_t>& out)
    {
        const uint32_t a = uint32_t(adler32(1, out.data(), uInt(out.size())));
        return Bytes({uint8_t(a >> 24), uint8_t(a >> 16), uint8_t(a >> 8), uint8_t(a)}).FBytes;
    }
    std::vector<uint8_t> Unended() { return FBytes; }

private:
    void Bit(unsigned bit)
    {
        if (FUsed == 0)
            FBytes.push_back(0);
        FBytes.back() |= uint8_t(bit << FUsed);
        FUsed = (FUsed + 1) & 7;
    }
    std::vector<uint8_t> FBytes;
    unsigned FUsed = 0;
};

// The fixed code's codes (RFC 1951 3.2.6).
void FixedLiteral(TBitWriter& w, unsigned byte) { byte < 144 ? w.Code(0x30 + byte, 8) : w.Code(0x190 + byte - 144, 9); }
void FixedLength(TBitWriter& w, unsigned symbol) { symbol < 280 ? w.Code(symbol - 256, 7) : w.Code(0xc0 + symbol - 280, 8); }
void FixedEnd(TBitWriter& w) { w.Code(0, 7); }

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct TWhole {
    std::vector<uint8_t> Out;
    TInflateFault Fault = TInflateFault::None;
    bool Ended = false;
};

/** Inflates all of stream, piece by piece. */
TWhole Inflated(const std::vector<uint8_t>& stream)
{
    TFastInflate inflater(stream.data(), int64_t(stream.size()));
    TWhole whole;
    while (!inflater.Finished()) {
        inflater.DecodePiece();
        EXPECT_LE(inflater.PieceSize(), TFastInflate::HistoryBytes + TFastInflate::PieceBytes);
        whole.Out.insert(whole.Out.end(), inflater.Piece(), inflater.Piece() + inflater.PieceSize());
    }
    EXPECT_EQ(inflater.Produced(), int64_t(whole.Out.size()));
    whole.Fault = inflater.Fault();
    whole.Ended = inflater.Ended();
    return whole;
}

/** zlib's inflate of the same stream: its message, or "" once it ended. */
std::string ZlibMessage(const std::vector<uint8_t>& stream)
{
    std::vector<uint8_t> out(1 << 20);
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    int rc = inflate(&z, Z_NO_FLUSH);
    if (rc == Z_OK)
        rc = inflate(&z, Z_NO_FLUSH); // out of input: Z_BUF_ERROR
    const std::string message = rc == Z_DATA_ERROR && z.msg ? z.msg : rc == Z_STREAM_END ? "" : "(" + std::to_string(rc) + ")";
    inflateEnd(&z);
    return message;
}

QString PullError(TInflateSource& source, int64_t count)
{
    std::vector<char> room(size_t(count) + 1);
    try {
        source.Pull(room.data(), count);
    } catch (const EZDecompressionError& e) {
        return e.Message();
    }
    return QString();
}

const std::vector<uint8_t> kHelloStored =
    TBitWriter().Field(1, 1).Field(0, 2).Bytes({5, 0, 0xfa, 0xff}).Bytes(Bytes("hello")).EndedBy(Bytes("hello"));

} // namespace

TEST(FastInflate, StoredFixedAndDynamicBlocks)
{
    // Stored: header 78 01, BFINAL 1 BTYPE 00, LEN 5 NLEN ~5, the bytes, Adler-32 062c0215.
    EXPECT_EQ(kHelloStored, (std::vector<uint8_t>{0x78, 0x01, 0x01, 0x05, 0x00, 0xfa, 0xff, 'h', 'e', 'l', 'l', 'o', 0x06,
                                                  0x2c, 0x02, 0x15}));
    TWhole stored = Inflated(kHelloStored);
    EXPECT_TRUE(stored.Ended);
    EXPECT_EQ(stored.Out, Bytes("hello"));

    // Fixed: "abc", a match of 6 (symbol 260) at distance 3 (code 2), "~" (a 9-bit code), a match
    // of 258 (symbol 285) at distance 1 (code 0), the end of the block.
    TBitWriter fixed;
    fixed.Field(1, 1).Field(1, 2);
    for (char c : std::string("abc"))
        FixedLiteral(fixed, uint8_t(c));
    FixedLength(fixed, 260);
    fixed.Code(2, 5);
    FixedLiteral(fixed, 0xfe);
    FixedLength(fixed, 285);
    fixed.Code(0, 5);
    FixedEnd(fixed);
    std::vector<uint8_t> expected = Bytes("abcabcabc");
    expected.insert(expected.end(), 259, 0xfe);
    const std::vector<uint8_t> fixedStream = fixed.EndedBy(expected);
    EXPECT_EQ(Inflated(fixedStream).Out, expected);
    EXPECT_TRUE(Inflated(fixedStream).Ended);

    // Dynamic: 258 literal/length codes and one distance code. Literal/length lengths 'a' 'b' 256
    // 257 all 2 (codes 00 01 10 11), the distance code 0 alone of length 1 (an incomplete code,
    // which zlib takes). The code-length code: 18 of length 1 (code 0), 1 and 2 of length 2
    // (codes 10, 11), sent in the order 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1 (HCLEN 14).
    TBitWriter dynamic;
    dynamic.Field(1, 1).Field(2, 2).Field(1, 5).Field(0, 5).Field(14, 4);
    for (unsigned len : {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2})
        dynamic.Field(len, 3);
    dynamic.Code(0, 1).Field(97 - 11, 7);             // 97 zeros
    dynamic.Code(3, 2).Code(3, 2);                    // 'a' 'b': 2
    dynamic.Code(0, 1).Field(138 - 11, 7);            // 138 zeros
    dynamic.Code(0, 1).Field(19 - 11, 7);             // 19 zeros, up to 255
    dynamic.Code(3, 2).Code(3, 2);                    // 256, 257: 2
    dynamic.Code(2, 2);                               // distance 0: 1
    dynamic.Code(0, 2).Code(1, 2).Code(3, 2).Code(0, 1); // a b, a match of 3 at distance 1
    dynamic.Code(2, 2);                               // the end of the block
    const std::vector<uint8_t> dynamicStream = dynamic.EndedBy(Bytes("abbbb"));
    EXPECT_EQ(ZlibMessage(dynamicStream), "") << "the hand-made stream is sound";
    TWhole dyn = Inflated(dynamicStream);
    EXPECT_TRUE(dyn.Ended);
    EXPECT_EQ(dyn.Out, Bytes("abbbb"));
}

TEST(FastInflate, MatchesReachTheWholeHistoryAcrossPieces)
{
    // 32 KiB stored, then 1000 matches of 258 at distance 32768 (code 29, 13 extra bits of 8191):
    // the output repeats every 32 KiB, over the pieces and the history each keeps of the one before.
    std::vector<uint8_t> history(32768);
    for (size_t i = 0; i < history.size(); ++i)
        history[i] = uint8_t(i * 7 ^ i >> 8);
    TBitWriter w;
    w.Field(0, 1).Field(0, 2).Bytes({0x00, 0x80, 0xff, 0x7f}).Bytes(history);
    w.Field(1, 1).Field(1, 2);
    for (int i = 0; i < 1000; ++i) {
        FixedLength(w, 285);
        w.Code(29, 5).Field(8191, 13);
    }
    FixedEnd(w);
    std::vector<uint8_t> expected(32768 + 1000 * 258);
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = history[i % 32768];
    ASSERT_GT(expected.size(), size_t(TFastInflate::PieceBytes + TFastInflate::HistoryBytes));
    const std::vector<uint8_t> stream = w.EndedBy(expected);
    const TWhole whole = Inflated(stream);
    EXPECT_TRUE(whole.Ended);
    EXPECT_TRUE(whole.Out == expected);

    // One byte less of history: the first match reaches before the output's start.
    TBitWriter shortHistory;
    shortHistory.Field(0, 1).Field(0, 2).Bytes({0xff, 0x7f, 0x00, 0x80}).Bytes({history.begin(), history.end() - 1});
    shortHistory.Field(1, 1).Field(1, 2);
    FixedLength(shortHistory, 285);
    shortHistory.Code(29, 5).Field(8191, 13);
    const TWhole tooFar = Inflated(shortHistory.EndedBy({}));
    EXPECT_EQ(tooFar.Fault, TInflateFault::DistanceTooFarBack);
    EXPECT_EQ(tooFar.Out.size(), 32767u);
}

TEST(InflateSource, HandsOutTheStreamOverManyPullsOfOddSizes)
{
    std::vector<uint8_t> data(1500000);
    uint32_t noise = 57;
    for (size_t i = 0; i < data.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        data[i] = uint8_t((i / 96) % 241 + (noise >> 30));
    }
    for (int level : {1, 6, 9}) {
        std::vector<uint8_t> packed(compressBound(uLong(data.size())));
        uLongf size = uLongf(packed.size());
        ASSERT_EQ(compress2(packed.data(), &size, data.data(), uLong(data.size()), level), Z_OK);
        TInflateSource source(reinterpret_cast<const char*>(packed.data()), int64_t(size));
        std::vector<uint8_t> out;
        std::vector<uint8_t> room(300000);
        const int64_t sizes[] = {1, 3, 7, 4093, 65537, 229377, 17, 32769, 258};
        for (int pull = 0;; ++pull) {
            const int64_t n = source.Pull(room.data(), sizes[pull % 9]);
            if (n == 0)
                break;
            ASSERT_LE(n, sizes[pull % 9]);
            out.insert(out.end(), room.begin(), room.begin() + n);
            ASSERT_EQ(source.Inflated(), int64_t(out.size()));
        }
        EXPECT_TRUE(out == data) << level;
        EXPECT_EQ(source.Pull(room.data(), 1), 0);
    }
}

TEST(FastInflate, RefusesDamagedStreamsWithZlibsReasons)
{
    const auto stream = [](std::vector<uint8_t> start = {0x78, 0x01}) { return TBitWriter(std::move(start)); };
    const auto dynamicHeader = [&](unsigned hlit, unsigned hdist, unsigned hclen) {
        TBitWriter w = stream();
        w.Field(1, 1).Field(2, 2).Field(hlit, 5).Field(hdist, 5).Field(hclen, 4);
        return w;
    };
    // The code-length code of the dynamic test above (18: 0, 1: 10, 2: 11), for lengths
    // that follow.
    const auto withCodeLengthCode = [&](unsigned hlit, unsigned hdist) {
        TBitWriter w = dynamicHeader(hlit, hdist, 14);
        for (unsigned len : {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2})
            w.Field(len, 3);
        return w;
    };
    // A fixed block's "abc", 27 bits: what follows goes on in its last byte.
    TBitWriter abc = stream();
    abc.Field(1, 1).Field(1, 2);
    for (char c : std::string("abc"))
        FixedLiteral(abc, uint8_t(c));
    const std::vector<uint8_t> fixedAbc = abc.Unended();
    struct TCase {
        const char* Name;
        std::vector<uint8_t> Stream;
        TInflateFault Fault;
        size_t Produced;
    };
    std::vector<TCase> cases;
    cases.push_back({"header check", {0x78, 0x9d, 0x03, 0x00}, TInflateFault::HeaderCheck, 0});
    cases.push_back({"method", {0x79, 0x18, 0x03, 0x00}, TInflateFault::CompressionMethod, 0});
    cases.push_back({"window size", {0x88, 0x1c, 0x03, 0x00}, TInflateFault::WindowSize, 0});
    cases.push_back({"block type", stream().Field(1, 1).Field(3, 2).Unended(), TInflateFault::BlockType, 0});
    cases.push_back({"stored lengths", {0x78, 0x01, 0x01, 0x05, 0x00, 0xfb, 0xff, 'h'}, TInflateFault::StoredLengths, 0});
    cases.push_back({"287 literal/length symbols", dynamicHeader(30, 0, 0).Field(0, 12).Unended(), TInflateFault::SymbolCounts, 0});
    cases.push_back({"31 distance symbols", dynamicHeader(0, 30, 0).Field(0, 12).Unended(), TInflateFault::SymbolCounts, 0});
    cases.push_back({"over-subscribed code-length code", dynamicHeader(0, 0, 0).Field(01111, 12).Unended(),
                     TInflateFault::CodeLengthsSet, 0});
    cases.push_back({"incomplete code-length code", dynamicHeader(0, 0, 0).Field(1, 12).Unended(),
                     TInflateFault::CodeLengthsSet, 0});
    {
        // A code-length code with 16 (code 0), 1 (10) and 18 (11); a repeat of the length before
        // as the first.
        TBitWriter w = dynamicHeader(1, 0, 14);
        for (unsigned len : {1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2})
            w.Field(len, 3);
        w.Code(0, 1).Field(0, 2);
        cases.push_back({"a repeat of no length", w.Unended(), TInflateFault::BitLengthRepeat, 0});
    }
    cases.push_back({"a repeat past the lengths", withCodeLengthCode(1, 0).Code(0, 1).Field(127, 7).Code(0, 1).Field(127, 7).Code(0, 1).Field(0, 7).Unended(),
                     TInflateFault::BitLengthRepeat, 0});
    {
        // All 259 lengths zero: no end of block.
        TBitWriter w = withCodeLengthCode(1, 0);
        w.Code(0, 1).Field(127, 7).Code(0, 1).Field(110, 7);
        cases.push_back({"no end of block", w.Unended(), TInflateFault::MissingEndOfBlock, 0});
    }
    {
        // 'a' 'b' 'c' and 256 of length 1: over-subscribed.
        TBitWriter w = withCodeLengthCode(0, 0);
        w.Code(0, 1).Field(97 - 11, 7).Code(2, 2).Code(2, 2).Code(2, 2);
        w.Code(0, 1).Field(138 - 11, 7).Code(0, 1).Field(18 - 11, 7).Code(2, 2).Code(2, 2);
        cases.push_back({"over-subscribed literal/length code", w.Unended(), TInflateFault::LiteralLengthsSet, 0});
    }
    {
        // 'a' 'b' 256 257 of 2 bits, then two distance codes of 2 bits: incomplete.
        TBitWriter w = withCodeLengthCode(1, 1);
        w.Code(0, 1).Field(97 - 11, 7).Code(3, 2).Code(3, 2);
        w.Code(0, 1).Field(138 - 11, 7).Code(0, 1).Field(19 - 11, 7).Code(3, 2).Code(3, 2).Code(3, 2).Code(3, 2);
        cases.push_back({"incomplete distance code", w.Unended(), TInflateFault::DistancesSet, 0});
    }
    {
        TBitWriter w = abc;
        w.Code(0xc6, 8); // 286
        cases.push_back({"literal/length code 286", w.Unended(), TInflateFault::LiteralLengthCode, 3});
    }
    {
        TBitWriter w = abc;
        FixedLength(w, 257);
        w.Code(30, 5);
        cases.push_back({"distance code 30", w.Unended(), TInflateFault::DistanceCode, 3});
    }
    {
        TBitWriter w = abc;
        FixedLength(w, 257);
        w.Code(3, 5); // distance 4 after 3 bytes
        cases.push_back({"distance too far back", w.Unended(), TInflateFault::DistanceTooFarBack, 3});
    }
    {
        std::vector<uint8_t> badCheck = kHelloStored;
        badCheck.back() ^= 1;
        cases.push_back({"Adler-32", badCheck, TInflateFault::DataCheck, 5});
    }
    cases.push_back({"preset dictionary", {0x78, 0x20, 0, 0, 0, 1, 0x03, 0x00}, TInflateFault::NeedsDictionary, 0});
    // Cut short: in the header, after it, in a stored block's lengths, in its bytes, before and
    // in the Adler-32, in the middle of a code.
    for (size_t keep : {0, 1, 2, 5, 9, 12, 14})
        cases.push_back({"cut short", {kHelloStored.begin(), kHelloStored.begin() + keep}, TInflateFault::InputEnded,
                         keep > 7 ? std::min<size_t>(keep - 7, 5) : 0});
    cases.push_back({"cut in a code", {fixedAbc.begin(), fixedAbc.end() - 1}, TInflateFault::InputEnded, 2});

    for (const TCase& c : cases) {
        const TWhole whole = Inflated(c.Stream);
        EXPECT_FALSE(whole.Ended) << c.Name;
        EXPECT_EQ(whole.Fault, c.Fault) << c.Name;
        EXPECT_EQ(whole.Out.size(), c.Produced) << c.Name;
        const std::string zlib = c.Fault == TInflateFault::InputEnded ? "(-5)" : c.Fault == TInflateFault::NeedsDictionary ? "(2)" : InflateFaultText(c.Fault);
        EXPECT_EQ(ZlibMessage(c.Stream), zlib) << c.Name << ": zlib's own verdict";
        // The reader says "data error" for every damage, as it did with zlib's inflate.
        TInflateSource source(reinterpret_cast<const char*>(c.Stream.data()), int64_t(c.Stream.size()));
        if (!c.Stream.empty()) {
            EXPECT_EQ(PullError(source, 1 << 20), QStringLiteral("data error")) << c.Name;
        }
    }
    EXPECT_STREQ(InflateFaultText(TInflateFault::StoredLengths), "invalid stored block lengths");
    EXPECT_STREQ(InflateFaultText(TInflateFault::DataCheck), "incorrect data check");
    EXPECT_STREQ(InflateFaultText(TInflateFault::HeaderCheck), "incorrect header check");
}

TEST(InflateSource, RaisesAtThePullWhereZlibRaised)
{
    // zlib reads on behind the bytes asked for until it needs room for the next: a fault it finds
    // while reading codes comes with the bytes before it; a distance too far back, input that
    // ends, and more than the limit only with the pull that asks for one byte more.
    TBitWriter abc;
    abc.Field(1, 1).Field(1, 2);
    for (char c : std::string("abc"))
        FixedLiteral(abc, uint8_t(c));
    const auto then = [&](auto write) {
        TBitWriter w = abc;
        write(w);
        return w.Unended();
    };
    const std::vector<uint8_t> badDistanceCode = then([](TBitWriter& w) { FixedLength(w, 257); w.Code(30, 5); });
    const std::vector<uint8_t> tooFarBack = then([](TBitWriter& w) { FixedLength(w, 257); w.Code(3, 5); });
    std::vector<uint8_t> badCheck = kHelloStored;
    badCheck.back() ^= 1;
    const std::vector<uint8_t> cut(kHelloStored.begin(), kHelloStored.end() - 4);

    struct TCase {
        const char* Name;
        const std::vector<uint8_t>* Stream;
        int64_t Limit;
        int64_t First;       // the first pull's size, which hands out every byte before the fault
        QString FirstError;  // what the first pull raises
        QString SecondError; // and a pull of one more
    };
    const QString data = QStringLiteral("data error");
    const QString none;
    const TCase cases[] = {
        {"an invalid code right behind", &badDistanceCode, InflateCap(), 3, data, data},
        {"a distance too far back right behind", &tooFarBack, InflateCap(), 3, none, data},
        {"a bad check right behind", &badCheck, InflateCap(), 5, data, data},
        {"input ending right behind", &cut, InflateCap(), 5, none, data},
        {"the limit reached", &kHelloStored, 4, 4, none, InflateCapText(4)},
        {"the limit passed", &kHelloStored, 4, 5, InflateCapText(4), InflateCapText(4)},
        {"a stream ending at the limit", &kHelloStored, 5, 6, none, none},
        {"a distance too far back at the limit", &tooFarBack, 3, 4, data, data},
        {"a bad check at the limit", &badCheck, 5, 5, data, data},
    };
    for (const TCase& c : cases) {
        TInflateSource source(reinterpret_cast<const char*>(c.Stream->data()), int64_t(c.Stream->size()), c.Limit);
        EXPECT_EQ(PullError(source, c.First), c.FirstError) << c.Name;
        EXPECT_EQ(source.Inflated(), std::min<int64_t>(c.First, c.Limit)) << c.Name;
        EXPECT_EQ(PullError(source, 1), c.SecondError) << c.Name;
    }
}
