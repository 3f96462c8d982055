// The layering of the source tree, read off the tree itself and its #include lines: the
// engine layer knows nothing of the game, the game reaches libraries, backends and the
// program only through the engine layer, and each library stays in its backend's folder
// (docs/ARCHITECTURE.md draws it). The game's folders are whatever src/ holds beside the
// engine layer and the program, so a new subsystem is checked from its first file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(STARHOP_ASSETS_DIR).parent_path() / "src";

// Every folder of src/ but the engine layer and the program.
std::vector<std::string> gameFolders() {
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(kSource)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name != "platform" && name != "app")
            folders.push_back(name);
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

struct Include {
    fs::path file;  // relative to src/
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

std::string where(const Include& include) {
    return "src/" + include.file.string() + ":" + std::to_string(include.line) + " includes " +
           include.target;
}

// "src/x.cpp:12 includes <SDL.h>" for each include that matches.
std::vector<std::string> offending(const std::vector<Include>& includes,
                                   const std::regex& pattern) {
    std::vector<std::string> lines;
    for (const Include& include : includes)
        if (std::regex_search(include.target, pattern))
            lines.push_back(where(include));
    return lines;
}

// The folder that a file is in, as the rules name it: "race" for race/point.cpp, "app" for
// app/main.cpp, "platform/sdl" for platform/sdl/game_screen.cpp, "platform" for
// platform/engine.cpp and for the engine layer's own folders.
std::string folderOf(const Include& include) {
    const std::vector<fs::path> parts(include.file.begin(), include.file.end());
    std::string top = parts.front().string();
    if (top != "platform" || parts.size() < 3)
        return top;
    const std::string sub = parts[1].string();
    const bool backend = sub == "sdl" || sub == "desktop" || sub == "browser" || sub == "headless";
    return backend ? top + "/" + sub : top;
}

TEST(Layering, TheGameFoldersAreThoseOfTheTree) {
    const std::vector<std::string> folders = gameFolders();
    ASSERT_FALSE(folders.empty());
    for (const std::string& folder : folders)
        EXPECT_FALSE(includesUnder(kSource / folder).empty())
            << "src/" << folder << "/ holds no code that includes anything";
}

// Every include names its file from src/ (or a library's); one that climbs out of the
// folder of the file that writes it hides where it reaches.
TEST(Layering, NoIncludeClimbsOutOfItsFolder) {
    std::vector<std::string> climbing;
    for (const Include& include : includesUnder(kSource)) {
        const fs::path target =
            fs::path(include.target.substr(1, include.target.size() - 2)).lexically_normal();
        if (!target.empty() && *target.begin() == "..")
            climbing.push_back(where(include));
    }
    EXPECT_EQ(climbing, std::vector<std::string>{});
}

TEST(Layering, TheEngineLayerIncludesNoGameCode) {
    std::string game = "app";
    for (const std::string& folder : gameFolders())
        game += "|" + folder;
    const std::regex gameCode("^\"(" + game + ")/");
    EXPECT_EQ(offending(includesUnder(kSource / "platform"), gameCode), std::vector<std::string>{});
}

// The game's folders meet the outside world only through the engine layer's interfaces:
// never a library's own header, never one of a backend's folders, and never the program
// that runs them.
TEST(Layering, TheGameIncludesNoLibraryNoBackendAndNoProgram) {
    const std::regex outside(R"(^<(SDL|box2d/|sqlite3|curl/|spdlog/|emscripten))"
                             R"(|^"platform/(headless|desktop|browser|sdl)/|^"app/)");
    for (const std::string& folder : gameFolders())
        EXPECT_EQ(offending(includesUnder(kSource / folder), outside), std::vector<std::string>{})
            << folder;
}

// Each library of a platform stays in its backend's folder, everywhere in src/ (the
// program included), and the rest of the engine layer, which runs headless and in the
// tests, includes none of those folders. The engine's physics is its own: Box2D is only
// the tests' and the benchmarks'.
TEST(Layering, EachLibraryStaysInItsBackendsFolder) {
    struct Library {
        std::string_view name;
        std::regex pattern;
        std::vector<std::string_view> folders;  // those that may include it
        bool engineLayerOnly = false;           // a rule for src/platform/ alone
    };
    const std::vector<Library> libraries{
        {"SDL", std::regex(R"(^<SDL)"), {"platform/sdl", "platform/browser"}},
        {"emscripten", std::regex(R"(^<emscripten)"), {"platform/sdl", "platform/browser"}},
        {"Box2D", std::regex(R"(^<box2d/)"), {}},
        {"SQLite or curl", std::regex(R"(^<(sqlite3|curl/))"), {"platform/desktop"}},
        {"a platform's backend",
         std::regex(R"(^"platform/(desktop|browser|sdl)/)"),
         {"platform/desktop", "platform/browser", "platform/sdl"},
         true},
    };
    const std::vector<Include> includes = includesUnder(kSource);
    for (const Library& library : libraries) {
        std::vector<Include> outside;
        for (const Include& include : includes) {
            const std::string folder = folderOf(include);
            if (library.engineLayerOnly && !folder.starts_with("platform"))
                continue;
            if (std::find(library.folders.begin(), library.folders.end(), folder) ==
                library.folders.end())
                outside.push_back(include);
        }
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

// The engine registers its own components (colliders, drawing, widgets, the sound source)
// in every registry it makes; a game folder registers only the game's.
TEST(Layering, NoGameFolderRegistersTheEnginesComponents) {
    static const std::regex engineRegistration(R"(platform::register\w*Components)");
    for (const std::string& folder : gameFolders()) {
        std::vector<std::string> lines;
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            std::ifstream in(entry.path());
            std::string text;
            for (int line = 1; std::getline(in, text); ++line)
                if (std::regex_search(text, engineRegistration))
                    lines.push_back(fs::relative(entry.path(), kSource).string() + ":" +
                                    std::to_string(line));
        }
        EXPECT_EQ(lines, std::vector<std::string>{}) << folder;
    }
}

}  // namespace
