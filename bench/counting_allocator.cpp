#include "counting_allocator.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

// The C library's allocation functions are replaced for the whole program (glibc allows a
// program its own malloc, calloc, realloc and free) and count every block before they hand
// the work to glibc's own allocator. operator new in all its forms comes down to these, and
// so does code that calls malloc itself; nothing allocates on the heap past the count.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* memory);
}

namespace {
std::atomic<std::uint64_t> gAllocations{0};

void countBlock() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
}

// Each way of allocating once: each must add to the count, else the count proves nothing.
void checkEveryFormIsCounted() {
    auto counts = [](const char* form, auto allocateAndFree) {
        const std::uint64_t before = gAllocations.load();
        allocateAndFree();
        if (gAllocations.load() == before) {
            std::fprintf(stderr, "counting allocator: %s is not counted\n", form);
            std::abort();
        }
    };
    // Each block is kept in a volatile pointer, so that the allocation cannot be left out.
    counts("new", [] {
        int* volatile block = new int;
        delete block;
    });
    counts("new[]", [] {
        int* volatile block = new int[4];
        delete[] block;
    });
    counts("nothrow new", [] {
        int* volatile block = new (std::nothrow) int;
        delete block;
    });
    struct alignas(64) Wide {
        char bytes[64];
    };
    counts("aligned new", [] {
        Wide* volatile block = new Wide;
        delete block;
    });
    counts("aligned new[]", [] {
        Wide* volatile block = new Wide[2];
        delete[] block;
    });
    counts("malloc", [] {
        void* volatile block = std::malloc(8);
        std::free(block);
    });
    counts("calloc", [] {
        void* volatile block = std::calloc(2, 8);
        std::free(block);
    });
    counts("realloc", [] {
        void* volatile block = std::realloc(nullptr, 8);
        std::free(block);
    });
    counts("aligned_alloc", [] {
        void* volatile block = std::aligned_alloc(64, 64);
        std::free(block);
    });
}
}  // namespace

namespace bench {
std::uint64_t allocationCount() {
    static const bool checked = (checkEveryFormIsCounted(), true);
    (void)checked;
    return gAllocations.load(std::memory_order_relaxed);
}
}  // namespace bench

extern "C" {
void* malloc(std::size_t size) noexcept {
    countBlock();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    countBlock();
    return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) noexcept {
    countBlock();
    return __libc_realloc(memory, size);
}
void free(void* memory) noexcept {
    __libc_free(memory);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    countBlock();
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    countBlock();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** memory, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    countBlock();
    *memory = __libc_memalign(alignment, size);
    return *memory || size == 0 ? 0 : ENOMEM;
}
}
