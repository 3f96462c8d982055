#include "platform/scene/scene_view.h"

#include "platform/scene/scene_loader.h"

namespace platform {

GameObject* SceneView::object(std::string_view id) const {
    auto it = built_.objectIds.find(id);
    return it == built_.objectIds.end() ? nullptr : it->second;
}

Component* SceneView::component(std::string_view id) const {
    auto it = built_.componentIds.find(id);
    return it == built_.componentIds.end() ? nullptr : it->second;
}

Refusal SceneView::inspect(const Template& original,
                           const std::function<Refusal(const SceneView&)>& inspector) const {
    return loader_.inspect(engine_, original, inspector);
}

}  // namespace platform
