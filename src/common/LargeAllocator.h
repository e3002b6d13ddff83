#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// An allocator for vectors that hold a whole account set's rows (tens of megabytes, filled once).
// Blocks of a few megabytes and more are mapped on their own, so that they go back to the system
// when freed; each starts on a 2 MB boundary, where a system that backs all memory with huge pages
// can use them. Huge pages are not asked for: on a virtual machine whose host takes back the free
// memory of its guests, a fresh huge page took up to 30 ms to fill, some twenty times what its
// small pages take, and a load of every movement fills hundreds of them. Smaller blocks come from
// the heap.
template <class T>
class LargeAllocator {
public:
    using value_type = T;

    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
#if defined(__linux__)
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kMapped) {
            const std::size_t size = rounded(bytes);
            // Mapped with a huge page of slack, trimmed so that the block starts on a huge page.
            void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (raw == MAP_FAILED)
                throw std::bad_alloc();
            const auto start = reinterpret_cast<std::uintptr_t>(raw);
            const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
            if (aligned > start)
                munmap(raw, aligned - start);
            if (const std::size_t tail = start + size + kHugePage - (aligned + size))
                munmap(reinterpret_cast<void*>(aligned + size), tail);
            return reinterpret_cast<T*>(aligned);
        }
#endif
        return std::allocator<T>().allocate(n);
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
#if defined(__linux__)
        if (n * sizeof(T) >= kMapped) {
            munmap(p, rounded(n * sizeof(T)));
            return;
        }
#endif
        std::allocator<T>().deallocate(p, n);
    }

    template <class U>
    bool operator==(const LargeAllocator<U>&) const noexcept
    {
        return true;
    }

private:
    static constexpr std::size_t kHugePage = std::size_t(2) << 20;
    static constexpr std::size_t kMapped = std::size_t(4) << 20;
    static std::size_t rounded(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
};
