#pragma once
// What a field's value keeps of the build that first read its file, so that the builds after
// it make the same value of their own without reading the file again. A reference keeps the
// place, among the build's objects or components, of what it names, and each later build
// takes its own from that place; a template is the same for every build. A value of any
// other kind that names something of the build (a record holding a reference) is read again
// from the file by every build.

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/component_cast.h"
#include "platform/ref.h"
#include "platform/scene/scene_view.h"
#include "platform/scene/template.h"

namespace platform {

// The objects and components of the first build of a file by their place in it.
class BuildPlaces {
public:
    explicit BuildPlaces(const BuiltObjects& built);
    // None for what the build did not make.
    std::optional<std::size_t> placeOf(const GameObject* object) const;
    std::optional<std::size_t> placeOf(const Component* component) const;

private:
    std::unordered_map<const GameObject*, std::size_t> objects_;
    std::unordered_map<const Component*, std::size_t> components_;
};

// The place of a reference to none.
inline constexpr std::size_t kNoPlace = static_cast<std::size_t>(-1);

// Values of M are read again by every build unless a specialisation is keepable, saying how:
//     using Kept = ...;
//     // None: read it again.
//     static std::optional<Kept> keep(const M& value, const BuildPlaces& places);
//     static void make(const Kept& kept, M& out, const BuiltObjects& built);
template <class M>
struct KeptValue {
    static constexpr bool keepable = false;
};

template <class T>
struct KeptValue<Ref<T>> {
    static constexpr bool keepable = true;
    using Kept = std::size_t;
    static std::optional<Kept> keep(const Ref<T>& value, const BuildPlaces& places) {
        if (!value)
            return kNoPlace;
        return places.placeOf(value.get());
    }
    static void make(Kept place, Ref<T>& out, const BuiltObjects& built) {
        if (place == kNoPlace)
            out = nullptr;
        else if constexpr (std::is_same_v<T, GameObject>)
            out = built.objects[place];
        else
            out = componentCast<T>(built.components[place]);
    }
};

template <>
struct KeptValue<Template> {
    static constexpr bool keepable = true;
    using Kept = Template;
    static std::optional<Kept> keep(const Template& value, const BuildPlaces& /*places*/) {
        return value;
    }
    static void make(const Kept& kept, Template& out, const BuiltObjects& /*built*/) { out = kept; }
};

template <class T>
struct KeptValue<TemplateOf<T>> {
    static constexpr bool keepable = true;
    using Kept = TemplateOf<T>;
    static std::optional<Kept> keep(const TemplateOf<T>& value, const BuildPlaces& /*places*/) {
        return value;
    }
    static void make(const Kept& kept, TemplateOf<T>& out, const BuiltObjects& /*built*/) {
        out = kept;
    }
};

template <class T>
requires KeptValue<T>::keepable struct KeptValue<std::vector<T>> {
    static constexpr bool keepable = true;
    using Kept = std::vector<typename KeptValue<T>::Kept>;
    static std::optional<Kept> keep(const std::vector<T>& value, const BuildPlaces& places) {
        Kept items;
        items.reserve(value.size());
        for (const T& item : value) {
            auto kept = KeptValue<T>::keep(item, places);
            if (!kept)
                return std::nullopt;
            items.push_back(std::move(*kept));
        }
        return items;
    }
    static void make(const Kept& kept, std::vector<T>& out, const BuiltObjects& built) {
        // A list of its own length, as reading it makes one.
        std::vector<T> items;
        items.reserve(kept.size());
        for (const auto& item : kept)
            KeptValue<T>::make(item, items.emplace_back(), built);
        out = std::move(items);
    }
};

}  // namespace platform
