// Whether a typed character can be echoed in one cell of the screen.
#pragma once

// A printable character one cell wide in the locale (wcwidth): no control
// character, no DEL, no stand-in for a byte that was no character.
bool shows_in_one_cell(char32_t ch);
