/*
 * Turns ids of the file into built objects and components through the places the document keeps,
 * and hands template inspections to the loader.
 */
#include "platform/scene/scene_view.h"

#include "platform/scene/scene_document.h"
#include "platform/scene/scene_loader.h"

namespace platform {

GameObject* SceneView::object(std::string_view id) const {
    const IdPlace* place = document_.findId(id);
    return place && !place->component ? built_.objects[place->object] : nullptr;
}

Component* SceneView::component(std::string_view id) const {
    // The place's component index runs through the whole document, matching the flat components
    // list; an object's id gives null here.
    const IdPlace* place = document_.findId(id);
    return place && place->component ? built_.components[*place->component] : nullptr;
}

Refusal SceneView::inspect(const Template& original,
                           const std::function<Refusal(const SceneView&)>& inspector) const {
    return loader_.inspect(engine_, original, inspector);
}

}  // namespace platform
