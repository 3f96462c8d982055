#pragma once
// A locales file of the test's own, in a directory that goes with the test.

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace testing_support {

class LocalesFile {
public:
    std::filesystem::path path() const { return dir_.path() / "locales.json"; }
    // Writes the file, byte for byte, and returns where it is.
    std::filesystem::path write(const std::string& text) const {
        std::ofstream(path(), std::ios::binary) << text;
        return path();
    }

private:
    TempDir dir_{"starhop-locales"};
};

}  // namespace testing_support
