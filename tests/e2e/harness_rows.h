// The rows a screen check expects, as a test writes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One row per line, each ending in '|' (what stands before it is the row's
// text); "|*N" in place of the '|' stands for N rows alike. A first empty
// line and a last line of blanks (the closing )" of a raw literal) are
// skipped. False, with the reason in error, for a line that is none of these.
bool parse_rows(std::string_view text, std::vector<std::u32string>* rows, std::string* error);
