#pragma once

#include <malloc.h>
#include <sys/mman.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

namespace core {

// An allocator for the few large working arrays of one long job, such as laying out a file of a
// hundred thousand records. Blocks of kLargeBufferBytes and more, which the heap never keeps between uses
// (it maps each afresh, so that every job pays a fault for each of their 4 KB pages, a fifth of its
// time), are mapped here and asked for huge pages. Smaller blocks come from the heap as ever. Where huge
// pages are not granted, a mapping simply stays in small pages.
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

// What a job keeps of its working memory for the next one (BufferKeep): an array or buffer that grew
// past this gives its memory back when the job ends, so that a long list leaves nothing behind it in
// the process, while the few pages of a short one (the user defaults, a short download list) stay in
// place for the next write.
inline constexpr std::size_t kKeptBufferBytes = std::size_t{256} << 10;

// Empties a working array for the next job: it keeps its room while that is small, and gives its memory
// back otherwise. Answers whether it gave memory back.
template <class Array> bool emptyForNextJob(Array& array) {
    if (array.capacity() * sizeof(typename Array::value_type) <= kKeptBufferBytes) {
        array.clear();
        return false;
    }
    Array().swap(array);
    return true;
}

// After a job that gave large arrays back: the heap keeps the pages of blocks freed in its midst, and
// once a large block was freed it serves later ones of that size from itself instead of mapping them,
// so the pages are handed back to the system here.
inline void returnFreedPages() {
    ::malloc_trim(0);
}

// Bytes laid out afresh on each use: a block that only grows, never filled with zeros before it is
// written. What room() answers holds whatever the last use left there.
class ScratchBytes {
public:
    ScratchBytes() = default;
    ScratchBytes(ScratchBytes&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_capacity(std::exchange(other.m_capacity, 0)) {}
    ScratchBytes& operator=(ScratchBytes&& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_capacity, other.m_capacity);
        return *this;
    }
    ~ScratchBytes() { release(); }

    // At least size bytes to write into.
    char* room(std::size_t size) {
        if (size > m_capacity) {
            release();
            m_data = LargeBufferAllocator<char>().allocate(size);
            m_capacity = size;
        }
        return m_data;
    }

    // Gives the block back when it is larger than what is kept between jobs; answers whether it did.
    bool releaseIfLarge() noexcept {
        if (m_capacity <= kKeptBufferBytes) return false;
        release();
        return true;
    }

private:
    void release() noexcept {
        if (m_data) LargeBufferAllocator<char>().deallocate(m_data, m_capacity);
        m_data = nullptr;
        m_capacity = 0;
    }

    char* m_data = nullptr;
    std::size_t m_capacity = 0;
};

// The working arrays of one kind of job, kept from one job to the next: a job takes the set and gives it
// back when done, each array emptied by emptyForNextJob, so that a short file written again and again is
// laid out in memory already in place while a long one's tens of megabytes go back to the system. One set
// is kept; a job that runs while another holds it starts with a set of its own.
template <class Buffers> class BufferKeep {
public:
    static Buffers take() {
        std::lock_guard lock(mutex());
        return std::exchange(kept(), Buffers{});
    }
    static void giveBack(Buffers&& buffers) {
        std::lock_guard lock(mutex());
        kept() = std::move(buffers);
    }

private:
    // Never destroyed: a job may still end while the program's statics are torn down.
    static std::mutex& mutex() {
        static auto* mutex = new std::mutex;
        return *mutex;
    }
    static Buffers& kept() {
        static auto* buffers = new Buffers;
        return *buffers;
    }
};

} // namespace core
