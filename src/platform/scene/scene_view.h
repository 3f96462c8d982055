#pragma once
// The objects of one scene or template as built, before any of them lives: what the
// whole-scene checks inspect. Lookups go by the ids of the file, which its document places.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/scene/scene_error.h"

namespace platform {

class Engine;
class SceneLoader;
class Template;
struct SceneDocument;

struct BuiltObjects {
    std::vector<GameObject*> objects;    // in file order
    std::vector<Component*> components;  // of every object, object after object, in file order
};

class SceneView {
public:
    SceneView(SceneLoader& loader, Engine& engine, const SceneDocument& document,
              const BuiltObjects& built)
        : loader_(loader), engine_(engine), document_(document), built_(built) {}

    Engine& engine() const { return engine_; }
    const SceneDocument& document() const { return document_; }
    const std::vector<GameObject*>& objects() const { return built_.objects; }
    GameObject* object(std::string_view id) const;
    Component* component(std::string_view id) const;

    // Every T of the built objects, in file order.
    template <class T>
    std::vector<T*> components() const {
        std::vector<T*> found;
        for (Component* component : built_.components)
            if (auto* typed = dynamic_cast<T*>(component))
                found.push_back(typed);
        return found;
    }

    // Builds the template aside, shows it to the inspector and takes it down again; none of
    // it comes to life. For invariants that span a scene and its templates.
    Refusal inspect(const Template& original,
                    const std::function<Refusal(const SceneView&)>& inspector) const;

private:
    SceneLoader& loader_;
    Engine& engine_;
    const SceneDocument& document_;
    const BuiltObjects& built_;
};

}  // namespace platform
