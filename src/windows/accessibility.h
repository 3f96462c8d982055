#pragma once
// The player's accessibility choices, made in the settings window: colour-blind assistance
// (a shape mark on every racer, a bright outline on the obstacles), the text size, and
// reduced motion. Each is stored in the settings store like the sound switches; until the
// player has made one, the device's own preference stands for it (in a browser,
// prefers-contrast asks for the assistance and prefers-reduced-motion for less motion).
// The scene's Accessibility puts the stored choices into effect when the scene is made;
// a switch of the settings window does so again at once after each change.

#include <array>
#include <string_view>

#include "platform/class_wide.h"
#include "platform/component.h"

namespace starhop {

class Accessibility : public platform::Component {
public:
    enum class Choice { colorBlindAssist = 0, textScale = 1, reduceMotion = 2 };

    static constexpr std::string_view ColorBlindAssist_SaveKey = "ColorBlindAssist_SaveKey";
    static constexpr std::string_view TextScale_SaveKey = "TextScale_SaveKey";
    static constexpr std::string_view ReduceMotion_SaveKey = "ReduceMotion_SaveKey";
    // Percent, smallest first; a press on the text size takes the next, after the last the
    // first.
    static constexpr std::array<int, 3> textScales{100, 125, 150};

    // Whether the marks and outlines are shown, as last put into effect.
    static inline platform::ClassWide<bool> colorBlindAssistShown{false};

    // The stored choices. A text size other than the three reads as 100, with a line in
    // the developer log.
    static bool ColorBlindAssist();
    static int TextScale();
    static bool ReduceMotion();
    // Stores the next value of the choice: the other state of a switch, the next text size.
    static void Change(Choice choice);
    // Puts the stored choices into effect: the text size and the motion on the engine's
    // presentation, the assistance on every mark and outline.
    static void Apply();

protected:
    void onCreated() override;
};

}  // namespace starhop
