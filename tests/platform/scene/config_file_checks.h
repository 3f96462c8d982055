#pragma once
// The tests of the configuration files: what a loader says of a file, and the good file
// with one value changed or gone, by its JSON pointer.

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/scene/assets.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_fixture.h"

namespace config_testing {

// The loader's refusal of `text` as the file `name`, or "accepted".
template <class Load>
std::string refusalOf(const std::string& name, const std::string& text, Load load) {
    scene_testing::TempAssets files;
    files.write(name, text);
    platform::Assets assets(files.root());
    try {
        load(assets);
    } catch (const platform::SceneError& error) {
        return error.what();
    }
    return "accepted";
}

inline std::string withValue(const std::string& good, const std::string& pointer,
                             nlohmann::json value) {
    nlohmann::json doc = nlohmann::json::parse(good);
    doc[nlohmann::json::json_pointer(pointer)] = std::move(value);
    return doc.dump();
}

inline std::string without(const std::string& good, const std::string& pointer) {
    nlohmann::json doc = nlohmann::json::parse(good);
    nlohmann::json::json_pointer at(pointer);
    doc[at.parent_pointer()].erase(at.back());
    return doc.dump();
}

}  // namespace config_testing
