#pragma once
// Entries by name, found by any text without making a string of it: a scene load looks up
// hundreds of names of sprites, ids and component types.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

template <class Entry>
using ByName = std::unordered_map<std::string, Entry, NameHash, std::equal_to<>>;

}  // namespace platform
