/*
 * Makes a uniquely named directory for the lifetime of one TempDir object, and reads and writes
 * whole files as raw bytes.
 */
#pragma once
// A fresh directory per test under the system's temporary directory, removed afterwards.

#include <stdlib.h>

#include <cassert>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform::testing {

class TempDir {
  public:
    TempDir() {
        // mkdtemp() replaces the six X in place, so it needs a string it may change.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "starhop-store-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        assert(made != nullptr);
        path_ = made;
    }
    ~TempDir() {
        // With an error code, remove_all() reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the directory while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace platform::testing
