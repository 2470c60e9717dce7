// Fuzz harness of the hand-over block, what a later start sends the running instance over its
// socket (its command line): the block read into its strings. A block that reads holds no empty
// string and no NUL in one, and the strings written into a block again read back the same.
#include "fuzz/FuzzHarness.h"
#include "platform/system/SingleInstanceChannel.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunFuzzInput(data, size, [](const QByteArray& block) {
        const std::optional<QStringList> strings = DecodeHandOverBlock(block);
        if (!strings)
            return;
        for (const QString& s : *strings)
            if (s.isEmpty() || s.contains(QChar(0)))
                std::abort();
        // Damaged UTF-8 reads as U+FFFD, three bytes: the strings may no longer fit a block.
        if (const std::optional<QByteArray> again = EncodeHandOverBlock(*strings))
            if (DecodeHandOverBlock(*again) != strings)
                std::abort();
    });
}
