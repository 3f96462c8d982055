/*
 * Turns a binding in scene data into a checked call and runs it later. The handler is resolved
 * first, because its type decides which components the target may be and its operation decides
 * which arguments fit. The output is filled only once all three have passed, so a refused binding
 * leaves it untouched. After that, invoke only has to look whether the target is still there.
 */
#include "platform/ui/binding.h"

#include "platform/scene/component_registry.h"

namespace platform {
namespace {
constexpr std::string_view kShape =
    "{\"target\": id, \"handler\": \"Type.Operation\", \"arg\": ...}";
}

bool Binding::boundTo(std::string_view name) const {
    if (name == handler_)
        return true;
    // A binding of "GameController.StartGame" answers to "StartGame", but a name with a dot must
    // match in full: "Other.StartGame" does not.
    std::size_t dot = handler_.find('.');
    return name.find('.') == std::string_view::npos && dot != std::string::npos &&
           std::string_view(handler_).substr(dot + 1) == name;
}

bool Binding::invoke() const {
    Component* target = target_.get();
    // A default-constructed binding has no operation, and the target may have gone since the data
    // was read.
    if (!target || !operation_)
        return false;
    operation_->call(*target, argument_);
    return true;
}

void FieldCodec<Binding>::read(const nlohmann::json& value, Binding& out, FieldContext& at) {
    if (!value.is_object())
        at.fail(expected(kShape, value));
    for (const auto& [key, member] : value.items())
        if (key != "target" && key != "handler" && key != "arg") {
            auto step = at.member(key);
            at.fail("unknown key of a binding");
        }
    const ComponentRegistry& registry = at.resolver().registry();

    Handler handler;
    std::string name;
    {
        auto step = at.member("handler");
        auto it = value.find("handler");
        if (it == value.end())
            at.fail("missing");
        FieldCodec<std::string>::read(*it, name, at);
        std::size_t dot = name.find('.');
        // Both halves must have text: "Show." and ".Show" are refused.
        if (dot == std::string::npos || dot == 0 || dot + 1 == name.size())
            at.fail(expected("\"Type.Operation\"", *it));
        handler = registry.handler(name);
        // Looking up the type alone tells which half of the name is wrong.
        if (!handler) {
            const std::string typeName = name.substr(0, dot);
            if (!registry.find(typeName))
                at.fail("unknown component type \"" + typeName + "\"");
            at.fail(typeName + " has no operation \"" + name.substr(dot + 1) + "\"");
        }
    }

    Component* target = nullptr;
    {
        auto step = at.member("target");
        auto it = value.find("target");
        if (it == value.end())
            at.fail("missing");
        ComponentMatch type{handler.type->type, handler.type->accepts};
        target = &at.resolver().component(readId(*it, at), type, at);
    }

    // An absent "arg" becomes a JSON null, so the operation judges a missing argument too.
    nlohmann::json argument = value.value("arg", nlohmann::json());
    if (Refusal refused = handler.operation->refuseArgument(argument)) {
        auto step = at.member("arg");
        at.fail(*refused);
    }

    out.target_ = target;
    out.handler_ = std::move(name);
    out.argument_ = std::move(argument);
    out.operation_ = handler.operation;
}

}  // namespace platform
