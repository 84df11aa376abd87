// The dialogue primitives every screen of the game talks to the player with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Shows c numbered items (each quoted in s with single quotes) at column x from
// row y, and returns the number of the item whose digit key is pressed.
int32_t menu(int32_t c, const char* s, int16_t x, int16_t y);

// Waits for y/Y (prints "ДА", gives true) or n/N (prints "НЕТ", gives false).
bool get_choice();

// Reads typed words until one is a number of 0 or more, and gives it.
int32_t get_chislo();

// Asks again while the amount entered is more than the amount available.
int32_t check_enter(int32_t v_old, int32_t v_new);

// Prints text, then waits for one key (an extended key is taken whole).
void key_pause(const char* text = "\n\nНажмите любую клавишу...");

class Console;

// Waits for one key, taken whole, without a text: of the game's console, or
// of the console given (a console that stands in front of another).
void wait_key();
void wait_key(Console& c);

// ---- The number reader's parts, pure ----

// The value of a word read as the standard library reads a decimal long: an
// optional sign and the digits up to the first other character (0 if none),
// held within the signed 32-bit range.
int32_t word_value(std::string_view word);

// Whether a word is taken as an amount: a value above 0, or a first digit 0.
bool word_is_amount(std::string_view word, int32_t* value);

// Takes the next whitespace-delimited word from line at pos; false when none is left.
bool next_word(const std::string& line, std::size_t& pos, std::string& word);
