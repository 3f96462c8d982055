#pragma once
// How a field of each C++ type is read from scene data:
//   bool, int, float, std::string      JSON booleans, whole numbers, numbers, strings
//   Vec2, Vec3                         [x, y] and [x, y, z]
// Every number of a float, Vec2 or Vec3 lies within -1000000 to 1000000; a whole number
// fits an int. A field with a narrower range says so in its component's check.
//   Color                              [r, g, b, a] from 0 to 1, or a colour name of the catalogue
//   Sprite, Sound                      a catalogue name, or null for none
//   Ref<T>                             the id of a component, or of an object (its first T);
//                                      Ref<GameObject> takes an object id; null for none
//   Template, TemplateOf<T>            a template name, or null for none
//   std::vector<T>                     an array of any of these
//   a registered record                an object of its fields by name
// Specialise FieldCodec for a new kind of field next to the type it reads.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/scene/field_context.h"
#include "platform/scene/kept_value.h"
#include "platform/scene/sound.h"
#include "platform/scene/sprite.h"
#include "platform/scene/template.h"

namespace platform {

// Reads a registered record type; defined with the registry.
void readRecord(std::type_index type, void* record, const nlohmann::json& value, FieldContext& at);

template <class T>
struct FieldCodec {
    static_assert(std::is_class_v<T>, "no scene data reader for this field type");
    static void read(const nlohmann::json& value, T& out, FieldContext& at) {
        readRecord(typeid(T), &out, value, at);
    }
};

template <>
struct FieldCodec<bool> {
    static void read(const nlohmann::json& value, bool& out, FieldContext& at);
};
template <>
struct FieldCodec<int> {
    static void read(const nlohmann::json& value, int& out, FieldContext& at);
};
template <>
struct FieldCodec<float> {
    static void read(const nlohmann::json& value, float& out, FieldContext& at);
};
template <>
struct FieldCodec<std::string> {
    static void read(const nlohmann::json& value, std::string& out, FieldContext& at);
};
template <>
struct FieldCodec<Vec2> {
    static void read(const nlohmann::json& value, Vec2& out, FieldContext& at);
};
template <>
struct FieldCodec<Vec3> {
    static void read(const nlohmann::json& value, Vec3& out, FieldContext& at);
};
template <>
struct FieldCodec<Color> {
    static void read(const nlohmann::json& value, Color& out, FieldContext& at);
};
template <>
struct FieldCodec<Sprite> {
    static void read(const nlohmann::json& value, Sprite& out, FieldContext& at);
};
template <>
struct FieldCodec<Sound> {
    static void read(const nlohmann::json& value, Sound& out, FieldContext& at);
};
template <>
struct FieldCodec<Template> {
    static void read(const nlohmann::json& value, Template& out, FieldContext& at);
};
template <>
struct FieldCodec<Ref<GameObject>> {
    static void read(const nlohmann::json& value, Ref<GameObject>& out, FieldContext& at);
};

// The id of a reference, refusing anything but a text.
std::string_view readId(const nlohmann::json& value, FieldContext& at);
// The name of a catalogue entry or a template, refusing anything but a text.
std::string_view readName(const nlohmann::json& value, FieldContext& at);

template <class T>
struct FieldCodec<Ref<T>> {
    static_assert(std::is_base_of_v<Component, T>, "references name components or objects");
    static void read(const nlohmann::json& value, Ref<T>& out, FieldContext& at) {
        if (value.is_null()) {
            out = nullptr;
            return;
        }
        Component& found = at.resolver().component(readId(value, at), componentMatch<T>(), at);
        out = componentCast<T>(&found);
    }
};

template <class T>
struct FieldCodec<TemplateOf<T>> {
    static void read(const nlohmann::json& value, TemplateOf<T>& out, FieldContext& at) {
        if (value.is_null()) {
            out = {};
            return;
        }
        ComponentMatch root = componentMatch<T>();
        out = TemplateOf<T>(at.resolver().templateNamed(readName(value, at), &root, at));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const nlohmann::json& value, std::vector<T>& out, FieldContext& at) {
        if (!value.is_array())
            at.fail(expected("an array", value));
        std::vector<T> items;
        items.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            auto step = at.element(i);
            T item{};
            FieldCodec<T>::read(value[i], item, at);
            items.push_back(std::move(item));
        }
        out = std::move(items);
    }
};

// For configuration files: refuses anything but an object (named `what` in the message)
// with exactly these keys, naming an unknown or a missing one.
void requireKeys(const nlohmann::json& object, std::initializer_list<std::string_view> keys,
                 FieldContext& at, std::string_view what = "an object");
// The text of a member that requireKeys has found; refused unless it is a text.
std::string readText(const nlohmann::json& object, std::string_view key, FieldContext& at);

}  // namespace platform
