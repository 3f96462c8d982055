#pragma once
// A field the player types into. A pointer going down on it gives it the keyboard (the
// desktop's keys, a phone's on-screen keyboard) through the input gate, until a press lands
// elsewhere or the field is hidden; the typed text shows in `textComponent`, and
// `placeholder` (a hint of what to type) shows while the field is empty. `counter`, when
// the field has one, shows how many characters of the limit are typed, in `fullColor` once
// the limit is reached, so that a player sees why the field takes no more.

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/ref.h"
#include "platform/ui/text.h"

namespace platform {

class InputField : public Component, public PointerTarget {
public:
    Ref<Text> textComponent;
    Ref<GameObject> placeholder;
    int characterLimit = 200;  // characters, not bytes
    Ref<Text> counter;
    Color fullColor{1, 0.55f, 0.45f, 1};

    const std::string& text() const { return text_; }
    // Adds what fits of the UTF-8 text within the limit; a line break ends nothing here.
    void append(std::string_view typed);
    // Takes away the last character.
    void eraseLast();
    void clear();

    void onPointerDown() override;

protected:
    void onEnabled() override;

private:
    void show();

    std::string text_;
    Color counterColor_{1, 1, 1, 1};
    bool counterColorKept_ = false;
};

}  // namespace platform
