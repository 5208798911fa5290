#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <memory>
#include <new>

namespace core {

// An allocator for the few large working arrays of one long job, such as laying out a file of a
// hundred thousand records. Blocks of kLargeBufferBytes and more, which the heap never keeps between uses
// (it maps each afresh, so that every job pays a fault for each of their 4 KB pages, a fifth of its
// time), are mapped here and asked for huge pages. Smaller blocks come from the heap as ever, which
// keeps them for the next job. Where huge pages are not granted, a mapping simply stays in small pages.
inline constexpr std::size_t kLargeBufferBytes = std::size_t{32} << 20;

template <class T> class LargeBufferAllocator {
public:
    using value_type = T;

    LargeBufferAllocator() = default;
    template <class U> LargeBufferAllocator(const LargeBufferAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        const std::size_t bytes = count * sizeof(T);
        if (bytes < kLargeBufferBytes) return std::allocator<T>().allocate(count);
        void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) throw std::bad_alloc();
        ::madvise(block, bytes, MADV_HUGEPAGE);
        return static_cast<T*>(block);
    }

    void deallocate(T* block, std::size_t count) noexcept {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < kLargeBufferBytes)
            std::allocator<T>().deallocate(block, count);
        else
            ::munmap(block, bytes);
    }

    template <class U> bool operator==(const LargeBufferAllocator<U>&) const noexcept { return true; }
};

} // namespace core
