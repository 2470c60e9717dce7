#pragma once
// The memory that bitmaps keep their pixels in. A large picture gets pages of its own from the
// kernel, aligned to the huge-page size and marked for huge pages (madvise MADV_HUGEPAGE), so
// that where the kernel can it backs the picture with a few huge pages instead of thousands of
// small ones: its first touches and its walks cost a fraction, and the user sets nothing for it.
// Smaller pictures come from the ordinary heap.
//
// The storage is never filled by itself: TPixelVector's resize leaves new pixels as the memory
// gives them, so a decoder that writes every pixel pays for no fill first. Whoever needs
// defined pixels fills them (TBitmap32::SetSize does, and skips it where the memory is fresh
// from the kernel and so reads as zero).

#include "platform/gfx/Color32.h"

#include <cstddef>
#include <new>
#include <vector>

namespace PixelMemory {
/** The huge-page size that large storage is aligned to. */
constexpr size_t HugePageBytes = size_t(2) << 20;
/** Storage of at least this many bytes is mapped from the kernel on its own (see above). */
constexpr size_t LargeBytes = HugePageBytes;

/** Storage for bytes bytes (never null; raises std::bad_alloc). */
void* Allocate(size_t bytes);
/** Gives back what Allocate(bytes) answered. */
void Free(void* storage, size_t bytes) noexcept;
/** True when Allocate(bytes) answers memory fresh from the kernel, which reads as zero bytes. */
inline bool FreshIsZero(size_t bytes) { return bytes >= LargeBytes; }
}

/** An allocator over PixelMemory whose elements are default-initialised: a resize leaves new
 *  pixels unwritten. */
template <class T>
class TPixelAllocator {
public:
    using value_type = T;
    TPixelAllocator() noexcept = default;
    template <class U>
    TPixelAllocator(const TPixelAllocator<U>&) noexcept {}

    T* allocate(size_t count)
    {
        if (count > size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(PixelMemory::Allocate(count * sizeof(T)));
    }
    void deallocate(T* storage, size_t count) noexcept { PixelMemory::Free(storage, count * sizeof(T)); }

    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
    }

    template <class U>
    bool operator==(const TPixelAllocator<U>&) const noexcept { return true; }
};

/** Pixels, rows top first: the storage of TBitmap32 and of the decoders' images. */
using TPixelVector = std::vector<TColor32, TPixelAllocator<TColor32>>;
