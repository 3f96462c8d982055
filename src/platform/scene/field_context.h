#pragma once
// Where a value of scene data stands while it is read, and what it may refer to. Every
// refusal goes through fail(), so each message names the file, the object, the component
// and the field down to the element, e.g.
//   assets/scenes/race.json: object "generator", PathGenerator.pointDatas[2].poitionScatter: ...

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/component_cast.h"
#include "platform/math.h"
#include "platform/scene/sound.h"
#include "platform/scene/sprite.h"

namespace platform {

class Component;
class ComponentRegistry;
class FieldContext;
class GameObject;
struct SceneDocument;
class Template;

// A component type that a reference asks for: matches components of that type or derived.
struct ComponentMatch {
    std::type_index type;
    bool (*matches)(const Component&);
};

template <class T>
ComponentMatch componentMatch() {
    return {typeid(T), [](const Component& c) { return componentCast<const T>(&c) != nullptr; }};
}

// What the values of one file may refer to: the catalogue and the file's own objects.
// Each lookup either answers or refuses through the context.
class FieldResolver {
public:
    virtual ~FieldResolver() = default;
    virtual const ComponentRegistry& registry() const = 0;
    virtual Sprite sprite(std::string_view name, FieldContext& at) = 0;
    virtual Sound sound(std::string_view name, FieldContext& at) = 0;
    virtual Color color(std::string_view name, FieldContext& at) = 0;
    // An object by its id, or the object of a component by the component's id.
    virtual GameObject& object(std::string_view id, FieldContext& at) = 0;
    // A component by its id, or the first matching component of an object by the object's id.
    virtual Component& component(std::string_view id, const ComponentMatch& type,
                                 FieldContext& at) = 0;
    // A template by name; with a root type, the template's root object must carry one.
    virtual Template templateNamed(std::string_view name, const ComponentMatch* rootType,
                                   FieldContext& at) = 0;
};

class FieldContext {
public:
    // `where` leads every message, e.g. `assets/scenes/race.json: object "generator", `.
    explicit FieldContext(std::string where, FieldResolver* resolver = nullptr)
        : where_(std::move(where)), resolver_(resolver) {}
    // Object `object` of the document leads every message; its place is written out only
    // for a message, since a scene load reads thousands of values that are fine.
    FieldContext(const SceneDocument& document, std::size_t object, FieldResolver* resolver)
        : document_(&document), object_(object), resolver_(resolver) {}
    // Another object of the same document leads the messages from here on.
    void moveToObject(std::size_t object) { object_ = object; }

    [[noreturn]] void fail(std::string_view message) const;
    std::string location() const;

    // A step into a member or an element of the value, undone when the step goes. A member's
    // name is held as it is given, so it must outlive its step, as the value's key does.
    class Step {
    public:
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        ~Step() { context_.path_.resize(length_); }

    private:
        friend class FieldContext;
        Step(FieldContext& context, std::size_t length) : context_(context), length_(length) {}
        FieldContext& context_;
        std::size_t length_;
    };
    [[nodiscard]] Step member(std::string_view name);
    [[nodiscard]] Step element(std::size_t index);

    // Asserts there is one: only the values of objects' components refer to anything.
    FieldResolver& resolver() const;

private:
    // The path is written out only for a message: a scene load takes thousands of steps
    // into values that are fine.
    struct PathStep {
        std::string_view member;  // when not an element
        std::size_t element = kMember;
    };
    static constexpr std::size_t kMember = static_cast<std::size_t>(-1);

    std::string where_;
    const SceneDocument* document_ = nullptr;  // with object_, instead of where_
    std::size_t object_ = 0;
    std::vector<PathStep> path_;
    FieldResolver* resolver_;
};

// How messages show a value that was refused: short, as it stood in the file.
std::string describeValue(const nlohmann::json& value);
// The text in double quotes, as messages show names and ids (cut as echoed() cuts it).
std::string quoted(std::string_view text);
// "expected <what>, got <value>".
std::string expected(std::string_view what, const nlohmann::json& got);

}  // namespace platform
