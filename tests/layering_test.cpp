// The layering of the source tree, read off its #include lines: the engine layer knows
// nothing of the game, and the game reaches libraries and backends only through the
// engine layer (docs/ARCHITECTURE.md draws it).

#include <gtest/gtest.h>

#include <algorithm>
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

constexpr std::array<std::string_view, 11> kGameFolders{
    "race",  "path",     "racers",  "windows", "economy",  "localization",
    "audio", "services", "privacy", "promo",   "challenge"};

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
// never a library's own header, and never one of a backend's folders.
TEST(Layering, TheGameIncludesNoLibraryAndNoBackend) {
    const std::regex outside(R"(^<(SDL|box2d/|sqlite3|curl/|spdlog/|emscripten))"
                             R"(|^"platform/(headless|desktop|browser|sdl)/)");
    for (std::string_view folder : kGameFolders)
        EXPECT_EQ(offending(includesUnder(kSource / folder), outside), std::vector<std::string>{})
            << folder;
}

// The folder of src/platform/ that a file of the engine layer is in: "desktop" for
// platform/desktop/sqlite_store.cpp, empty for platform/engine.cpp.
std::string platformFolder(const Include& include) {
    const std::vector<fs::path> parts(include.file.begin(), include.file.end());
    return parts.size() > 2 ? parts[1].string() : std::string();
}

// Each library of a platform stays in its backend's folder, and the rest of the engine
// layer, which runs headless and in the tests, includes none of those folders.
TEST(Layering, EachPlatformStaysInItsBackendsFolder) {
    struct Library {
        std::string_view name;
        std::regex pattern;
        std::vector<std::string_view> folders;  // those that may include it
    };
    const std::vector<Library> libraries{
        {"SDL or emscripten", std::regex(R"(^<(SDL|emscripten))"), {"sdl", "browser"}},
        {"SQLite or curl", std::regex(R"(^<(sqlite3|curl/))"), {"desktop"}},
        {"a platform's backend",
         std::regex(R"(^"platform/(desktop|browser|sdl)/)"),
         {"desktop", "browser", "sdl"}},
    };
    const std::vector<Include> includes = includesUnder(kSource / "platform");
    for (const Library& library : libraries) {
        std::vector<Include> outside;
        for (const Include& include : includes)
            if (std::find(library.folders.begin(), library.folders.end(),
                          platformFolder(include)) == library.folders.end())
                outside.push_back(include);
        EXPECT_EQ(offending(outside, library.pattern), std::vector<std::string>{}) << library.name;
    }
}

// The window's backend and the page's meet only in what they share, platform/sdl/, which
// knows neither of them; a run without a machine knows none of the three.
TEST(Layering, NoBackendIncludesABackendItMustNot) {
    struct Backend {
        std::string_view folder;
        std::regex mustNotInclude;
    };
    const std::vector<Backend> backends{
        {"desktop", std::regex(R"(^"platform/browser/)")},
        {"browser", std::regex(R"(^"platform/desktop/)")},
        {"sdl", std::regex(R"(^"platform/(desktop|browser)/)")},
        {"headless", std::regex(R"(^"platform/(desktop|browser|sdl)/)")},
    };
    for (const Backend& backend : backends)
        EXPECT_EQ(
            offending(includesUnder(kSource / "platform" / backend.folder), backend.mustNotInclude),
            std::vector<std::string>{})
            << backend.folder;
}

}  // namespace
