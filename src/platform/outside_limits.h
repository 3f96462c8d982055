#pragma once
// Bounds on data from outside the game (files, web answers, the runner's script, stored
// texts), shared by every reader of it: how deep a JSON text may nest, how much of a bad
// value a message repeats, and how long a text the game lays out may be. A reader checks
// the nesting before it parses, so nothing recursive (a copy, a dump, a walk of the tree)
// ever meets a document deep enough to overflow the stack.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Our deepest file (a scene) nests 10 levels; a hundred leaves room for any honest document
// and keeps every recursive walk of it a few kilobytes of stack.
inline constexpr int kMaxJsonNesting = 100;

// Why the JSON text nests deeper than `limit` arrays and objects, naming the byte where it
// does; nothing when it does not. Brackets inside strings do not count, and a text that is
// no JSON at all is left for the parser to refuse.
std::optional<std::string> jsonNestingFault(std::string_view text, int limit = kMaxJsonNesting);

// The first `count` UTF-8 characters of `text` (all of it when it has fewer); a character
// is never cut in two.
std::string_view firstCharacters(std::string_view text, std::size_t count);

// At most this many characters of an outside value are repeated in a message.
inline constexpr std::size_t kEchoedCharacters = 200;

// `value` as a message repeats it: whole when it has at most kEchoedCharacters characters,
// else its first ones and "…". A UTF-8 character is never cut in two.
std::string echoed(std::string_view value);
// The same in double quotes.
std::string echoedInQuotes(std::string_view value);

// The longest text the game lays out, in characters: the longest authored text (a privacy
// policy) has about 1,600, and laying out a text costs time and memory with its length.
inline constexpr std::size_t kLaidOutCharacters = 4000;

// The text that layout is given for `text`: `text` itself when it has at most
// kLaidOutCharacters characters, else its first ones and "…", made in `shortened`.
const std::string& laidOutText(const std::string& text, std::string& shortened);

}  // namespace platform
