/*
 * Runs SceneBuild to load a scene and to check, clone or inspect a template. Objects are created
 * first and their fields set after, and only a scene or a clone is kept. What is learned about a
 * document is stored under its address, so later builds can skip work. Setting a field that names
 * a template can lead back into resolveTemplate while an outer build is under way.
 */
#include "platform/scene/scene_loader.h"

#include <cassert>

#include "platform/scene/scene_build.h"

namespace platform {
namespace {

bool carries(const GameObject& root, const ComponentMatch& type) {
    for (const auto& component : root.components())
        if (type.matches(*component))
            return true;
    return false;
}

// A fault inside a template also says where the template was named.
[[noreturn]] void rethrowNamedAt(const SceneError& fault, std::string_view name,
                                 const FieldContext& at) {
    throw SceneError(std::string(fault.what()) + " (template \"" + std::string(name) +
                     "\", named at " + at.location() + ")");
}

}  // namespace

void SceneLoader::buildScene(Engine& engine, std::string_view name) {
    const SceneDocument& document = assets_.scene(name);
    SceneBuild build(*this, engine, document);
    build.createObjects(nullptr);
    build.setFields();
    build.runComponentChecks();
    // The scene's file and its templates are kept as read, so a scene that passed its
    // checks once passes them again: only its first load runs them.
    if (!checkedScenes_.contains(&document)) {
        build.runSceneChecks();
        // Marked only after the checks have returned, so a scene that fails is checked again at
        // its next load.
        checkedScenes_.insert(&document);
    }
    build.keep();
}

const DocumentLookups* SceneLoader::lookupsOf(const SceneDocument& document) const {
    auto found = lookups_.find(&document);
    return found == lookups_.end() ? nullptr : &found->second;
}

const DocumentLookups& SceneLoader::keepLookups(const SceneDocument& document,
                                                DocumentLookups&& lookups) {
    // If the document has lookups already, try_emplace leaves the argument alone, so callers
    // should go on with the returned reference.
    return lookups_.try_emplace(&document, std::move(lookups)).first->second;
}

BuiltObjects SceneLoader::takeBuiltLists() {
    if (spareLists_.empty())
        return {};
    BuiltObjects lists = std::move(spareLists_.back());
    spareLists_.pop_back();
    return lists;
}

void SceneLoader::giveBackBuiltLists(BuiltObjects lists) {
    // Clearing drops the pointers but keeps the vectors' room for the next build.
    lists.objects.clear();
    lists.components.clear();
    spareLists_.push_back(std::move(lists));
}

SceneBuilder SceneLoader::builder() {
    return [this](Engine& engine, int, const std::string& name) { buildScene(engine, name); };
}

void SceneLoader::install(Engine& engine) {
    engine.setScenes(assets_.sceneNames(), builder());
}

Template SceneLoader::templateNamed(Engine& engine, std::string_view name) {
    FieldContext at(assets_.displayName("templates"));
    return resolveTemplate(engine, name, nullptr, at);
}

Template SceneLoader::resolveTemplate(Engine& engine, std::string_view name,
                                      const ComponentMatch* rootType, FieldContext& at) {
    if (!assets_.hasTemplate(name))
        at.fail("no template " + platform::quoted(name) + " (" +
                assets_.displayName("templates/" + std::string(name) + ".json") + ")");
    const SceneDocument* document = nullptr;
    try {
        document = &assets_.templateDocument(name);
    } catch (const SceneError& fault) {
        rethrowNamedAt(fault, name, at);
    }
    // The check below may resolve further templates and insert into the map; references into a
    // std::map stay valid through that.
    TemplateState& state = templates_[document];
    const Template found(document, this);
    auto refuseRoot = [&] {
        at.fail("the template " + platform::quoted(name) + " has no " +
                registry_.typeName(rootType->type) + " on its root object");
    };
    // Also covers a way back through another template. Without this the two would build each other
    // without end.
    if (state.building) {
        // The template names itself while it is checked; its root has every component now.
        if (rootType && !carries(*state.building, *rootType))
            refuseRoot();
        return found;
    }
    // An answer for a type is kept even when it is no. A template checked without a root type is
    // built once more when first asked for with one.
    if (!state.checked || (rootType && !state.rootCarries.contains(rootType->type))) {
        try {
            check(engine, *document, state, rootType);
        } catch (const SceneError& fault) {
            rethrowNamedAt(fault, name, at);
        }
    }
    if (rootType && !state.rootCarries.at(rootType->type))
        refuseRoot();
    return found;
}

void SceneLoader::check(Engine& engine, const SceneDocument& document, TemplateState& state,
                        const ComponentMatch* rootType) {
    SceneBuild build(*this, engine, document);
    GameObject& root = build.createObjects(nullptr);
    state.building = &root;
    // Clears the mark on a throw as well. Declared after build, it is destroyed before it, so
    // building never points to a root already taken down.
    struct Done {
        TemplateState& state;
        ~Done() { state.building = nullptr; }
    } done{state};
    build.setFields();
    build.runComponentChecks();
    state.checked = true;
    if (rootType)
        state.rootCarries[rootType->type] = carries(root, *rootType);
}

GameObject& SceneLoader::instantiate(Engine& engine, const Template& original, GameObject* parent,
                                     const Vec3* worldPosition, float rotationZ) {
    assert(original && original.loader() == this && "clone a template of this loader");
    SceneBuild build(*this, engine, *original.document());
    GameObject& root = build.createObjects(parent);
    // Placed before the clone comes to life, so its first steps see the final position. Without a
    // world position rotationZ is not used.
    if (worldPosition) {
        root.transform().setPosition(*worldPosition);
        root.transform().setRotationZ(rotationZ);
    }
    build.setFields();
    build.runComponentChecks();
    build.keep();
    [[maybe_unused]] Ref<GameObject> alive(&root);
    engine.bringToLife();
    assert(alive && "a clone that destroys itself when created has nothing to return");
    return root;
}

// The component checks are not run here. The build ends with this call, so the inspector must not
// hold on to pointers from the view.
Refusal SceneLoader::inspect(Engine& engine, const Template& original,
                             const std::function<Refusal(const SceneView&)>& inspector) {
    assert(original && original.loader() == this && "inspect a template of this loader");
    SceneBuild build(*this, engine, *original.document());
    build.createObjects(nullptr);
    build.setFields();
    return inspector(build.view());
}

}  // namespace platform
