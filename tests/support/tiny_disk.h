#pragma once
// A tiny filesystem of its own for a test: a tmpfs mounted on a fresh folder, to fill up
// or to make read-only. Mounting needs root; without it there is none and the test says
// why it is skipped.

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class TinyDisk {
public:
    // None, with the reason in *why, when no filesystem can be mounted here.
    static std::unique_ptr<TinyDisk> mount(const std::filesystem::path& at, int kilobytes,
                                           std::string* why) {
        if (::geteuid() != 0) {
            *why = "mounting a tiny filesystem needs root";
            return nullptr;
        }
        std::filesystem::create_directories(at);
        const std::string size = "size=" + std::to_string(kilobytes) + "k";
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, size.c_str()) != 0) {
            *why = "cannot mount a tmpfs on " + at.string() + ": " + std::strerror(errno);
            return nullptr;
        }
        return std::unique_ptr<TinyDisk>(new TinyDisk(at));
    }

    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;
    ~TinyDisk() { ::umount2(path_.c_str(), MNT_DETACH); }

    const std::filesystem::path& path() const { return path_; }

    // Writes a file until the disk refuses another byte.
    void fill() const {
        std::ofstream filler(path_ / "filler", std::ios::binary);
        const std::vector<char> block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               filler.flush()) {
        }
    }
    void makeRoom() const { std::filesystem::remove(path_ / "filler"); }

    bool makeReadOnly() const {
        return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    explicit TinyDisk(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

}  // namespace testing_support
