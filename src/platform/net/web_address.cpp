/*
 * Judges and displays addresses byte by byte, without decoding escapes or looking anything up.
 */
#include "platform/net/web_address.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

// The prefix must be given in lower case, as only the text is lowered. The size test comes first
// because std::equal would read past the end of a shorter text.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == lower;
           });
}

}  // namespace

bool isWebAddress(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    const bool printable = std::all_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte < 0x7f;
    });
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    return printable && !host.empty() && host.find('@') == std::string_view::npos;
}

std::string shownAddress(std::string_view url) {
    constexpr std::size_t kShown = 200;
    std::string text;
    for (char c : url.substr(0, kShown)) {
        const auto byte = static_cast<unsigned char>(c);
        // A space is kept here, though isWebAddress refuses it; the cut counts bytes.
        text += byte >= 0x20 && byte < 0x7f ? c : '?';
    }
    if (url.size() > kShown)
        text += "...";
    return text;
}

}  // namespace platform
