/*
 * Clones templates by passing the call to the loader each template carries, in the parent's engine
 * or, without a parent, in the current one.
 */
#include "platform/scene/template.h"

#include "platform/engine.h"
#include "platform/scene/scene_document.h"
#include "platform/scene/scene_loader.h"

namespace platform {

const std::string& Template::name() const {
    // Returned by reference, so the empty name must outlive the call.
    static const std::string none;
    return document_ ? document_->name : none;
}

GameObject& instantiate(const Template& original, GameObject* parent, Vec3 worldPosition,
                        float rotationZ) {
    assert(original && "clone a template, not none");
    Engine& engine = parent ? parent->engine() : Engine::current();
    return original.loader()->instantiate(engine, original, parent, &worldPosition, rotationZ);
}

GameObject& instantiate(const Template& original, GameObject* parent) {
    assert(original && "clone a template, not none");
    Engine& engine = parent ? parent->engine() : Engine::current();
    // The null position tells the loader to keep the template's own place.
    return original.loader()->instantiate(engine, original, parent, nullptr, 0);
}

}  // namespace platform
