// The UTF-8 the game's texts are kept in, and the PC key code of a character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The key code of a character: its own code below 128; for a letter of the
// Russian alphabet its code-page-866 byte; 0xFF for any other character.
int pc_code_of(char32_t cp);

// Length of the UTF-8 sequence a lead byte begins (1 to 4), or 0 for a byte
// that cannot begin one.
int utf8_length(unsigned char lead);

// Decodes UTF-8 text into code points; a malformed byte stands for itself as U+FFFD.
std::u32string utf8_decode(std::string_view s);
std::string utf8_encode(char32_t cp);

// The screen columns UTF-8 text takes: one to a character, as every character
// of the game's texts is one column wide.
int text_columns(std::string_view s);

// The characters of UTF-8 text, each a piece of its own; a malformed byte is a
// piece alone, as it is one U+FFFD when decoded.
std::vector<std::string_view> utf8_characters(std::string_view s);
