// The block letters of the title. Each word is drawn once, as a picture of
// pixels two to a character cell (one above the other), and both phases of its
// slide are made from that picture with the four glyphs blank, ▀, ▄ and █.
#pragma once

#include <string>
#include <vector>

// One word of the title in its two phases: rows of UTF-8 text, all of one width.
struct TitleWord {
    std::vector<std::string> aligned;  // the letters' strokes start at the top of a row
    std::vector<std::string> shifted;  // the same picture half a row lower
};

// "КОРОЛЕВСТВО": 6 rows of 73 columns, 8 blank columns and then 11 cells 5
// wide with a blank column between; aligned, its letters fill the first 5 rows.
const TitleWord& title_upper();

// "ВАРЛОНА": 7 rows of 68 columns, 13 blank columns and then 7 cells 7 wide
// with a blank column between; aligned, a row for marks above the letters, the
// 5 rows of letters and a blank row.
const TitleWord& title_lower();

// Glyph rows of a pixel picture ('#' lit, any other character dark), rows 2r
// and 2r + 1 of the picture making the halves of row r.
std::vector<std::string> glyph_rows(const std::vector<std::string>& pixels);

// Moves glyph rows down by half a row: row r takes as its upper half the lower
// half of row r - 1 (nothing above row 0) and as its lower half the upper half
// of row r. The lower half of the last row falls away.
std::vector<std::string> shift_half_row(const std::vector<std::string>& rows);
