/*
 * Reaches the page's localStorage through small JavaScript functions and wraps them in C++
 * strings. Text goes in as pointer and length, and comes back as a malloc'ed copy that `taken`
 * turns into a string and frees. Each JavaScript body catches exceptions, since the browser may
 * throw on access, and reports them as null or 0, or for a removal not at all.
 */
#include "platform/browser/local_storage.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// Each answer is a malloc'ed C string that the caller frees, or null.
// clang-format off
EM_JS(char*, js_storage_read, (const char* key, int length), {
    try {
        // The length goes along because a string_view need not end in a null character.
        const value = localStorage.getItem(UTF8ToString(key, length));
        // A stored empty text comes back as a pointer to "", not as 0, so it stays distinct from a
        // key that holds nothing.
        return value === null ? 0 : allocateUTF8(value);
    } catch (e) {
        return 0;
    }
});

EM_JS(int, js_storage_write, (const char* key, int keyLength, const char* value, int valueLength), {
    try {
        localStorage.setItem(UTF8ToString(key, keyLength), UTF8ToString(value, valueLength));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, js_storage_remove, (const char* key, int length), {
    try {
        localStorage.removeItem(UTF8ToString(key, length));
    } catch (e) {
    }
});

// The keys joined by "\n"; keys of the game hold no line breaks.
EM_JS(char*, js_storage_keys, (const char* prefix, int length), {
    try {
        const start = UTF8ToString(prefix, length);
        // The keys are gathered in full before returning, so a caller may write or remove entries
        // while going through the result.
        const keys = [];
        for (let i = 0; i < localStorage.length; ++i) {
            const key = localStorage.key(i);
            if (key !== null && key.startsWith(start) && key.indexOf("\n") < 0)
                keys.push(key);
        }
        return allocateUTF8(keys.join("\n"));
    } catch (e) {
        return 0;
    }
});
// clang-format on

std::optional<std::string> taken(char* text) {
    if (!text)
        return std::nullopt;
    std::string out(text);
    std::free(text);
    return out;
}

int sizeOf(std::string_view text) {
    return static_cast<int>(text.size());
}

}  // namespace

namespace platform::browser {

std::optional<std::string> storageRead(std::string_view key) {
    return taken(js_storage_read(key.data(), sizeOf(key)));
}

bool storageWrite(std::string_view key, std::string_view value) {
    return js_storage_write(key.data(), sizeOf(key), value.data(), sizeOf(value)) != 0;
}

void storageRemove(std::string_view key) {
    js_storage_remove(key.data(), sizeOf(key));
}

std::vector<std::string> storageKeys(std::string_view prefix) {
    std::vector<std::string> keys;
    const std::optional<std::string> joined = taken(js_storage_keys(prefix.data(), sizeOf(prefix)));
    // No matching key joins to an empty text, which the loop below would otherwise turn into one
    // empty key.
    if (!joined || joined->empty())
        return keys;
    for (std::size_t at = 0;;) {
        const std::size_t end = joined->find('\n', at);
        // For "a\nb" the first round takes "a" and moves to 2; the second finds no line break, and
        // substr cuts the huge count down to the rest, "b".
        keys.push_back(joined->substr(at, end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return keys;
}

}  // namespace platform::browser
