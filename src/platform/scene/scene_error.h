#pragma once
// The one error of scene data: a scene, template or catalogue file that cannot be used as
// it stands. The message names the file, the object, the component and the field, so a
// designer can go straight to the fault.

#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

class SceneError : public std::runtime_error {
public:
    explicit SceneError(const std::string& message) : std::runtime_error(message) {}
};

// Why a component, a scene or a value is refused; none when it is fine.
using Refusal = std::optional<std::string>;

}  // namespace platform
