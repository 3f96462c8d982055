#pragma once
// One build of a scene or template file into the engine, in passes: every object and
// component (unborn), then every field with its references, then the checks. Until it is
// kept, a build takes its objects down again when it goes, so a refused file leaves
// nothing behind in the scene.

#include <optional>

#include "platform/scene/field_context.h"
#include "platform/scene/kept_value.h"
#include "platform/scene/scene_document.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_view.h"

namespace platform {

class ComponentRegistry;
struct ComponentInfo;

class SceneBuild final : public FieldResolver {
public:
    SceneBuild(SceneLoader& loader, Engine& engine, const SceneDocument& document);
    ~SceneBuild() override;
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    // Returns the first object; a root of the file goes under rootParent.
    GameObject& createObjects(GameObject* rootParent);
    void setFields();
    void runComponentChecks();
    void runSceneChecks();
    // The objects stay, to be brought to life.
    void keep() { kept_ = true; }

    SceneView view() const { return SceneView(loader_, engine_, document_, built_); }

    const ComponentRegistry& registry() const override;
    Sprite sprite(std::string_view name, FieldContext& at) override;
    Sound sound(std::string_view name, FieldContext& at) override;
    Color color(std::string_view name, FieldContext& at) override;
    GameObject& object(std::string_view id, FieldContext& at) override;
    Component& component(std::string_view id, const ComponentMatch& type,
                         FieldContext& at) override;
    Template templateNamed(std::string_view name, const ComponentMatch* rootType,
                           FieldContext& at) override;

private:
    void addComponent(GameObject& object, const ComponentInfo& type);
    // The fields of a build after the document's first, from its lookups.
    void setKnownFields();
    // Of the document's first build, once a field has named something of it.
    const BuildPlaces& places();

    SceneLoader& loader_;
    Engine& engine_;
    const SceneDocument& document_;
    BuiltObjects built_;
    // The loader's once the document has been built; until then this build's own, made
    // as it goes and handed to the loader when every lookup has been made.
    const DocumentLookups* lookups_ = nullptr;
    DocumentLookups making_;
    std::optional<BuildPlaces> places_;
    // How many times a field has named an object, a component or a template of the build.
    std::uint64_t buildNamed_ = 0;
    bool kept_ = false;
};

}  // namespace platform
