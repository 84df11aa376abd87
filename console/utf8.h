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

// The length of the well-formed UTF-8 sequence at s[i] (1 for ASCII), or 0
// where a byte stands that begins none, a sequence that breaks off, or one
// that Unicode forbids: a character encoded in more bytes than it needs, a
// surrogate (U+D800 to U+DFFF), a code above U+10FFFF.
std::size_t utf8_sequence_at(std::string_view s, std::size_t i);

// Decodes UTF-8 text into code points; a malformed byte stands for itself as U+FFFD.
std::u32string utf8_decode(std::string_view s);
std::string utf8_encode(char32_t cp);

// The screen columns UTF-8 text takes: one to a character, as every character
// of the game's texts is one column wide.
int text_columns(std::string_view s);

// The characters of UTF-8 text, each a piece of its own; a malformed byte is a
// piece alone, as it is one U+FFFD when decoded.
std::vector<std::string_view> utf8_characters(std::string_view s);

// Text from a file or the command line made safe to quote in a message: control
// characters (C0, DEL and C1) and bytes that are not UTF-8 written as \xHH, the
// controls of bidirectional text (U+202A to U+202E, U+2066 to U+2069) as \uHHHH,
// and the text cut after max_chars characters with "…".
std::string shown_in_message(std::string_view s, std::size_t max_chars = 60);

// A file's name as a POSIX shell takes it as one word, to paste into a
// command: as it stands when no byte of it means anything to the shell, else
// in single quotes; "" when it cannot be pasted: it holds what a message
// shows as \xHH, or is cut short there (longer than max_chars characters).
std::string shell_word(std::string_view s, std::size_t max_chars = 200);
