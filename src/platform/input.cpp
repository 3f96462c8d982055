#include "platform/input.h"

#include "platform/component.h"

namespace platform {

void Input::queuePointerDown(Component& target) {
    pointerDowns_.emplace_back(&target);
}

void Input::deliver() {
    std::vector<Ref<Component>> due = std::move(pointerDowns_);
    pointerDowns_.clear();
    for (Ref<Component>& ref : due) {
        Component* target = ref.get();
        if (!target || !target->gameObject().activeInHierarchy())
            continue;
        if (auto* pointer = dynamic_cast<PointerTarget*>(target))
            pointer->onPointerDown();
    }
}

}  // namespace platform
