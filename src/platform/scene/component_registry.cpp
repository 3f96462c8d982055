/*
 * Answers lookups by name or C++ type for what scene data may name, and runs handlers on
 * components. Registration fills the tables through addComponent and addRecord, and the builders
 * then add fields, checks and operations to the entry they were handed. Field, check and operation
 * lookups walk from a type through its registered bases. A handler name is split into type and
 * operation, then invoke checks the target and the argument before calling. readRecord is the way
 * in for plain records: it finds the setters by type and applies them to an untyped pointer.
 */
#include "platform/scene/component_registry.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>

namespace platform {
namespace {

// The chain of a type and its registered bases, nearest first.
template <class Visit>
void forEachInChain(const ComponentRegistry& registry, const ComponentInfo& type, Visit visit) {
    // A base is kept as a type index and looked up at each step, so it may be registered after the
    // derived type. A base that is not registered ends the walk quietly.
    for (const ComponentInfo* info = &type; info;
         info = info->base ? registry.find(*info->base) : nullptr) {
        if (visit(*info))
            return;
    }
}

bool fitsInt(const nlohmann::json& whole) {
    // An unsigned value is compared before any signed conversion, since one above the int64 range
    // would turn negative and could seem to fit. 3000000000 is refused here because it exceeds
    // 2147483647.
    if (whole.is_number_unsigned())
        return whole.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()};
    auto value = whole.get<std::int64_t>();
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

std::string_view kindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::Int:
            return "a whole number";
        case ArgumentKind::Float:
            return "a number";
        case ArgumentKind::Bool:
            return "true or false";
        case ArgumentKind::String:
            return "a text";
        case ArgumentKind::None:
            break;
    }
    return "nothing";
}

}  // namespace

// Null is the only value an operation without an argument accepts. A whole number such as 3 passes
// for Float, but 3.0 is refused for Int because JSON holds it as a floating-point number.
Refusal Operation::refuseArgument(const nlohmann::json& argument) const {
    bool fits = false;
    switch (argumentKind) {
        case ArgumentKind::None:
            if (!argument.is_null())
                return name + " takes no argument, got " + describeValue(argument);
            return std::nullopt;
        case ArgumentKind::Int:
            fits = argument.is_number_integer() && fitsInt(argument);
            break;
        case ArgumentKind::Float:
            fits = argument.is_number();
            break;
        case ArgumentKind::Bool:
            fits = argument.is_boolean();
            break;
        case ArgumentKind::String:
            fits = argument.is_string();
            break;
    }
    if (fits)
        return std::nullopt;
    return name + " takes " + std::string(kindName(argumentKind)) + ", got " +
           describeValue(argument);
}

ComponentRegistry::ComponentRegistry() {
    registerEngineComponents(*this);
}

ComponentInfo& ComponentRegistry::addComponent(std::string name, std::type_index type) {
    assert(!components_.contains(name) && "a component type is registered once");
    assert(!componentsByType_.contains(type) && "a component type has one name");
    // The name is copied here because it is moved into the map key below. The info lives on the
    // heap, so the builder's reference and the pointer in componentsByType_ stay valid when the
    // maps rehash.
    auto info = std::make_unique<ComponentInfo>(name, type);
    ComponentInfo& added = *info;
    componentsByType_.emplace(type, &added);
    components_.emplace(std::move(name), std::move(info));
    return added;
}

RecordInfo& ComponentRegistry::addRecord(std::string name, std::type_index type) {
    assert(!records_.contains(type) && "a record type is registered once");
    auto info = std::make_unique<RecordInfo>(std::move(name), type);
    RecordInfo& added = *info;
    records_.emplace(type, std::move(info));
    return added;
}

const ComponentInfo* ComponentRegistry::find(std::string_view name) const {
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : it->second.get();
}

const ComponentInfo* ComponentRegistry::find(std::type_index type) const {
    auto it = componentsByType_.find(type);
    return it == componentsByType_.end() ? nullptr : it->second;
}

const RecordInfo* ComponentRegistry::findRecord(std::type_index type) const {
    auto it = records_.find(type);
    return it == records_.end() ? nullptr : it->second.get();
}

std::string ComponentRegistry::typeName(std::type_index type) const {
    if (const ComponentInfo* info = find(type))
        return info->name;
    if (const RecordInfo* info = findRecord(type))
        return info->name;
    int status = 0;
    // The demangled text is allocated with malloc, so it must be released with free, not delete.
    // If demangling fails, the raw type name is returned.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

// The nearest type wins: a field registered on the derived type hides a base's field of the same
// name. Null means that no type in the chain has it.
const ComponentInfo::Field* ComponentRegistry::findField(const ComponentInfo& type,
                                                         std::string_view name) const {
    const ComponentInfo::Field* found = nullptr;
    forEachInChain(*this, type, [&](const ComponentInfo& info) {
        auto it = info.fields.find(name);
        if (it != info.fields.end())
            found = &it->second;
        return found != nullptr;
    });
    return found;
}

std::vector<const ComponentInfo::Check*> ComponentRegistry::checksOf(
    const ComponentInfo& type) const {
    std::vector<const ComponentInfo::Check*> chain;
    // Inserting at the front while going backwards keeps each type's own order. With checks d1, d2
    // on the derived type and b1 on its base, the list grows from d2 to d1, d2 to b1, d1, d2.
    forEachInChain(*this, type, [&](const ComponentInfo& info) {
        // A base's invariants hold first; the derived type's build on them.
        for (auto it = info.checks.rbegin(); it != info.checks.rend(); ++it)
            chain.insert(chain.begin(), &*it);
        return false;
    });
    return chain;
}

const Operation* ComponentRegistry::findOperation(const ComponentInfo& type,
                                                  std::string_view name) const {
    const Operation* found = nullptr;
    forEachInChain(*this, type, [&](const ComponentInfo& info) {
        auto it = info.operations.find(name);
        if (it != info.operations.end())
            found = &it->second;
        return found != nullptr;
    });
    return found;
}

Handler ComponentRegistry::handler(std::string_view qualified) const {
    // The first dot splits the name, so "A.B.C" means operation "B.C" of type "A".
    std::size_t dot = qualified.find('.');
    if (dot == std::string_view::npos)
        return {};
    const ComponentInfo* type = find(qualified.substr(0, dot));
    if (!type)
        return {};
    // The type stays the one named even when a base supplies the operation, so accepts tests the
    // target against the named type. With an unknown operation the type is set but the handler
    // still tests false.
    return {type, findOperation(*type, qualified.substr(dot + 1))};
}

bool ComponentRegistry::hasHandler(std::string_view name) const {
    if (name.find('.') != std::string_view::npos)
        return static_cast<bool>(handler(name));
    for (const auto& [typeName, info] : components_)
        if (findOperation(*info, name))
            return true;
    return false;
}

void ComponentRegistry::invoke(std::string_view qualified, Component& target,
                               const nlohmann::json& argument) const {
    Handler found = handler(qualified);
    // This test must come before accepts, which dereferences the type pointer.
    if (!found)
        throw std::invalid_argument("unknown handler " + platform::quoted(qualified));
    if (!found.accepts(target))
        throw std::invalid_argument(std::string(qualified) + " cannot run on a " +
                                    typeName(typeid(target)));
    // The operation's call converts the JSON without checking it, so a refused argument must stop
    // here.
    if (Refusal refused = found.operation->refuseArgument(argument))
        throw std::invalid_argument(*refused);
    found.operation->call(target, argument);
}

// The record must point to an object of exactly the given type, because the setters cast it back
// unchecked. Fields absent from the value keep what the record already held.
void readRecord(std::type_index type, void* record, const nlohmann::json& value, FieldContext& at) {
    const ComponentRegistry& registry = at.resolver().registry();
    const RecordInfo* info = registry.findRecord(type);
    if (!info)
        at.fail("the record type " + registry.typeName(type) + " is not registered");
    if (!value.is_object())
        at.fail(expected("an object of " + info->name + " fields", value));
    for (const auto& [name, fieldValue] : value.items()) {
        // The step is held until the end of the iteration, so it covers both the unknown-field
        // failure and the setter.
        auto step = at.member(name);
        auto field = info->fields.find(name);
        if (field == info->fields.end())
            at.fail("unknown field of " + info->name);
        field->second(record, fieldValue, at);
    }
}

}  // namespace platform
