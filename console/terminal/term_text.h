// The terminal console's text work that needs no terminal: stand-ins for the
// characters a set lacks, the layout of the too-small notice, terminfo
// strings without their padding and the notes about the terminal named in TERM.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/ascii_fallback.h"

// Words laid out in lines no wider than width; a word longer than a line is
// cut across lines.
std::vector<std::wstring> wrap_words(const std::u32string& text, int width);

// The same keeping whole clauses (up to ": ", ", " or ". ") together where
// they fit, words where they do not.
std::vector<std::wstring> wrap_clauses(const std::u32string& text, int width);

// A terminfo string without its padding ("$<5>"), which only a terminal
// driver interprets.
std::string without_padding(std::string_view cap);

// A note about the terminal named in TERM, "<word> «name» <rest>", for the
// line on standard error ("korolevstvo: <note>; включён простой режим
// (--plain)"); a name longer than TERM_NAME_SHOWN characters is cut short with «…».
constexpr std::size_t TERM_NAME_SHOWN = 40;
std::string term_note(const char* word, const char* name, const char* rest);
