#include "platform/ui/toggle.h"

#include <map>

#include "platform/engine.h"

namespace platform {
namespace {

// Member pointers are facts of the program, the same for every run: one table serves all.
std::map<std::string, ToggleFieldReader, std::less<>>& toggleFields() {
    static std::map<std::string, ToggleFieldReader, std::less<>> fields;
    return fields;
}

}  // namespace

void Toggle::setIsOn(bool on) {
    if (on == isOn)
        return;
    isOn = on;
    showGraphic();
    // A handler may destroy the toggle, or rebind it; the change runs what was bound.
    const std::vector<Binding> bound = onValueChanged;
    for (const Binding& binding : bound)
        binding.invoke();
}

void Toggle::onPointerDown() {
    if (interactable)
        setIsOn(!isOn);
}

void Toggle::onCreated() {
    showGraphic();
}

void Toggle::showGraphic() const {
    if (Image* image = graphic.get())
        image->gameObject().setActive(isOn);
}

void addToggleFieldReader(std::string name, ToggleFieldReader reader) {
    toggleFields()[std::move(name)] = std::move(reader);
}

bool isToggleField(std::string_view name) {
    return toggleFields().find(name) != toggleFields().end();
}

namespace {

// Visits the toggles held in the field, in scene order, until the visit says it is done.
template <class Visit>
void forEachToggleHeldIn(const Engine& engine, std::string_view name, Visit visit) {
    const auto field = toggleFields().find(name);
    if (field == toggleFields().end())
        return;
    for (Component* holder : engine.findComponents<Component>(true))
        if (Toggle* toggle = field->second(*holder); toggle && visit(*toggle))
            return;
}

}  // namespace

Toggle* findToggleHeldIn(const Engine& engine, std::string_view name) {
    Toggle* shown = nullptr;
    Toggle* hidden = nullptr;
    forEachToggleHeldIn(engine, name, [&](Toggle& toggle) {
        if (toggle.gameObject().activeInHierarchy())
            shown = &toggle;
        else if (!hidden)
            hidden = &toggle;
        return shown != nullptr;
    });
    return shown ? shown : hidden;
}

Toggle* findToggleHeldIn(const Engine& engine, std::string_view name, std::size_t index) {
    Toggle* found = nullptr;
    std::size_t counted = 0;
    forEachToggleHeldIn(engine, name, [&](Toggle& toggle) {
        if (counted++ == index)
            found = &toggle;
        return found != nullptr;
    });
    return found;
}

}  // namespace platform
