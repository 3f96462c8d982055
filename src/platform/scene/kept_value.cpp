/*
 * Numbers a build's objects and components by their position in its lists, so that a pointer held
 * by a field can be turned into an index that also fits a later build.
 */
#include "platform/scene/kept_value.h"

namespace platform {

BuildPlaces::BuildPlaces(const BuiltObjects& built) {
    objects_.reserve(built.objects.size());
    for (std::size_t i = 0; i < built.objects.size(); ++i)
        objects_.emplace(built.objects[i], i);
    components_.reserve(built.components.size());
    for (std::size_t i = 0; i < built.components.size(); ++i)
        components_.emplace(built.components[i], i);
}

// A pointer from outside the build gives none, which makes KeptValue refuse to keep it.
std::optional<std::size_t> BuildPlaces::placeOf(const GameObject* object) const {
    auto found = objects_.find(object);
    if (found == objects_.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::size_t> BuildPlaces::placeOf(const Component* component) const {
    auto found = components_.find(component);
    if (found == components_.end())
        return std::nullopt;
    return found->second;
}

}  // namespace platform
