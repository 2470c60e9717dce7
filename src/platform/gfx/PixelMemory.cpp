#include "platform/gfx/PixelMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

size_t PageBytes()
{
    static const size_t bytes = size_t(sysconf(_SC_PAGE_SIZE));
    return bytes;
}

size_t RoundUp(size_t value, size_t unit) { return (value + unit - 1) / unit * unit; }

/** The mapping of a large storage: whole small pages, starting on a huge-page boundary. Its tail
 *  beyond the last whole huge page stays in small pages, so no memory is taken beyond the
 *  picture's own. */
void* MapLarge(size_t bytes)
{
    const size_t length = RoundUp(bytes, PageBytes());
    const size_t span = length + PixelMemory::HugePageBytes;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto base = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t start = RoundUp(base, PixelMemory::HugePageBytes);
    if (start > base)
        munmap(mapped, start - base);
    const uintptr_t end = start + length;
    if (base + span > end)
        munmap(reinterpret_cast<void*>(end), base + span - end);
    // A kernel without transparent huge pages refuses the advice: the pages are small then.
    madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

} // namespace

void* PixelMemory::Allocate(size_t bytes)
{
    if (bytes >= LargeBytes)
        return MapLarge(bytes);
    return ::operator new(bytes == 0 ? 1 : bytes);
}

void PixelMemory::Free(void* storage, size_t bytes) noexcept
{
    if (!storage)
        return;
    if (bytes >= LargeBytes)
        munmap(storage, RoundUp(bytes, PageBytes()));
    else
        ::operator delete(storage);
}
