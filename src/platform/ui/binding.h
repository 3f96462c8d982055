#pragma once
// One handler bound to a widget in scene data: run the operation "Type.Operation" on the
// target component, with the bound argument when the operation takes one.
//
//   {"target": "controller", "handler": "GameController.StartGame"}
//   {"target": "scenes", "handler": "ScenesController.Restart", "arg": true}
//
// A binding is checked when its file is read: the handler is registered, the target (a
// component id, or an object id for its first component of the handler's type) is of the
// handler's type, and the argument fits the operation.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/ref.h"
#include "platform/scene/field_codec.h"

namespace platform {

struct Operation;

class Binding {
public:
    const std::string& handler() const { return handler_; }
    Component* target() const { return target_.get(); }
    const nlohmann::json& argument() const { return argument_; }

    // Whether this is the binding of `name`: "Type.Operation" as bound, or the bare
    // operation name.
    bool boundTo(std::string_view name) const;
    // False, and nothing runs, when the target is gone.
    bool invoke() const;

private:
    friend struct FieldCodec<Binding>;
    friend struct KeptValue<Binding>;
    Ref<Component> target_;
    std::string handler_;
    nlohmann::json argument_;
    const Operation* operation_ = nullptr;
};

template <>
struct FieldCodec<Binding> {
    static void read(const nlohmann::json& value, Binding& out, FieldContext& at);
};

// A later build binds the same handler and argument to its own target.
template <>
struct KeptValue<Binding> {
    static constexpr bool keepable = true;
    struct Kept {
        Binding binding;
        std::size_t target = 0;
    };
    static std::optional<Kept> keep(const Binding& value, const BuildPlaces& places) {
        std::optional<std::size_t> target = places.placeOf(value.target());
        if (!target)
            return std::nullopt;
        Kept kept{value, *target};
        kept.binding.target_ = nullptr;
        return kept;
    }
    static void make(const Kept& kept, Binding& out, const BuiltObjects& built) {
        out = kept.binding;
        out.target_ = built.components[kept.target];
    }
};

}  // namespace platform
