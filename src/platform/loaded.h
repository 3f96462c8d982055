#pragma once
// What a reader of outside data hands back: the value it read, or why it refused the data,
// in words that name what and where (a file, an answer, a device). Every loader of the
// engine layer answers so, and its caller logs or refuses with that message:
//
//     Loaded<std::string> text = readTextFile(file);  // or Refused{"missing"}, ...
//     if (!text)
//         log.error("cannot read " + file.string() + " (" + text.error() + ")");
//
// The one exception is the JSON of the asset catalogue (scenes, templates, catalogues and
// the configuration files that the components read): its readers throw SceneError, because
// a scene is built deep inside a frame, and the run catches it in one place
// (docs/ARCHITECTURE.md, How outside data is refused).

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace platform {

// Why outside data was refused: what is wrong and where, never empty.
struct Refused {
    std::string why;
};

template <class T>
class [[nodiscard]] Loaded {
public:
    Loaded(T value) : value_(std::move(value)) {}
    Loaded(Refused refused) : error_(std::move(refused.why)) {
        assert(!error_.empty() && "a refusal says why");
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    T& operator*() {
        assert(ok() && "the value of a refused load");
        return *value_;
    }
    const T& operator*() const {
        assert(ok() && "the value of a refused load");
        return *value_;
    }
    T* operator->() { return &**this; }
    const T* operator->() const { return &**this; }

    // Empty when the data was read.
    const std::string& error() const { return error_; }

private:
    std::optional<T> value_;
    std::string error_;
};

}  // namespace platform
