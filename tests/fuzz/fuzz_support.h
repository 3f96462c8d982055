#pragma once
// What the fuzz targets share: the fuzzer's input as text, and a temporary folder for the
// whole fuzzing run, removed at its end, where a target writes the files it reads back.
// A target writes nowhere else.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace fuzzing {

inline std::string textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline const std::filesystem::path& runFolder() {
    static const testing_support::TempDir folder{"starhop-fuzz"};
    return folder.path();
}

// The game's assets folder with its JSON files only (catalogues, configuration, scenes and
// templates), copied into the run's folder once; the pictures and sounds stay behind, as
// no reader looks inside them.
inline const std::filesystem::path& assetsCopy() {
    static const std::filesystem::path root = [] {
        namespace fs = std::filesystem;
        const fs::path from = STARHOP_ASSETS_DIR;
        const fs::path to = runFolder() / "assets";
        for (const auto& entry : fs::recursive_directory_iterator(from)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json")
                continue;
            const fs::path target = to / fs::relative(entry.path(), from);
            fs::create_directories(target.parent_path());
            fs::copy_file(entry.path(), target);
        }
        return to;
    }();
    return root;
}

}  // namespace fuzzing
