#pragma once
// The first-run lesson. Until the player first reaches the finish, every race is a
// tutorial race: a short fixed path and an immediate start. A moment after the start the
// game freezes and the first hint asks for a tap; taps before it are ignored, and the tap
// that answers it hops and lets time run again. A second hint follows.

#include <string_view>
#include <vector>

#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/store/settings_store.h"
#include "platform/ui/binding.h"

namespace starhop {

class Tutorial : public platform::Component {
public:
    static inline platform::ClassWideInstance<Tutorial> instance{};
    static constexpr std::string_view saveKey = "saveKey";
    // This scene runs the lesson; decided when the component is created and kept for the
    // scene even after the lesson has been completed.
    static inline platform::ClassWide<bool> isActive{false};
    // The hint panels: the first asks for the first tap, the second follows it.
    std::vector<platform::Ref<platform::GameObject>> tutorialSteps;
    // 0 before the first hint, 1 while it waits for a tap, 2 or more after that tap.
    static inline platform::ClassWide<int> step{0};
    // Run when the component is created in a tutorial scene.
    std::vector<platform::Binding> TutorIsActive;

    // True while the stored tutorial flag is 0; read from the store on every call.
    static bool IsActive();
    static void AddStep();
    // Starts the lesson in a tutorial scene; does nothing elsewhere. Meant to be pressed
    // once, when the tutorial race starts.
    void OnClick_Start();
    // Completes the tutorial, once per installation; the next scene is a normal race.
    static void EndTutorial();
    // The same as part of a larger change, which then stores the flag with its own keys.
    static void EndTutorial(platform::SettingsStore::Batch& change);

protected:
    void onCreated() override;

private:
    static void SetStep(int value);
    platform::Routine Lesson();
};

}  // namespace starhop
