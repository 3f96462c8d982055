// The quick JSON reader beside nlohmann's parser on a text of the fuzzer's: a text it takes
// gives nlohmann's document, value for value and type for type, and nlohmann's events in
// order; a text it leaves gives no event. It takes no text that nlohmann refuses.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/json_text.h"

namespace {

// Each value with its type, for a comparison that holds 1, 1u and 1.0 apart.
void typed(const nlohmann::json& value, std::string& into) {
    into += value.type_name();
    into += value.is_number_unsigned() ? "u" : value.is_number_integer() ? "i" : "";
    into += ':';
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            into += nlohmann::json(key).dump();
            typed(member, into);
        }
    } else if (value.is_array()) {
        for (const nlohmann::json& item : value)
            typed(item, into);
    } else {
        into += value.dump();
    }
    into += ';';
}

std::string typed(const nlohmann::json& value) {
    std::string text;
    typed(value, text);
    return text;
}

class Recorder final : public nlohmann::json_sax<nlohmann::json> {
public:
    std::vector<std::string> events;

    bool null() override { return note("null"); }
    bool boolean(bool value) override { return note(value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override {
        return note("i" + std::to_string(value));
    }
    bool number_unsigned(number_unsigned_t value) override {
        return note("u" + std::to_string(value));
    }
    bool number_float(number_float_t value, const string_t& text) override {
        return note("f" + nlohmann::json(value).dump() + " " + text);
    }
    bool string(string_t& value) override { return note("s" + value); }
    bool binary(binary_t&) override { return note("binary"); }
    bool start_object(std::size_t) override { return note("{"); }
    bool key(string_t& name) override { return note("k" + name); }
    bool end_object() override { return note("}"); }
    bool start_array(std::size_t) override { return note("["); }
    bool end_array() override { return note("]"); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return note("error");
    }

private:
    bool note(std::string event) {
        events.push_back(std::move(event));
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzzing::textOf(data, size);
    const std::optional<nlohmann::json> quick = platform::parseWellFormedJson(text);
    Recorder quickEvents;
    const std::optional<bool> read = platform::readWellFormedJson(text, quickEvents);
    if (read.has_value() != quick.has_value())
        __builtin_trap();
    if (!quick) {
        if (!quickEvents.events.empty())
            __builtin_trap();
        return 0;
    }
    // Taken, so it nests no deeper than the limit: nlohmann's document is safe to walk.
    const nlohmann::json slow = nlohmann::json::parse(text, nullptr, false);
    if (slow.is_discarded() || typed(*quick) != typed(slow))
        __builtin_trap();
    Recorder slowEvents;
    if (!nlohmann::json::sax_parse(text, &slowEvents) || !*read ||
        quickEvents.events != slowEvents.events)
        __builtin_trap();
    return 0;
}
