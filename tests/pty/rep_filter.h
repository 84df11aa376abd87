// REP ("CSI n b", repeat the last character) expanded before libvterm sees
// the output: libvterm 0.1.4 wraps a repeat that ends one column short of the
// right margin onto the next row, and ncurses sends REP on xterm-256color.
#pragma once

#include <string>
#include <string_view>

// What the filter keeps between pieces of output: a sequence may be cut
// anywhere, even inside a character.
struct RepState {
    enum class Mode { TEXT, ESC, ESC_INTERMEDIATE, CSI, STRING, STRING_ESC };
    Mode mode = Mode::TEXT;
    std::string held;       // a CSI not yet ended, from its ESC
    std::string last_char;  // the last graphic character, as UTF-8
    std::string partial;    // a UTF-8 character not yet whole
    int partial_left = 0;   // its continuation bytes still to come
};

// More than any screen holds: a count beyond it is cut to it.
inline constexpr int REP_MAX = 10000;

// The bytes for libvterm: the output as it came, each REP given as the
// character it repeats, written out count times (0 and none count as 1).
std::string expand_rep(std::string_view bytes, RepState* state);
