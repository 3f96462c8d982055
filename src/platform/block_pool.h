#pragma once
// Storage for the scene's objects and components. A scene load makes hundreds of objects
// and a thousand components of a few dozen sizes, and the load after it first destroys as
// many of the same sizes: the blocks freed are kept by size and given out again, so that a
// load after the first takes its storage from the scene before it rather than from the
// allocator, which keeps only a few freed blocks of each size at hand.
//
// Each thread keeps its own blocks; a block may go back on another thread than the one that
// took it. What a thread keeps is freed when it ends.

#include <cstddef>
#include <new>

namespace platform {

// A block of at least `size` bytes, aligned for any ordinary type.
void* takeBlock(std::size_t size);
// A block of takeBlock, with the size it was asked for.
void giveBackBlock(void* block, std::size_t size) noexcept;

// The allocator of the pool, for the standard library's containers and shared pointers.
template <class T>
struct PoolAllocator {
    using value_type = T;
    // T is often a pointer (an object's list of children), whose blocks hold pointers.
    static constexpr std::size_t kValueBytes = sizeof(T);  // NOLINT(bugprone-sizeof-expression)

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>& /*other*/) {}

    T* allocate(std::size_t count) { return static_cast<T*>(takeBlock(count * kValueBytes)); }
    void deallocate(T* block, std::size_t count) noexcept {
        giveBackBlock(block, count * kValueBytes);
    }

    template <class U>
    friend bool operator==(const PoolAllocator& /*a*/, const PoolAllocator<U>& /*b*/) {
        return true;
    }
};

}  // namespace platform
