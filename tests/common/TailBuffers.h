#pragma once
// Buffers for sweeping row loops over small and odd lengths: each span lies at the very end of
// an allocation of its own, so that AddressSanitizer reports the first value read or written
// past it, and starts a few values into it, off the vector alignment. And bytes for readers in
// the same place.

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

/** The lengths around every vector width and block the loops use. */
inline const std::vector<int>& TailLengths()
{
    static const std::vector<int> lengths = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 129, 257};
    return lengths;
}

/** Offsets of a span's start in its allocation, in values. */
inline const std::vector<int>& TailOffsets()
{
    static const std::vector<int> offsets = {0, 1, 3};
    return offsets;
}

/** `before` values, `count` values and `after` values at the end of an allocation that starts
 *  `offset` values earlier; At() is the first of the count. Filled with random values. */
template <class T>
class TTailBuffer {
public:
    TTailBuffer(int count, int offset, std::mt19937& random, int before = 0, int after = 0)
        : FValues(size_t(offset + before + count + after)), FFirst(size_t(offset + before))
    {
        for (T& v : FValues)
            v = T(random());
    }
    T* At() { return FValues.data() + FFirst; }
    const T* At() const { return FValues.data() + FFirst; }
    /** The values from At() to the end, as they are now. */
    std::vector<T> Values() const { return {FValues.begin() + std::ptrdiff_t(FFirst), FValues.end()}; }

private:
    std::vector<T> FValues;
    size_t FFirst;
};

/** A copy of bytes in an allocation of exactly their size, seen as a QByteArray that does not
 *  copy them. A QByteArray's own data always ends in a NUL that is not counted in its size, so
 *  a reader that runs one byte past the end of one reads that NUL unseen; here nothing lies
 *  after the last byte, and AddressSanitizer reports the first byte read past it. */
class TTailBytes {
public:
    explicit TTailBytes(QByteArrayView bytes)
        : FData(std::make_unique_for_overwrite<char[]>(size_t(bytes.size())))
        , FBytes(QByteArray::fromRawData(FData.get(), bytes.size()))
    {
        if (!bytes.isEmpty())
            std::memcpy(FData.get(), bytes.data(), size_t(bytes.size()));
    }
    TTailBytes(const TTailBytes&) = delete;
    TTailBytes& operator=(const TTailBytes&) = delete;
    /** Valid while this object lives. */
    const QByteArray& Bytes() const { return FBytes; }
    operator const QByteArray&() const { return FBytes; }

private:
    std::unique_ptr<char[]> FData;
    QByteArray FBytes;
};
