#pragma once
// Room in the lists that the engine keeps between frames, made as soon as what they may come
// to hold grows (objects made, shapes added), so that the frame that fills them allocates
// nothing. The room at least doubles when it grows, so that making it as things come one by
// one costs a constant amount a thing.

#include <algorithm>
#include <cstddef>

namespace platform {

template <class... Lists>
void makeRoom(std::size_t count, Lists&... lists) {
    auto grow = [count](auto& list) {
        if (list.capacity() < count)
            list.reserve(std::max(count, 2 * list.capacity()));
    };
    (grow(lists), ...);
}

}  // namespace platform
