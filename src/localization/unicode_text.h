#pragma once
// Unicode helpers for the game's texts, which are UTF-8 throughout. They need no locale of
// the machine: a label in capitals looks the same on every desktop and phone.

#include <string>
#include <string_view>

namespace starhop {

// Capitals for the letters of the game's languages and their neighbours: Latin with its
// accents (Vietnamese too), Greek, Cyrillic, Armenian and full-width Latin. Letters without
// a single capital (ß, ŉ) and scripts without case stay as they are; bytes that are not
// UTF-8 become U+FFFD.
std::string toUpperCase(std::string_view utf8);

// UTF-8 and UTF-16 code units. A surrogate without its partner, in either direction,
// becomes U+FFFD, so the result is always well-formed.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace starhop
