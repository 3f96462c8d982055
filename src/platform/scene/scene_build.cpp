/*
 * Builds a document's objects and fills them in, with each pass relying on the one before:
 * createObjects, setFields, then the checks, and keep() at the end. The first build of a document
 * finds types and fields by name and records what it found; later builds take those lookups from
 * the loader and mostly copy values. While fields are read, the build is also the resolver that
 * turns names and ids into assets, templates and its own objects. A refusal throws, and the
 * destructor then removes what was built.
 */
#include "platform/scene/scene_build.h"

#include <cassert>

#include "platform/engine.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"

namespace platform {

// The lists are on loan from the loader and go back in the destructor, whether or not the build is
// kept. Null lookups mark the document's first build and decide the path taken in createObjects
// and setFields.
SceneBuild::SceneBuild(SceneLoader& loader, Engine& engine, const SceneDocument& document)
    : loader_(loader),
      engine_(engine),
      document_(document),
      built_(loader.takeBuiltLists()),
      lookups_(loader.lookupsOf(document)) {}

SceneBuild::~SceneBuild() {
    if (!kept_) {
        // Roots of the file take their children with them; the newest go first.
        for (std::size_t i = built_.objects.size(); i-- > 0;)
            if (document_.objects[i].parent < 0)
                engine_.destroyImmediate(*built_.objects[i]);
    }
    loader_.giveBackBuiltLists(std::move(built_));
}

const ComponentRegistry& SceneBuild::registry() const {
    return loader_.registry();
}

GameObject& SceneBuild::createObjects(GameObject* rootParent) {
    const ComponentRegistry& types = registry();
    built_.objects.reserve(document_.objects.size());
    built_.components.reserve(document_.componentCount);
    FieldContext at(document_, 0, this);
    for (std::size_t i = 0; i < document_.objects.size(); ++i) {
        const ObjectEntry& entry = document_.objects[i];
        // A parent is looked up among the objects already built, so the document must list it
        // before its children. A negative parent marks a root of the file.
        GameObject* parent = entry.parent >= 0 ? built_.objects[entry.parent] : rootParent;
        GameObject& object = engine_.createUnbornObject(entry.name, parent);
        object.reserveComponents(entry.components.size());
        built_.objects.push_back(&object);
        object.setTag(entry.tag);
        object.setLayer(entry.layer);
        object.transform().setLocalPosition(entry.position);
        object.transform().setLocalRotationZ(entry.rotation);
        object.transform().setLocalScale(entry.scale);
        object.setActive(entry.active);
        if (entry.keepAlive)
            engine_.keepAlive(object);

        // The types were found and accepted by the first build, so nothing is looked up by name
        // here and making_ stays empty.
        if (lookups_) {
            for (std::size_t c = 0; c < entry.components.size(); ++c)
                addComponent(object, *(*lookups_)[i][c].type);
            continue;
        }
        // One row is added for each object, even one without components, so that making_[i][c]
        // lines up with the document in setFields.
        making_.emplace_back();
        at.moveToObject(i);
        for (const ComponentEntry& componentEntry : entry.components) {
            auto named = at.member(componentEntry.type);
            const ComponentInfo* type = types.find(componentEntry.type);
            if (!type)
                at.fail("unknown component type");
            // A registered type without a create function can be found by name but not built.
            if (!type->create)
                at.fail("an abstract type; name one of its concrete types");
            addComponent(object, *type);
            making_.back().emplace_back().type = type;
        }
    }
    return *built_.objects.front();
}

// Components go into one flat list in file order, and the later passes find them at firstComponent
// + c. If object 0 has two components, object 1 starts at 2 and its second component is at 3.
void SceneBuild::addComponent(GameObject& object, const ComponentInfo& type) {
    built_.components.push_back(&type.create(object));
}

// Every object and component must exist by now, since a reference may name one that stands later
// in the file.
void SceneBuild::setFields() {
    if (lookups_) {
        setKnownFields();
        return;
    }
    const ComponentRegistry& types = registry();
    FieldContext at(document_, 0, this);
    for (std::size_t i = 0; i < document_.objects.size(); ++i) {
        at.moveToObject(i);
        const ObjectEntry& object = document_.objects[i];
        const auto& entries = object.components;
        for (std::size_t c = 0; c < entries.size(); ++c) {
            auto named = at.member(entries[c].type);
            Component& component = *built_.components[object.firstComponent + c];
            ComponentLookup& making = making_[i][c];
            for (const auto& [name, value] :
                 entries[c].fields.get_ref<const nlohmann::json::object_t&>()) {
                auto field = at.member(name);
                const ComponentInfo::Field* found = types.findField(*making.type, name);
                if (!found)
                    at.fail("unknown field");
                // object(), component() and templateNamed() raise this counter, so a change across
                // set() shows that the field named something of the build. A field with two
                // component references takes it from 5 to 7; a null one adds nothing, as its codec
                // returns before asking the resolver.
                const std::uint64_t namedBefore = buildNamed_;
                found->set(component, value, at);
                ComponentLookup::FieldValue& kept = making.fields.emplace_back();
                kept.field = found;
                // Name and value point into the document's own JSON, so the lookups hold only as
                // long as that JSON stays in place.
                kept.name = &name;
                kept.value = &value;
                if (buildNamed_ == namedBefore)
                    kept.copy = found->keep(component, nullptr);
                else
                    kept.copy = found->keep(component, &places());
                // One field that cannot be kept sends the whole component down the slower path of
                // setKnownFields, where its other fields are still copied.
                if (!kept.copy)
                    making.readsAgain = true;
            }
            making.checks = types.checksOf(*making.type);
        }
    }
    // Reached only when every field was accepted, so a refused file hands over no lookups. From
    // here on this build uses the loader's copy too, as the component checks require.
    lookups_ = &loader_.keepLookups(document_, std::move(making_));
}

// Made on first use, as many files never need it. It must not be asked for before createObjects
// has finished, because the places are taken once from the full lists.
const BuildPlaces& SceneBuild::places() {
    if (!places_)
        places_.emplace(built_);
    return *places_;
}

void SceneBuild::setKnownFields() {
    FieldContext at(document_, 0, this);
    const std::size_t objects = document_.objects.size();
    for (std::size_t i = 0; i < objects; ++i) {
        const std::vector<ComponentLookup>& components = (*lookups_)[i];
        const std::size_t first = document_.objects[i].firstComponent;
        for (std::size_t c = 0; c < components.size(); ++c) {
            const ComponentLookup& known = components[c];
            Component& component = *built_.components[first + c];
            // When every field has a copy, nothing can be refused, so the context is neither moved
            // nor given a step.
            if (!known.readsAgain) {
                for (const ComponentLookup::FieldValue& kept : known.fields)
                    kept.copy(component, built_);
                continue;
            }
            at.moveToObject(i);
            auto named = at.member(known.type->name);
            for (const ComponentLookup::FieldValue& kept : known.fields) {
                if (kept.copy) {
                    kept.copy(component, built_);
                } else {
                    // This value names something of the build in a way that could not be kept, so
                    // it is read from the JSON again and its ids resolve to this build's objects.
                    auto field = at.member(*kept.name);
                    kept.field->set(component, *kept.value, at);
                }
            }
        }
    }
}

void SceneBuild::runComponentChecks() {
    assert(lookups_ && "the checks follow the fields");
    // Every build of a file comes out with the values of its first, so a file whose
    // components passed their checks once passes them again.
    if (loader_.componentsChecked(document_))
        return;
    for (std::size_t i = 0; i < document_.objects.size(); ++i) {
        const std::vector<ComponentLookup>& components = (*lookups_)[i];
        const std::size_t first = document_.objects[i].firstComponent;
        for (std::size_t c = 0; c < components.size(); ++c) {
            for (const ComponentInfo::Check* check : components[c].checks) {
                if (Refusal refused = (*check)(*built_.components[first + c])) {
                    // The context is made only for a refusal; a passing check costs no path.
                    FieldContext at(document_, i, this);
                    auto named = at.member(components[c].type->name);
                    at.fail(*refused);
                }
            }
        }
    }
    // A refusal throws before this line, so the document counts as checked only after all its
    // components have passed.
    loader_.componentsPassed(document_);
}

// Unlike the component checks, these run on every build, since they are also given the engine,
// whose state can differ between builds. The message leads with the file alone, as no single
// object is at fault.
void SceneBuild::runSceneChecks() {
    SceneView scene = view();
    for (const SceneCheck& check : registry().sceneChecks())
        if (Refusal refused = check(engine_, scene))
            throw SceneError(document_.file + ": " + *refused);
}

// Sprites, sounds and colours leave buildNamed_ alone: they come from the loader's assets, not
// from the build, so a later build can copy them as they are.
Sprite SceneBuild::sprite(std::string_view name, FieldContext& at) {
    const SpriteAsset* found = loader_.assets().findSprite(name);
    if (!found)
        at.fail("no sprite " + platform::quoted(name) + " in " +
                loader_.assets().displayName("sprites.json"));
    return Sprite(found);
}

Sound SceneBuild::sound(std::string_view name, FieldContext& at) {
    const SoundAsset* found = loader_.assets().findSound(name);
    if (!found)
        at.fail("no sound " + platform::quoted(name) + " in " +
                loader_.assets().displayName("sounds.json"));
    return Sound(found);
}

Color SceneBuild::color(std::string_view name, FieldContext& at) {
    std::optional<Color> found = loader_.assets().findColor(name);
    if (!found)
        at.fail("no colour " + platform::quoted(name) + " in " +
                loader_.assets().displayName("colors.json"));
    return *found;
}

GameObject& SceneBuild::object(std::string_view id, FieldContext& at) {
    ++buildNamed_;
    const IdPlace* place = document_.findId(id);
    if (!place)
        at.fail("no object with id " + platform::quoted(id) + " in the file");
    // A component's id names its object too.
    return *built_.objects[place->object];
}

Component& SceneBuild::component(std::string_view id, const ComponentMatch& type,
                                 FieldContext& at) {
    ++buildNamed_;
    // A lambda, so that the type's name is looked up only when a message needs it.
    auto wanted = [&] { return registry().typeName(type.type); };
    const IdPlace* place = document_.findId(id);
    if (!place)
        at.fail("no object or component with id " + platform::quoted(id) + " in the file");
    if (place->component) {
        Component& found = *built_.components[*place->component];
        // An id that names a component means that one alone; a sibling of the right type on the
        // same object is not tried.
        if (!type.matches(found))
            at.fail(platform::quoted(id) + " is a " + registry().typeName(typeid(found)) +
                    ", not a " + wanted());
        return found;
    }
    // For an object's id the first match in the object's own order wins, and a derived type counts
    // as a match.
    for (const auto& component : built_.objects[place->object]->components())
        if (type.matches(*component))
            return *component;
    at.fail("object " + platform::quoted(id) + " has no " + wanted());
}

Template SceneBuild::templateNamed(std::string_view name, const ComponentMatch* rootType,
                                   FieldContext& at) {
    ++buildNamed_;
    return loader_.resolveTemplate(engine_, name, rootType, at);
}

}  // namespace platform
