// The program's operator new and delete on malloc and free, counted.
#include "tests/support/counting_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Both forms of new go through allocate, which updates shared atomic counters before it calls
// malloc; the deletes only free, so the totals never fall.
std::atomic<uint64_t> count{0};
std::atomic<uint64_t> bytes{0};
std::atomic<long> fail_in{0};

void* allocate(std::size_t n) {
    count.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(n, std::memory_order_relaxed);
    // Armed with 2, the first call lowers fail_in to 1; the second takes the 1, throws and leaves
    // 0, which disarms it.
    if (fail_in.load(std::memory_order_relaxed) > 0 &&
        fail_in.fetch_sub(1, std::memory_order_relaxed) == 1)
        throw std::bad_alloc();
    // malloc(0) may return null, which would pass for a failure here.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

uint64_t allocations() {
    return count.load(std::memory_order_relaxed);
}

uint64_t allocated_bytes() {
    return bytes.load(std::memory_order_relaxed);
}

void fail_allocation_in(long n) {
    fail_in.store(n, std::memory_order_relaxed);
}

void* operator new(std::size_t n) {
    return allocate(n);
}
void* operator new[](std::size_t n) {
    return allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// free needs no size, so it goes unused.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
