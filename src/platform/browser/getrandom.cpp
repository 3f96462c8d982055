// getrandom for the browser build: the C library of Debian's emscripten declares it but
// has only getentropy, which reads the browser's crypto.getRandomValues, 256 bytes a call.
// The engine's strong random source reads the system's bytes through getrandom.

// emscripten's <sys/random.h> uses size_t without declaring it.
#include <stddef.h>

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned /*flags*/) {
    constexpr size_t kMostPerCall = 256;
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (size_t done = 0; done < length;) {
        const size_t part = std::min(kMostPerCall, length - done);
        if (getentropy(bytes + done, part) != 0)
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        done += part;
    }
    return static_cast<ssize_t>(length);
}
