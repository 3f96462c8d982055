/*
 * Reads JSON values into C++ fields, with one codec for each field type. A codec tests the JSON
 * kind before it converts, and a mismatch goes to the context's fail(), which throws, so the code
 * after a failed test never runs. The output is assigned last and keeps its old value when the
 * JSON is refused. Names and ids are handed to the context's resolver, which turns them into
 * sprites, sounds, templates, colours or objects.
 */
#include "platform/scene/field_codec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// No course, screen or timing of the game comes near this, and every sum or product of
// such numbers that the game forms stays exact enough for the physics to take it.
constexpr double kLargestSceneNumber = 1e6;
// Must be changed together with kLargestSceneNumber; std::to_string of that double would print
// "1000000.000000".
constexpr const char* kLargestShown = "1000000";

// Whole JSON numbers are accepted as well, so 5 reads as 5.0.
float readNumber(const nlohmann::json& value, FieldContext& at, std::string_view what) {
    if (!value.is_number())
        at.fail(expected(what, value));
    double number = value.get<double>();
    // Tested as a double, before narrowing can round the value. The limit itself passes. A NaN
    // would slip through the size comparison alone, hence the separate isfinite test.
    if (!std::isfinite(number) || std::abs(number) > kLargestSceneNumber)
        at.fail("the number " + value.dump() + " is out of range (-" + kLargestShown + " to " +
                kLargestShown + ")");
    return static_cast<float>(number);
}

// Reads an array of exactly `count` numbers; `shape` names it in messages, e.g. "[x, y]".
template <std::size_t count>
std::array<float, count> readNumbers(const nlohmann::json& value, FieldContext& at,
                                     std::string_view shape) {
    // The size is settled before any element is indexed, since reading past the end of a const
    // JSON array is undefined.
    if (!value.is_array() || value.size() != count)
        at.fail(expected(shape, value));
    std::array<float, count> numbers{};
    for (std::size_t i = 0; i < count; ++i) {
        // Tested before the step is taken, so [1, "a"] is refused as a whole against the shape,
        // while a number out of range is reported at its own index.
        if (!value[i].is_number())
            at.fail(expected(shape, value));
        // Must be a named variable: its destructor takes the index off the path again at the end
        // of each round.
        auto step = at.element(i);
        numbers[i] = readNumber(value[i], at, "a number");
    }
    return numbers;
}

}  // namespace

void FieldCodec<bool>::read(const nlohmann::json& value, bool& out, FieldContext& at) {
    if (!value.is_boolean())
        at.fail(expected("true or false", value));
    out = value.get<bool>();
}

void FieldCodec<int>::read(const nlohmann::json& value, int& out, FieldContext& at) {
    // The JSON kind decides, not the value: 3 is accepted, but 3.0 is a floating-point number and
    // is refused.
    if (!value.is_number_integer())
        at.fail(expected("a whole number", value));
    // Large unsigned values are compared as unsigned. Read as a signed 64-bit number,
    // 18446744073709551615 would turn into -1 and pass as an int.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            at.fail("the number " + value.dump() + " is out of range");
        out = static_cast<int>(number);
        return;
    }
    auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        at.fail("the number " + value.dump() + " is out of range");
    out = static_cast<int>(number);
}

void FieldCodec<float>::read(const nlohmann::json& value, float& out, FieldContext& at) {
    out = readNumber(value, at, "a number");
}

void FieldCodec<std::string>::read(const nlohmann::json& value, std::string& out,
                                   FieldContext& at) {
    if (!value.is_string())
        at.fail(expected("a text", value));
    out = value.get<std::string>();
}

void FieldCodec<Vec2>::read(const nlohmann::json& value, Vec2& out, FieldContext& at) {
    auto [x, y] = readNumbers<2>(value, at, "[x, y]");
    out = {x, y};
}

void FieldCodec<Vec3>::read(const nlohmann::json& value, Vec3& out, FieldContext& at) {
    auto [x, y, z] = readNumbers<3>(value, at, "[x, y, z]");
    out = {x, y, z};
}

void FieldCodec<Color>::read(const nlohmann::json& value, Color& out, FieldContext& at) {
    if (value.is_string()) {
        out = at.resolver().color(value.get<std::string>(), at);
        return;
    }
    constexpr std::string_view shape = "[r, g, b, a] from 0 to 1 or a colour name";
    auto [r, g, b, a] = readNumbers<4>(value, at, shape);
    // The bounds 0 and 1 pass. [1, 0.5, 0, 2] gets through readNumbers but is refused here, with
    // the whole array in the message.
    for (float channel : {r, g, b, a})
        if (channel < 0 || channel > 1)
            at.fail(expected(shape, value));
    out = {r, g, b, a};
}

// The view points into the string held by `value`, so it must not outlive that JSON. Null is
// refused here too; callers handle it first.
std::string_view readId(const nlohmann::json& value, FieldContext& at) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty())
        at.fail(expected("an id or null", value));
    return value.get_ref<const std::string&>();
}

std::string_view readName(const nlohmann::json& value, FieldContext& at) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty())
        at.fail(expected("a name or null", value));
    return value.get_ref<const std::string&>();
}

void FieldCodec<Sprite>::read(const nlohmann::json& value, Sprite& out, FieldContext& at) {
    // Null has to be tested before readName, which refuses it.
    out = value.is_null() ? Sprite() : at.resolver().sprite(readName(value, at), at);
}

void FieldCodec<Sound>::read(const nlohmann::json& value, Sound& out, FieldContext& at) {
    out = value.is_null() ? Sound() : at.resolver().sound(readName(value, at), at);
}

void FieldCodec<Template>::read(const nlohmann::json& value, Template& out, FieldContext& at) {
    // No root type is asked for here; TemplateOf<T> passes one to the same lookup.
    out = value.is_null() ? Template()
                          : at.resolver().templateNamed(readName(value, at), nullptr, at);
}

void FieldCodec<Ref<GameObject>>::read(const nlohmann::json& value, Ref<GameObject>& out,
                                       FieldContext& at) {
    out = value.is_null() ? nullptr : &at.resolver().object(readId(value, at), at);
}

// Unknown keys are looked for first, so a misspelt key is reported under the name it has in the
// file instead of as a missing one: with `width` required, {"widht": 1} gives "widht: unknown
// key".
void requireKeys(const nlohmann::json& object, std::initializer_list<std::string_view> keys,
                 FieldContext& at, std::string_view what) {
    if (!object.is_object())
        at.fail(expected(what, object));
    for (const auto& [key, value] : object.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            auto step = at.member(key);
            at.fail("unknown key");
        }
    }
    for (std::string_view key : keys) {
        if (!object.contains(std::string(key))) {
            auto step = at.member(key);
            at.fail("missing");
        }
    }
}

std::string readText(const nlohmann::json& object, std::string_view key, FieldContext& at) {
    std::string text;
    // at() throws the JSON library's own exception for an absent key, so requireKeys has to run
    // first.
    FieldCodec<std::string>::read(object.at(std::string(key)), text, at);
    return text;
}

}  // namespace platform
