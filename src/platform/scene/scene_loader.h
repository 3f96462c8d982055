#pragma once
// Builds scenes and template clones from the asset catalogue into the engine. A scene load
// builds every object, component and field of the file, resolves every reference and runs
// every check before anything lives (a file that passed its checks once passes them again:
// the builds after its first skip them); the engine then brings it to life. A template named
// in a field is checked whole (built aside and taken down again) when the field is read,
// so a bad template is refused with the scene that names it, not at its first clone.
//
//     platform::Assets assets;                // assets/ of the build
//     platform::ComponentRegistry registry;   // then registerPathComponents(registry), ...
//     platform::SceneLoader loader(assets, registry);
//     loader.install(engine);                 // the scene list and its builder
//     engine.loadScene(0);
//
// The catalogue, the registry and the loader outlive every engine that uses them.

#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine.h"
#include "platform/scene/assets.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_view.h"
#include "platform/scene/template.h"

namespace platform {

// A component of a document as the registry knows it, looked up once per document: its
// type, its fields in the file's order, and its checks. A field keeps the value the first
// build read, for the builds after it to copy, or to make again of their own objects where
// it named something of the build (platform/scene/kept_value.h); what cannot be kept so is
// read again from the file by every build.
struct ComponentLookup {
    struct FieldValue {
        const ComponentInfo::Field* field = nullptr;
        ComponentInfo::Copy copy;  // none for a value read again
        const std::string* name = nullptr;
        const nlohmann::json* value = nullptr;
    };
    const ComponentInfo* type = nullptr;
    std::vector<FieldValue> fields;
    bool readsAgain = false;  // whether any of its fields is read again
    std::vector<const ComponentInfo::Check*> checks;
};
// By object, then by component, in the file's order.
using DocumentLookups = std::vector<std::vector<ComponentLookup>>;

class SceneLoader {
public:
    SceneLoader(Assets& assets, const ComponentRegistry& registry)
        : assets_(assets), registry_(registry) {}
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    Assets& assets() const { return assets_; }
    const ComponentRegistry& registry() const { return registry_; }

    // Builds the scene's objects unborn; throws SceneError and leaves nothing behind.
    void buildScene(Engine& engine, std::string_view name);
    SceneBuilder builder();
    // Gives the engine the scene list of the catalogue, built by this loader.
    void install(Engine& engine);

    // A checked template by name, for game code and tests; throws SceneError.
    Template templateNamed(Engine& engine, std::string_view name);
    template <class T>
    TemplateOf<T> templateOf(Engine& engine, std::string_view name) {
        ComponentMatch root = componentMatch<T>();
        FieldContext at(assets_.displayName("templates"));
        return TemplateOf<T>(resolveTemplate(engine, name, &root, at));
    }

    // Without a world position the root keeps the template's own, local to the parent.
    GameObject& instantiate(Engine& engine, const Template& original, GameObject* parent,
                            const Vec3* worldPosition, float rotationZ);
    Refusal inspect(Engine& engine, const Template& original,
                    const std::function<Refusal(const SceneView&)>& inspector);

    // The lookups of a document once one build has made them all; none before. The first
    // that are kept stay.
    const DocumentLookups* lookupsOf(const SceneDocument& document) const;
    const DocumentLookups& keepLookups(const SceneDocument& document, DocumentLookups&& lookups);

    // A template named in a field at `at`; with a root type, its root must carry one.
    Template resolveTemplate(Engine& engine, std::string_view name, const ComponentMatch* rootType,
                             FieldContext& at);

    // Whether the components of a build of the document have passed their checks.
    bool componentsChecked(const SceneDocument& document) const {
        return componentsChecked_.contains(&document);
    }
    void componentsPassed(const SceneDocument& document) { componentsChecked_.insert(&document); }

    // Empty lists for a build, with the room of one that went before: a scene load makes
    // dozens of builds, and a list as long as a scene's is costly to make again.
    BuiltObjects takeBuiltLists();
    void giveBackBuiltLists(BuiltObjects lists);

private:
    struct TemplateState {
        bool checked = false;
        GameObject* building = nullptr;  // the root while the template is being checked
        std::map<std::type_index, bool> rootCarries;
    };
    void check(Engine& engine, const SceneDocument& document, TemplateState& state,
               const ComponentMatch* rootType);

    Assets& assets_;
    const ComponentRegistry& registry_;
    std::map<const SceneDocument*, TemplateState> templates_;
    std::map<const SceneDocument*, DocumentLookups> lookups_;
    std::set<const SceneDocument*> checkedScenes_;
    std::set<const SceneDocument*> componentsChecked_;
    std::vector<BuiltObjects> spareLists_;
};

}  // namespace platform
