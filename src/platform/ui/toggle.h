#pragma once
// A check box or a switch: a pointer going down on it, while it is interactable, flips it.
// Its graphic (the check mark, the switch's on look) is shown exactly while it is on, and
// every change of its value runs its bindings in order.
//
// The runner's script taps a toggle by the field of a component that holds it, "Type.field".
// Registration functions name such a field here as well as in the registry:
//
//     platform::addToggleField<PrivacyPolicy>("PrivacyPolicy.AgreeTggl",
//                                             &PrivacyPolicy::AgreeTggl);

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/ref.h"
#include "platform/ui/binding.h"
#include "platform/ui/image.h"

namespace platform {

class Engine;

class Toggle : public Component, public PointerTarget {
public:
    bool isOn = false;
    Ref<Image> graphic;
    std::vector<Binding> onValueChanged;
    bool interactable = true;

    // A change shows or hides the graphic, then runs the bindings; setting the value the
    // toggle already has does nothing.
    void setIsOn(bool on);

    void onPointerDown() override;
    bool interactive() const override { return interactable; }

protected:
    void onCreated() override;

private:
    void showGraphic() const;
};

using ToggleFieldReader = std::function<Toggle*(const Component&)>;
void addToggleFieldReader(std::string name, ToggleFieldReader reader);

template <class T>
void addToggleField(std::string name, Ref<Toggle> T::*member) {
    addToggleFieldReader(std::move(name), [member](const Component& holder) -> Toggle* {
        const auto* typed = dynamic_cast<const T*>(&holder);
        return typed ? (typed->*member).get() : nullptr;
    });
}

// Whether "Type.field" was named with addToggleField.
bool isToggleField(std::string_view name);
// The toggle held in that field by a component of the scene, inactive ones included; a
// shown toggle wins over a hidden one. None when no component holds one there.
Toggle* findToggleHeldIn(const Engine& engine, std::string_view name);
// The index-th toggle held in that field, counting from 0 in scene order, shown or not.
Toggle* findToggleHeldIn(const Engine& engine, std::string_view name, std::size_t index);

}  // namespace platform
