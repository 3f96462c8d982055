#include "localization/localizator.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "localization/resource_directory.h"
#include "platform/dev_log.h"
#include "platform/engine.h"

namespace starhop {
namespace {

constexpr const char* kLocalesFile = "locales.json";

std::string quoted(std::string_view text) {
    return nlohmann::json(text).dump();
}

}  // namespace

void Localizator::InitilizeDictionary(const std::filesystem::path& file) {
    read_ = true;
    platform::DevLog& log = platform::engine().log();
    const std::string shown = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log.error("localization: " + shown + " is missing or cannot be read; every text is empty");
        return;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Ordered, so that a fault keeps exactly the texts that come before it in the file.
    nlohmann::ordered_json root;
    try {
        root = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        log.error("localization: " + shown + ": not valid JSON: " + e.what());
        return;
    }
    if (!root.is_object()) {
        log.error("localization: " + shown + ": expected an object of languages");
        return;
    }
    for (const auto& [language, texts] : root.items()) {
        if (!texts.is_object()) {
            log.error("localization: " + shown + ": " + language + ": expected an object of texts");
            return;
        }
        Texts& into = _localizedTexts->try_emplace(language).first->second;
        for (const auto& [key, value] : texts.items()) {
            if (!value.is_string()) {
                log.error("localization: " + shown + ": " + language + "." + key +
                          ": expected a text, got " + value.dump());
                return;
            }
            into.insert_or_assign(key, value.get<std::string>());
        }
    }
}

std::string Localizator::GetTextValue(std::string_view key) {
    return GetTextValue(key, activeLanguage.get());
}

std::string Localizator::GetTextValue(std::string_view key, std::string_view lang) {
    if (!read_)
        InitilizeDictionary(resourceDirectory() / kLocalesFile);
    const Table& table = _localizedTexts;
    if (auto language = table.find(lang); language != table.end()) {
        if (auto found = language->second.find(key); found != language->second.end())
            return found->second;
    }
    platform::engine().log().info("localization: no text for " + quoted(key) + " in " +
                                  quoted(lang));
    return {};
}

}  // namespace starhop
