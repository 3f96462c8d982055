#pragma once
// A locales file of the test's own, in a directory that goes with the test.

#include <stdlib.h>

#include <cassert>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

class LocalesFile {
public:
    LocalesFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "starhop-locales-XXXXXX").string();
        [[maybe_unused]] const char* made = ::mkdtemp(pattern.data());
        assert(made != nullptr);
        dir_ = pattern;
    }
    ~LocalesFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    LocalesFile(const LocalesFile&) = delete;
    LocalesFile& operator=(const LocalesFile&) = delete;

    std::filesystem::path path() const { return dir_ / "locales.json"; }
    // Writes the file, byte for byte, and returns where it is.
    std::filesystem::path write(const std::string& text) const {
        std::ofstream(path(), std::ios::binary) << text;
        return path();
    }

private:
    std::filesystem::path dir_;
};

}  // namespace testing_support
