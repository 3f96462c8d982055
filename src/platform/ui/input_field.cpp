/*
 * Edits the field's UTF-8 text by whole characters and mirrors it into the widgets. append,
 * eraseLast and clear change text_ and then call show, which refreshes the label, placeholder and
 * counter, as enabling the field also does.
 */
#include "platform/ui/input_field.h"

#include "platform/engine.h"
#include "platform/game_object.h"

namespace platform {
namespace {

bool continues(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    // Counting the bytes that start a character gives the length: C3 A9 adds 1 + 0, one character.
    for (unsigned char byte : text)
        count += !continues(byte);
    return count;
}

}  // namespace

void InputField::append(std::string_view typed) {
    std::size_t room = characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : 0;
    std::size_t have = characters(text_);
    for (std::size_t at = 0; at < typed.size();) {
        std::size_t end = at + 1;
        while (end < typed.size() && continues(static_cast<unsigned char>(typed[end])))
            ++end;
        const unsigned char lead = static_cast<unsigned char>(typed[at]);
        // Control characters (a line break, a tab) have no place in a one-line field.
        if (lead >= 0x20 && lead != 0x7F && !continues(lead)) {
            if (have >= room)
                break;
            text_.append(typed.substr(at, end - at));
            ++have;
        }
        at = end;
    }
    show();
}

void InputField::eraseLast() {
    // Trailing continuation bytes go before their lead byte, so no partial character remains: C3
    // A9 loses A9, then C3.
    while (!text_.empty() && continues(static_cast<unsigned char>(text_.back())))
        text_.pop_back();
    if (!text_.empty())
        text_.pop_back();
    show();
}

void InputField::clear() {
    text_.clear();
    show();
}

void InputField::onPointerDown() {
    gameObject().engine().input().giveKeyboard(*this);
}

void InputField::onEnabled() {
    show();
}

void InputField::show() {
    if (textComponent)
        textComponent->text = text_;
    if (placeholder)
        placeholder->setActive(text_.empty());
    if (Text* count = counter.get()) {
        // The counter's own colour is saved once, before the first tint; saving it later could
        // keep fullColor as the normal one.
        if (!counterColorKept_) {
            counterColor_ = count->color;
            counterColorKept_ = true;
        }
        const std::size_t have = characters(text_);
        count->text = std::to_string(have) + " / " + std::to_string(characterLimit);
        const bool full = characterLimit >= 0 && have >= static_cast<std::size_t>(characterLimit);
        count->color = full ? fullColor : counterColor_;
    }
}

}  // namespace platform
