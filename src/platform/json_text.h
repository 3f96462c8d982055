#pragma once
// Reading a JSON text that is well formed, several times faster than nlohmann's own parser,
// which keeps every byte it reads for its messages: the start of every run reads some 150 KB
// of scenes, catalogues and texts, and every QA run and every race of the balance lab pays
// for it. A text it does not take, malformed or not, goes to nlohmann's parser, which then
// gives the same document or the refusal that names the fault.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace platform {

// The document of `text`, the same in every value and type as nlohmann::json::parse gives
// it (an integer without a sign is unsigned, a number with a point or an exponent a double,
// the last of two equal keys wins), when the text is well formed and nests no deeper than
// kMaxJsonNesting (platform/outside_limits.h). None for any other text, and for the few well
// formed ones it leaves to nlohmann: a byte-order mark, an integer of more than 18 digits,
// a number a double holds only as infinity or below its least normal, an escaped surrogate.
std::optional<nlohmann::json> parseWellFormedJson(std::string_view text);

// For a text that parseWellFormedJson takes: its events handed to `sax` in order, the same
// as nlohmann::json::sax_parse hands them, until a handler answers false, and sax_parse's
// answer. None, before any event, for any other text.
std::optional<bool> readWellFormedJson(std::string_view text,
                                       nlohmann::json_sax<nlohmann::json>& sax);

}  // namespace platform
