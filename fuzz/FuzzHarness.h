#pragma once
// What every harness shares: the input as a QByteArray over the fuzzer's own buffer (no copy,
// so an over-read is seen), and the reader's Exception taken as its clean refusal.

#include "platform/core/Exceptions.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

template <class Read>
int RunFuzzInput(const uint8_t* data, size_t size, Read read)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        read(bytes);
    } catch (const Exception&) {
    }
    return 0;
}

/** The harness of an image decoder of the form void Decode(const QByteArray&, TBitmap32&). */
#define VELMORAN_IMAGE_FUZZER(decode)                                                            \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)                     \
    {                                                                                           \
        return RunFuzzInput(data, size, [](const QByteArray& bytes) {                           \
            TBitmap32 bitmap;                                                                   \
            decode(bytes, bitmap);                                                              \
        });                                                                                     \
    }
