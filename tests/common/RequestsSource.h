#pragma once
// A stream source over bytes in memory that keeps the size of every request a stream made of it:
// the tests of streams read as they are pulled see what went through the window and what went
// straight into a reader's buffer.

#include "platform/core/Streams.h"

#include <vector>

class TRequestsSource : public TStreamSource {
public:
    explicit TRequestsSource(QByteArray bytes) : FBytes(std::move(bytes)) {}
    int64_t Pull(void* out, int64_t count) override
    {
        Requests.push_back(count);
        return FBytes.Pull(out, count);
    }
    std::vector<int64_t> Requests;

private:
    TBytesSource FBytes;
};
