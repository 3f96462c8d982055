#pragma once
// What scene data may name: every component type with its fields and its operations (the
// handlers that buttons bind), the plain records held in fields, and the checks that a
// scene must pass before it comes to life. Each subsystem fills it in its own registration
// function, called from the program's start:
//
//     void registerPathComponents(platform::ComponentRegistry& r) {
//         r.record<PointData>("PointData").field("poitionScatter", &PointData::poitionScatter);
//         r.component<PathGenerator>("PathGenerator")
//             .field("xStep", &PathGenerator::xStep)
//             .check([](const PathGenerator& g) -> std::optional<std::string> { ... });
//         r.component<GameController>("GameController").operation("StartGame",
//                                                                 &GameController::StartGame);
//     }
//
// A new registry already holds the engine's own components (colliders, drawing, widgets).

#include <cassert>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/component.h"
#include "platform/scene/by_name.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/scene_error.h"

namespace platform {

class Engine;
class SceneView;

enum class ArgumentKind { None, Int, Float, Bool, String };

template <class A>
concept OperationArgument = std::is_same_v < std::remove_cvref_t<A>,
int > || std::is_same_v<std::remove_cvref_t<A>, float> ||
    std::is_same_v<std::remove_cvref_t<A>, bool> ||
    std::is_same_v<std::remove_cvref_t<A>, std::string>;

struct Operation {
    std::string name;
    ArgumentKind argumentKind = ArgumentKind::None;
    // The argument has passed refuseArgument.
    std::function<void(Component&, const nlohmann::json& argument)> call;

    Refusal refuseArgument(const nlohmann::json& argument) const;
};

struct ComponentInfo {
    using Setter = std::function<void(Component&, const nlohmann::json&, FieldContext&)>;
    // A field's value as one component holds it, put into another of the same type, of the
    // build whose objects are given.
    using Copy = std::function<void(Component&, const BuiltObjects&)>;
    struct Field {
        Setter set;
        // The field's value of a component, to copy: a build of a file after its first takes
        // what the first build read. Given the places of the first build's objects, for a
        // value that named something of it (platform/scene/kept_value.h); none when such a
        // value must be read again.
        std::function<Copy(const Component&, const BuildPlaces*)> keep;
    };
    using Check = std::function<Refusal(const Component&)>;

    ComponentInfo(std::string n, std::type_index t) : name(std::move(n)), type(t) {}

    std::string name;
    std::type_index type;
    bool (*accepts)(const Component&) = nullptr;
    std::function<Component&(GameObject&)> create;  // none for an abstract type
    std::optional<std::type_index> base;            // fields, checks and operations it shares
    ByName<Field> fields;
    std::vector<Check> checks;
    ByName<Operation> operations;
};

struct RecordInfo {
    using Setter = std::function<void(void*, const nlohmann::json&, FieldContext&)>;

    RecordInfo(std::string n, std::type_index t) : name(std::move(n)), type(t) {}

    std::string name;
    std::type_index type;
    ByName<Setter> fields;
};

// A handler as buttons name it, "Type.Operation", found in the registry.
struct Handler {
    const ComponentInfo* type = nullptr;
    const Operation* operation = nullptr;

    explicit operator bool() const { return operation != nullptr; }
    bool accepts(const Component& target) const { return type->accepts(target); }
};

using SceneCheck = std::function<Refusal(Engine&, const SceneView&)>;

template <class T>
class ComponentType;
template <class R>
class RecordType;

class ComponentRegistry {
public:
    ComponentRegistry();
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    template <class T>
    ComponentType<T> component(std::string name);
    template <class R>
    RecordType<R> record(std::string name);
    // A whole-scene invariant, run on the built objects of every scene before they live.
    void sceneCheck(SceneCheck check) { sceneChecks_.push_back(std::move(check)); }

    const ComponentInfo* find(std::string_view name) const;
    const ComponentInfo* find(std::type_index type) const;
    const RecordInfo* findRecord(std::type_index type) const;
    // The registered name of a type, else its C++ name.
    std::string typeName(std::type_index type) const;

    // These three look through the type and its registered bases.
    const ComponentInfo::Field* findField(const ComponentInfo& type, std::string_view name) const;
    std::vector<const ComponentInfo::Check*> checksOf(const ComponentInfo& type) const;
    const Operation* findOperation(const ComponentInfo& type, std::string_view name) const;

    // "Type.Operation"; none when either part is unknown.
    Handler handler(std::string_view qualified) const;
    // Whether any button could be bound to it: "Type.Operation", or a bare operation name
    // that some type offers.
    bool hasHandler(std::string_view name) const;
    // Runs the handler on target; throws std::invalid_argument for an unknown handler, a
    // target of another type or a refused argument.
    void invoke(std::string_view handler, Component& target,
                const nlohmann::json& argument = nullptr) const;

    const std::vector<SceneCheck>& sceneChecks() const { return sceneChecks_; }

private:
    ComponentInfo& addComponent(std::string name, std::type_index type);
    RecordInfo& addRecord(std::string name, std::type_index type);

    ByName<std::unique_ptr<ComponentInfo>> components_;
    std::unordered_map<std::type_index, ComponentInfo*> componentsByType_;
    std::unordered_map<std::type_index, std::unique_ptr<RecordInfo>> records_;
    std::vector<SceneCheck> sceneChecks_;
};

// Registration of one component type; every call returns the same builder for chaining.
template <class T>
class ComponentType {
public:
    explicit ComponentType(ComponentInfo& info) : info_(info) {}

    template <class M, class U>
    requires std::is_base_of_v<U, T> ComponentType& field(std::string name, M U::*member) {
        [[maybe_unused]] bool added =
            info_.fields
                .emplace(std::move(name),
                         ComponentInfo::Field{
                             [member](Component& c, const nlohmann::json& value, FieldContext& at) {
                                 FieldCodec<M>::read(value, static_cast<T&>(c).*member, at);
                             },
                             [member](const Component& from,
                                      const BuildPlaces* places) -> ComponentInfo::Copy {
                                 const M& value = static_cast<const T&>(from).*member;
                                 if (!places)
                                     return [member, value](Component& to, const BuiltObjects&) {
                                         static_cast<T&>(to).*member = value;
                                     };
                                 if constexpr (KeptValue<M>::keepable) {
                                     if (auto kept = KeptValue<M>::keep(value, *places))
                                         return [member, kept = std::move(*kept)](
                                                    Component& to, const BuiltObjects& built) {
                                             KeptValue<M>::make(kept, static_cast<T&>(to).*member,
                                                                built);
                                         };
                                 }
                                 return {};
                             }})
                .second;
        assert(added && "a field is registered once");
        return *this;
    }

    // An invariant of the component's values; the refusal should name the field.
    ComponentType& check(std::function<Refusal(const T&)> check) {
        info_.checks.push_back([check = std::move(check)](const Component& c) {
            return check(static_cast<const T&>(c));
        });
        return *this;
    }

    template <class U>
    requires std::is_base_of_v<U, T> ComponentType& operation(std::string name,
                                                              void (U::*method)()) {
        return add({name, ArgumentKind::None, [method](Component& c, const nlohmann::json&) {
                        (static_cast<T&>(c).*method)();
                    }});
    }
    template <class U, OperationArgument A>
    requires std::is_base_of_v<U, T> ComponentType& operation(std::string name,
                                                              void (U::*method)(A)) {
        using Value = std::remove_cvref_t<A>;
        return add({name, kindOf<Value>(), [method](Component& c, const nlohmann::json& arg) {
                        (static_cast<T&>(c).*method)(arg.get<Value>());
                    }});
    }

    // Shares the fields, checks and operations registered for the base type B.
    template <class B>
    requires std::is_base_of_v<B, T> ComponentType& base() {
        info_.base = std::type_index(typeid(B));
        return *this;
    }

private:
    template <class Value>
    static constexpr ArgumentKind kindOf() {
        if constexpr (std::is_same_v<Value, int>)
            return ArgumentKind::Int;
        else if constexpr (std::is_same_v<Value, float>)
            return ArgumentKind::Float;
        else if constexpr (std::is_same_v<Value, bool>)
            return ArgumentKind::Bool;
        else
            return ArgumentKind::String;
    }

    ComponentType& add(Operation operation) {
        std::string name = operation.name;
        [[maybe_unused]] bool added =
            info_.operations.emplace(std::move(name), std::move(operation)).second;
        assert(added && "an operation is registered once");
        return *this;
    }

    ComponentInfo& info_;
};

// Registration of one plain record type, held by value in fields.
template <class R>
class RecordType {
public:
    explicit RecordType(RecordInfo& info) : info_(info) {}

    template <class M, class U>
    requires std::is_base_of_v<U, R> RecordType& field(std::string name, M U::*member) {
        [[maybe_unused]] bool added =
            info_.fields
                .emplace(std::move(name),
                         [member](void* record, const nlohmann::json& value, FieldContext& at) {
                             FieldCodec<M>::read(value, static_cast<R*>(record)->*member, at);
                         })
                .second;
        assert(added && "a field is registered once");
        return *this;
    }

private:
    RecordInfo& info_;
};

template <class T>
ComponentType<T> ComponentRegistry::component(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "register records with record()");
    ComponentInfo& info = addComponent(std::move(name), typeid(T));
    info.accepts = [](const Component& c) { return componentCast<const T>(&c) != nullptr; };
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [](GameObject& object) -> Component& { return object.addComponent<T>(); };
    return ComponentType<T>(info);
}

template <class R>
RecordType<R> ComponentRegistry::record(std::string name) {
    static_assert(std::is_default_constructible_v<R>, "records are built from their defaults");
    return RecordType<R>(addRecord(std::move(name), typeid(R)));
}

// The engine's own components: colliders, drawing and widgets. A new registry has them.
void registerEngineComponents(ComponentRegistry& registry);

}  // namespace platform
