/*
 * Answers the game's device calls through small JavaScript functions, most of which call hooks on
 * the page's Module object and have a fallback when a hook is absent. Links and race codes are
 * also passed to the run's own device before the page acts on them. The language comes from a
 * separate path: the page's tags are joined into one string, split again, turned into locale names
 * and looked up in order.
 */
#include "platform/browser/browser_device.h"

#include <emscripten.h>

#include <cctype>
#include <cstdlib>

#include "platform/dev_log.h"
#include "platform/net/web_address.h"

namespace {

// clang-format off
EM_JS(void, js_open_tab, (const char* url), {
    const opened = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    if (opened)
        opened.opener = null;
});

EM_JS(void, js_vibrate, (int milliseconds), {
    if (Module.starhopVibrate)
        Module.starhopVibrate(milliseconds);
});

// 2 stands for a page without the share hook; the caller treats every value but 0 and 1 as shared
// nowhere.
EM_JS(int, js_share_race_code, (const char* code), {
    return Module.starhopShareRaceCode ? Module.starhopShareRaceCode(UTF8ToString(code)) : 2;
});

EM_JS(void, js_keep_awake, (int on), {
    if (Module.starhopKeepAwake)
        Module.starhopKeepAwake(on !== 0);
});

// The page's safe-area insets in CSS pixels, left, top, right and bottom.
EM_JS(void, js_safe_area, (float* out), {
    const insets = Module.starhopSafeArea || [0, 0, 0, 0];
    for (let i = 0; i < 4; ++i)
        HEAPF32[(out >> 2) + i] = insets[i];
});

// An empty languages list falls back to the single language, then to an empty string. The returned
// text is allocated on the C heap and belongs to the caller.
EM_JS(char*, js_language_tags, (), {
    const tags = navigator.languages && navigator.languages.length ? navigator.languages
                                                                    : [navigator.language || ""];
    return allocateUTF8(Array.from(tags).join("\n"));
});
// A browser without matchMedia gives 0, so the preference reads as not set.
EM_JS(int, js_media_matches, (const char* query), {
    return window.matchMedia && window.matchMedia(UTF8ToString(query)).matches ? 1 : 0;
});
// clang-format on

std::string lowered(std::string text) {
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
    // beyond ASCII can have.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "zh-Hant-HK" as the locale name "zh_HK"; a script subtag of Chinese as the territory
// that writes it.
std::string localeOfTag(const std::string& tag) {
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = tag.find_first_of("-_", at);
        parts.push_back(lowered(tag.substr(at, end - at)));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    std::string territory;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[0] == "zh" && parts[i] == "hans")
            return "zh_CN";
        if (parts[0] == "zh" && parts[i] == "hant")
            return "zh_TW";
        // Two characters, or three starting with a digit, make a region: "pt-BR" gives "pt_br" and
        // "es-419" gives "es_419". The first region found is kept.
        const bool region =
            parts[i].size() == 2 ||
            (parts[i].size() == 3 && std::isdigit(static_cast<unsigned char>(parts[i][0])));
        if (region && territory.empty())
            territory = parts[i];
    }
    return territory.empty() ? parts[0] : parts[0] + "_" + territory;
}

}  // namespace

namespace platform::browser {

void BrowserDevice::openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        log_.error("links: the browser opens only http and https links in a new tab, not \"" +
                   shownAddress(url) + "\"");
        return;
    }
    run_.openUrl(url);
    js_open_tab(url.c_str());
}

void BrowserDevice::vibrate(int milliseconds) {
    js_vibrate(milliseconds);
}

DeviceServices::Shared BrowserDevice::shareRaceCode(const std::string& code) {
    run_.shareRaceCode(code);
    switch (js_share_race_code(code.c_str())) {
        case 0:
            return Shared::sheet;
        case 1:
            return Shared::linkCopied;
        default:
            return Shared::nowhere;
    }
}

void BrowserDevice::keepScreenOn(bool on) {
    js_keep_awake(on ? 1 : 0);
}

Insets BrowserDevice::safeAreaInsets() const {
    // The zeros stand until js_safe_area writes all four, in the order left, top, right, bottom.
    float sides[4] = {};
    js_safe_area(sides);
    return {sides[0], sides[1], sides[2], sides[3]};
}

bool BrowserDevice::prefersReducedMotion() const {
    return js_media_matches("(prefers-reduced-motion: reduce)") != 0;
}

bool BrowserDevice::prefersMoreContrast() const {
    return js_media_matches("(prefers-contrast: more)") != 0;
}

std::string browserLanguage(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) {
        if (tag.empty())
            continue;
        const std::string language = languageOfLocale(localeOfTag(tag));
        if (language != "Unknown")
            return language;
    }
    // An empty first tag means the browser named no language and counts like an empty list; tags
    // that are present but not recognised give "Unknown".
    return tags.empty() || tags.front().empty() ? "English" : "Unknown";
}

std::vector<std::string> pageLanguageTags() {
    std::vector<std::string> tags;
    char* joined = js_language_tags();
    std::string text(joined);
    std::free(joined);
    // The last piece is pushed before the loop ends, so an empty text yields one empty tag, not an
    // empty list.
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('\n', at);
        tags.push_back(text.substr(at, end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return tags;
}

}  // namespace platform::browser
