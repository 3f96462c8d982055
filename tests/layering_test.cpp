// The layering of the source tree, read off its #include lines: the engine layer knows
// nothing of the game, and the game reaches libraries and backends only through the
// engine layer (docs/ARCHITECTURE.md draws it).

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(STARHOP_ASSETS_DIR).parent_path() / "src";

constexpr std::array<std::string_view, 10> kGameFolders{
    "race",         "path",  "racers",   "windows", "economy",
    "localization", "audio", "services", "privacy", "promo"};

struct Include {
    fs::path file;
    int line = 0;
    std::string target;  // as written, with its <> or ""
};

std::vector<Include> includesUnder(const fs::path& folder) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"][^>"]+[>"]))");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp")
            continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch match;
            if (std::regex_search(text, match, include))
                found.push_back({fs::relative(entry.path(), kSource), line, match[1]});
        }
    }
    return found;
}

// "src/x.cpp:12 includes <SDL.h>" for each include that matches.
std::vector<std::string> offending(const std::vector<Include>& includes,
                                   const std::regex& pattern) {
    std::vector<std::string> lines;
    for (const Include& include : includes)
        if (std::regex_search(include.target, pattern))
            lines.push_back("src/" + include.file.string() + ":" + std::to_string(include.line) +
                            " includes " + include.target);
    return lines;
}

TEST(Layering, TheEngineLayerIncludesNoGameCode) {
    std::string game = "app";
    for (std::string_view folder : kGameFolders)
        game += "|" + std::string(folder);
    const std::regex gameCode("^\"(" + game + ")/");
    EXPECT_EQ(offending(includesUnder(kSource / "platform"), gameCode), std::vector<std::string>{});
}

// The game's folders meet the outside world only through the engine layer's interfaces:
// never a library's own header, and never one of a backend.
TEST(Layering, TheGameIncludesNoLibraryAndNoBackend) {
    const std::regex outside(
        R"(^<(SDL|box2d/|sqlite3|curl/|spdlog/|emscripten))"
        R"(|^"platform/(sdl|browser)/)"
        R"(|^"platform/store/sqlite_store\.h")"
        R"(|^"platform/web/(curl_web_service|desktop_device)\.h")"
        R"(|^"platform/services/(desktop_|fatal_signal_report|state_directory))");
    for (std::string_view folder : kGameFolders)
        EXPECT_EQ(offending(includesUnder(kSource / folder), outside), std::vector<std::string>{})
            << folder;
}

// The screen backends' libraries stay in their folders: the rest of the engine layer runs
// headless and in the tests.
TEST(Layering, OnlyTheScreenBackendsIncludeSdlOrEmscripten) {
    std::vector<Include> engineLayer;
    for (const Include& include : includesUnder(kSource / "platform")) {
        const std::string folder = include.file.begin()->string() == "platform"
                                       ? std::next(include.file.begin())->string()
                                       : std::string();
        if (folder != "sdl" && folder != "browser")
            engineLayer.push_back(include);
    }
    EXPECT_EQ(offending(engineLayer, std::regex(R"(^<(SDL|emscripten))")),
              std::vector<std::string>{});
}

}  // namespace
