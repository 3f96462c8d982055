#pragma once
// Templates: object trees authored once in assets/templates/ and cloned into the running
// scene. A clone is built whole (objects, components, fields, references inside the clone)
// and then comes to life at once, so its when-created steps have run when the call returns.

#include <cassert>
#include <string>

#include "platform/game_object.h"
#include "platform/math.h"

namespace platform {

class SceneLoader;
struct SceneDocument;

// A template as game code holds it, or none. It stays valid as long as the loader that
// gave it.
class Template {
public:
    Template() = default;
    Template(const SceneDocument* document, SceneLoader* loader)
        : document_(document), loader_(loader) {}

    explicit operator bool() const { return document_ != nullptr; }
    // Empty for none.
    const std::string& name() const;
    const SceneDocument* document() const { return document_; }
    SceneLoader* loader() const { return loader_; }

    friend bool operator==(const Template&, const Template&) = default;

private:
    const SceneDocument* document_ = nullptr;
    SceneLoader* loader_ = nullptr;
};

// Clones the template under parent (none: a root of the scene). The root stands at the
// given world position and rotation; the rest keep their places relative to it.
GameObject& instantiate(const Template& original, GameObject* parent, Vec3 worldPosition,
                        float rotationZ = 0);
// Clones the template under parent, its root at the template's own position and rotation,
// taken as local to the parent.
GameObject& instantiate(const Template& original, GameObject* parent);

// A template whose root object carries a T, checked when the scene data names it.
template <class T>
class TemplateOf : public Template {
public:
    TemplateOf() = default;
    explicit TemplateOf(const Template& checked) : Template(checked) {}

    // The T on the clone's root.
    T& instantiate(GameObject* parent, Vec3 worldPosition, float rotationZ = 0) const {
        return rootOf(platform::instantiate(*this, parent, worldPosition, rotationZ));
    }
    T& instantiate(GameObject* parent) const {
        return rootOf(platform::instantiate(*this, parent));
    }

private:
    static T& rootOf(GameObject& root) {
        T* carried = root.getComponent<T>();
        assert(carried && "the template was checked to carry this type on its root");
        return *carried;
    }
};

}  // namespace platform
