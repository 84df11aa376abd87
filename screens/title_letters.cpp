// The letter pictures of the title and the drawing of its two words in block
// glyphs. A pixel is half a character cell, so the pictures are about square.
#include "screens/title_letters.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/utf8.h"

namespace {

constexpr int LETTER_PIXELS = 10;  // five character rows, two pixels each

// A font: the pictures of its letters side by side, one dark column between
// two letters, '#' for a lit pixel; the letters are named in the same order.
struct Font {
    const char* letters;  // UTF-8
    int width;            // pixels across one letter
    const char* rows[LETTER_PIXELS];
};

// clang-format off

// The narrow letters of the first word. That word rests in its aligned phase,
// so its strokes turn on even pixel rows, where a character row begins. Л's
// left leg ends in a foot, which tells it from П.
const Font NARROW = {"КОРЛЕВСТ", 5, {
//   К     О     Р     Л     Е     В     С     Т
    "#...# .###. ####. ..### ##### ####. .###. #####",
    "#..#. #...# #...# .#..# #.... #...# #...# ..#..",
    "#..#. #...# #...# .#..# #.... #...# #.... ..#..",
    "#.#.. #...# #...# .#..# #.... #...# #.... ..#..",
    "##... #...# ####. .#..# ####. ####. #.... ..#..",
    "##... #...# #.... .#..# #.... #...# #.... ..#..",
    "#.#.. #...# #.... .#..# #.... #...# #.... ..#..",
    "#..#. #...# #.... .#..# #.... #...# #.... ..#..",
    "#..#. #...# #.... .#..# #.... #...# #...# ..#..",
    "#...# .###. #.... #...# ##### ####. .###. ..#..",
}};

// The wide letters of the second word. That word rests in its shifted phase,
// so the slanted strokes of А and Л step on odd pixel rows, where a character
// row of that phase begins, and every step fills whole cells.
const Font WIDE = {"ВАРЛОН", 7, {
//   В       А       Р       Л       О       Н
    "#####.. ...#... ######. ..##### ..###.. #.....#",
    "#....#. ..#.#.. #.....# ..#...# .#...#. #.....#",
    "#....#. ..#.#.. #.....# ..#...# #.....# #.....#",
    "#....#. .#...#. #.....# ..#...# #.....# #.....#",
    "######. .#...#. ######. ..#...# #.....# #######",
    "#.....# #.....# #...... ..#...# #.....# #.....#",
    "#.....# ####### #...... ..#...# #.....# #.....#",
    "#.....# #.....# #...... .#....# #.....# #.....#",
    "#.....# #.....# #...... .#....# .#...#. #.....#",
    "######. #.....# #...... #.....# ..###.. #.....#",
}};

// clang-format on

// One word's layout: its letters, their font, the blank columns before the
// first cell, and the dark pixel rows above and below the letters.
struct WordLayout {
    const char* text;
    const Font& font;
    int lead;
    int pad_top;
    int pad_bottom;
};

// The picture of a word: its letters side by side, one dark column between cells.
std::vector<std::string> word_pixels(const WordLayout& w) {
    const std::vector<std::string_view> names = utf8_characters(w.font.letters);
    const auto cell = static_cast<std::size_t>(w.font.width);
    std::vector<std::string> rows;
    for (int r = 0; r < LETTER_PIXELS; ++r) {
        const std::string_view strip = w.font.rows[r];
        std::string row(static_cast<std::size_t>(w.lead), '.');
        bool first = true;
        for (std::string_view ch : utf8_characters(w.text)) {
            const auto k =
                static_cast<std::size_t>(std::find(names.begin(), names.end(), ch) - names.begin());
            if (!first) row += '.';
            row += strip.substr(k * (cell + 1), cell);  // every letter of both words is drawn
            first = false;
        }
        rows.push_back(row);
    }
    const std::string dark(rows[0].size(), '.');
    rows.insert(rows.begin(), static_cast<std::size_t>(w.pad_top), dark);
    rows.insert(rows.end(), static_cast<std::size_t>(w.pad_bottom), dark);
    return rows;
}

// A cell as two bits: 2 for its upper half lit, 1 for its lower half.
const char* const GLYPHS[4] = {" ", "▄", "▀", "█"};

std::string row_of_cells(const std::vector<uint8_t>& cells) {
    std::string row;
    for (uint8_t c : cells) row += GLYPHS[c & 3];
    return row;
}

std::vector<uint8_t> cells_of_row(std::string_view row) {
    std::vector<uint8_t> cells;
    for (std::string_view ch : utf8_characters(row)) {
        uint8_t cell = 0;
        for (uint8_t g = 1; g < 4; ++g)
            if (ch == GLYPHS[g]) cell = g;
        cells.push_back(cell);
    }
    return cells;
}

TitleWord make_word(const WordLayout& w) {
    TitleWord word;
    word.aligned = glyph_rows(word_pixels(w));
    word.shifted = shift_half_row(word.aligned);
    return word;
}

}  // namespace

std::vector<std::string> glyph_rows(const std::vector<std::string>& pixels) {
    std::vector<std::string> rows;
    for (std::size_t r = 0; r < pixels.size(); r += 2) {
        const std::string& up = pixels[r];
        const std::string empty;
        const std::string& down = r + 1 < pixels.size() ? pixels[r + 1] : empty;
        std::vector<uint8_t> cells(std::max(up.size(), down.size()), 0);
        for (std::size_t c = 0; c < up.size(); ++c)
            if (up[c] == '#') cells[c] |= 2;
        for (std::size_t c = 0; c < down.size(); ++c)
            if (down[c] == '#') cells[c] |= 1;
        rows.push_back(row_of_cells(cells));
    }
    return rows;
}

std::vector<std::string> shift_half_row(const std::vector<std::string>& rows) {
    std::vector<std::string> out;
    std::vector<uint8_t> above;  // the row above; none above the first
    for (const std::string& row : rows) {
        const std::vector<uint8_t> cur = cells_of_row(row);
        std::vector<uint8_t> cells(std::max(cur.size(), above.size()), 0);
        for (std::size_t c = 0; c < above.size(); ++c)
            if (above[c] & 1) cells[c] |= 2;
        for (std::size_t c = 0; c < cur.size(); ++c)
            if (cur[c] & 2) cells[c] |= 1;
        out.push_back(row_of_cells(cells));
        above = cur;
    }
    return out;
}

const TitleWord& title_upper() {
    static const TitleWord word = make_word({"КОРОЛЕВСТВО", NARROW, 8, 0, 2});
    return word;
}

const TitleWord& title_lower() {
    static const TitleWord word = make_word({"ВАРЛОНА", WIDE, 13, 2, 2});
    return word;
}
