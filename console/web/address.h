// The page's address as a command line: ?seed=N is --seed=N, ?plain is
// --plain, ?no is the game's word "no"; the command line's own reader then
// takes them, with its own messages for what it cannot.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The words of a query ("seed=5&no", with or without its "?"): a parameter
// with a value becomes "--name=value", one without becomes "--name", except
// "no" (in any letter case), which is the game's word. Percent escapes and
// "+" for a blank are decoded.
std::vector<std::string> address_words(std::string_view query);
