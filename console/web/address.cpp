// The address's query read into the words of a command line.
#include "console/web/address.h"

#include "console/program/command_line.h"

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%D0%BD" decoded; a "%" not followed by two hex digits stands for itself, and
// so does a "+": an address is typed, never sent by a form, and "?seed=+5"
// means what it shows.
std::string percent_decoded(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 &&
            hex_value(s[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> address_words(std::string_view query) {
    if (!query.empty() && query[0] == '?') query.remove_prefix(1);
    std::vector<std::string> words;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (part.empty()) continue;  // "?&no" and a trailing "&" say nothing
        const std::size_t eq = part.find('=');
        const std::string name = percent_decoded(part.substr(0, eq));
        if (eq == std::string_view::npos) {
            words.push_back(is_no(name) ? name : "--" + name);
        } else {
            words.push_back("--" + name + "=" + percent_decoded(part.substr(eq + 1)));
        }
    }
    return words;
}
