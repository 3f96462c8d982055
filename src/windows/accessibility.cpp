/*
 * Reads the stored accessibility choices, steps them to their next value and puts them into
 * effect. The readers write nothing: a missing key falls back to the device's preference or to the
 * smallest text size. Change works out the new value from those same readers, stores it and ends
 * in Apply, which reads all three again.
 */
#include "windows/accessibility.h"

#include <algorithm>
#include <string>

#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/store/settings_store.h"

namespace starhop {
namespace {

// The preference is only the default of the read, so it counts until a value is stored; any stored
// number but 0 means on.
bool storedSwitch(std::string_view key, bool devicePrefers) {
    return platform::engine().store().getInt(key, devicePrefers ? 1 : 0) != 0;
}

}  // namespace

bool Accessibility::ColorBlindAssist() {
    return storedSwitch(ColorBlindAssist_SaveKey,
                        platform::engine().device().prefersMoreContrast());
}

bool Accessibility::ReduceMotion() {
    return storedSwitch(ReduceMotion_SaveKey, platform::engine().device().prefersReducedMotion());
}

int Accessibility::TextScale() {
    platform::Engine& engine = platform::engine();
    const int stored = engine.store().getInt(TextScale_SaveKey, textScales.front());
    if (std::find(textScales.begin(), textScales.end(), stored) != textScales.end())
        return stored;
    engine.log().error("accessibility: the stored " + std::string(TextScale_SaveKey) + " " +
                       std::to_string(stored) + " is not 100, 125 or 150; the text is at 100");
    return textScales.front();
}

void Accessibility::Change(Choice choice) {
    platform::SettingsStore& store = platform::engine().store();
    switch (choice) {
        case Choice::colorBlindAssist:
            // With nothing stored and a device that asks for contrast, the first press stores 0.
            store.setInt(ColorBlindAssist_SaveKey, ColorBlindAssist() ? 0 : 1);
            break;
        case Choice::reduceMotion:
            store.setInt(ReduceMotion_SaveKey, ReduceMotion() ? 0 : 1);
            break;
        case Choice::textScale: {
            // TextScale returns only entries of the table, so the search finds one and now + 1 is
            // valid: 125 goes to 150, and 150 wraps to 100.
            const auto now = std::find(textScales.begin(), textScales.end(), TextScale());
            const auto next = now + 1 == textScales.end() ? textScales.begin() : now + 1;
            store.setInt(TextScale_SaveKey, *next);
            break;
        }
    }
    Apply();
}

void Accessibility::Apply() {
    platform::Presentation& presentation = platform::engine().presentation();
    presentation.textScale = static_cast<float>(TextScale()) / 100.0f;
    presentation.reduceMotion = ReduceMotion();
    colorBlindAssistShown = ColorBlindAssist();
}

void Accessibility::onCreated() {
    Apply();
}

}  // namespace starhop
