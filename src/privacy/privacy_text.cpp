/*
 * Fills a label of the privacy window from a table of texts by language and key. On the label's
 * first frame the device language is turned into a code and looked up with the key; the first
 * lookup also reads the file into the table, which all labels then share. A failed lookup comes
 * back as an empty text, which leaves the label untouched.
 */
#include "privacy/privacy_text.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "localization/localization_manager.h"
#include "platform/class_wide.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/outside_limits.h"
#include "platform/scene/assets.h"
#include "platform/text_file.h"
#include "platform/ui/text.h"

namespace starhop {
namespace {

constexpr std::string_view kFile = "privacy_texts.json";

using Texts = std::map<std::string, std::string, std::less<>>;
using Table = std::map<std::string, Texts, std::less<>>;

// Read at the first lookup of a run; a file that cannot be used is said once and leaves
// the table empty.
platform::ClassWide<std::optional<Table>> table{};

// Dumping the name as a JSON string puts it in quotes and escapes quotes and line breaks inside
// it, so it stays on one log line.
std::string named(std::string_view what) {
    return nlohmann::json(platform::echoed(what)).dump();
}

// All or nothing: one entry of the wrong type discards the languages already read, because the
// table is handed over only at the end.
Table read(platform::DevLog& log) {
    const auto fail = [&](const std::string& why) {
        log.error("privacy texts: " + std::string(kFile) + ": " + why +
                  "; the privacy window keeps its English texts");
        return Table{};
    };
    const platform::Loaded<std::string> content =
        platform::readTextFile(platform::assetsDirectory() / kFile);
    if (!content)
        return fail(content.error());
    if (const std::optional<std::string> fault = platform::jsonNestingFault(*content))
        return fail(*fault);
    // With false as the last argument a syntax error throws nothing and gives a discarded value,
    // tested next.
    const nlohmann::json document = nlohmann::json::parse(*content, nullptr, false);
    if (document.is_discarded())
        return fail("not valid JSON");
    if (!document.is_object())
        return fail("expected an object of languages");
    Table out;
    for (const auto& [language, texts] : document.items()) {
        if (!texts.is_object())
            return fail("language " + named(language) + ": expected an object of texts by key");
        for (const auto& [key, text] : texts.items()) {
            if (!text.is_string())
                return fail("language " + named(language) + ", key " + named(key) +
                            ": expected a text");
            // A language enters the table with its first text, so one with an empty object is
            // later reported as a missing language.
            out[language][key] = text.get<std::string>();
        }
    }
    return out;
}

}  // namespace

std::string PrivacyText::GetTextValue(std::string_view key, std::string_view language) {
    platform::Engine& engine = platform::engine();
    // An empty table still counts as a value, so a file that failed is not read again at the next
    // lookup.
    if (!table->has_value())
        table = read(engine.log());
    const Table& texts = *table.get();
    const auto inLanguage = texts.find(language);
    if (inLanguage == texts.end()) {
        // Silent for an empty table, since read has already logged why the file could not be used.
        if (!texts.empty())
            engine.log().error("privacy texts: no language " + named(language) + " in " +
                               std::string(kFile));
        return {};
    }
    const auto found = inLanguage->second.find(key);
    if (found == inLanguage->second.end()) {
        engine.log().error("privacy texts: no text for " + named(key) + " in language " +
                           named(language) + " of " + std::string(kFile));
        return {};
    }
    return found->second;
}

void PrivacyText::onFirstFrame() {
    UpdateText();
}

void PrivacyText::UpdateText() {
    platform::Text* label = getComponent<platform::Text>();
    if (key.empty() || !label)
        return;
    const std::string_view language = languageCodeOfDevice(platform::engine().device().language());
    std::string text = GetTextValue(key, language);
    // A text stored as empty is treated like a missing one.
    if (!text.empty())
        label->text = std::move(text);
}

}  // namespace starhop
