#include "platform/block_pool.h"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#define STARHOP_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STARHOP_POOL_POISONS 1
#endif
#endif

#ifdef STARHOP_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace platform {
namespace {

// Sizes are kept in steps of the alignment operator new gives; larger blocks than the
// largest step (a component with a big table of its own) go to the allocator as they come.
constexpr std::size_t kStep = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kLargestKept = 2048;
constexpr std::size_t kClasses = kLargestKept / kStep;

struct FreeBlock {
    FreeBlock* next;
};

// A kept block is off limits, but for the link to the next, until it is given out again:
// the sanitizers still catch a component used after it was destroyed.
void poison([[maybe_unused]] FreeBlock* block, [[maybe_unused]] std::size_t size) {
#ifdef STARHOP_POOL_POISONS
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(block) + sizeof(FreeBlock),
                              size - sizeof(FreeBlock));
#endif
}
void unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef STARHOP_POOL_POISONS
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}

class Pool {
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() {
        for (std::size_t c = 0; c < kClasses; ++c) {
            while (FreeBlock* block = kept_[c]) {
                kept_[c] = block->next;
                unpoison(block, sizeOf(c));
                ::operator delete(block);
            }
        }
        gone = true;
    }

    static std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
    static std::size_t sizeOf(std::size_t sizeClass) { return (sizeClass + 1) * kStep; }

    void* take(std::size_t sizeClass) {
        FreeBlock* block = kept_[sizeClass];
        if (!block)
            return ::operator new(sizeOf(sizeClass));
        kept_[sizeClass] = block->next;
        unpoison(block, sizeOf(sizeClass));
        return block;
    }

    void giveBack(void* block, std::size_t sizeClass) noexcept {
        auto* kept = static_cast<FreeBlock*>(block);
        kept->next = kept_[sizeClass];
        poison(kept, sizeOf(sizeClass));
        kept_[sizeClass] = kept;
    }

    // Once a thread's pool has gone (its last objects go after it), blocks come from the
    // allocator and go back to it.
    static thread_local bool gone;

private:
    std::array<FreeBlock*, kClasses> kept_{};
};

thread_local bool Pool::gone = false;

Pool& pool() {
    static thread_local Pool ofThread;
    return ofThread;
}

}  // namespace

void* takeBlock(std::size_t size) {
    if (size > kLargestKept)
        return ::operator new(size);
    // Of its class's size even now, since it may go back to a thread that keeps it.
    if (Pool::gone)
        return ::operator new(Pool::sizeOf(Pool::classOf(size)));
    return pool().take(Pool::classOf(size));
}

void giveBackBlock(void* block, std::size_t size) noexcept {
    if (!block)
        return;
    if (size > kLargestKept || Pool::gone) {
        ::operator delete(block);
        return;
    }
    pool().giveBack(block, Pool::classOf(size));
}

}  // namespace platform
