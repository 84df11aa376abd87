// The game's 80x25 text screen as a DOS console keeps it: a character and a
// colour in every cell and a cursor. The terminal backend draws it; tests read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

// A cell in four bytes: a code point takes 21 bits, a colour 7.
struct ScreenCell {
    char32_t ch : 24 = U' ';
    char32_t colour : 8 = 7;
    bool operator==(const ScreenCell&) const = default;
};

class ScreenBuffer {
  public:
    static constexpr int COLS = SCREEN_COLS;
    static constexpr int ROWS = SCREEN_ROWS;

    ScreenBuffer() { clrscr(); }

    // Blanks every cell in the current colour; the cursor goes home.
    void clrscr();
    // Moves the cursor to column col, row row (0-based), held on the screen.
    void gotoxy(int col, int row);
    void set_colour(int colour) { colour_ = static_cast<uint8_t>(colour & 0x7F); }
    int colour() const { return colour_; }

    // Writes UTF-8 text at the cursor: "\n" goes to column 0 of the next row,
    // "\r" to column 0; any other character is put in its cell and the cursor
    // moves on, to the next row after the last column; below the last row the
    // screen scrolls up. A malformed byte shows as U+FFFD.
    void write(std::string_view text);
    // Writes one character as write() does; a value beyond Unicode shows as U+FFFD.
    void put(char32_t ch);
    // Steps the cursor back one cell, over the start of a row too, and blanks
    // that cell (the line editor's Backspace). Does nothing at the top left.
    void backspace();

    const ScreenCell& at(int col, int row) const { return cells_[row][col]; }
    // The cursor as it shows: a wrap owed on the bottom row shows at its last cell.
    int cursor_col() const { return owed_ ? COLS - 1 : col_; }
    int cursor_row() const { return row_; }
    // A row's characters as UTF-8, trailing blanks kept (tests and the notice).
    std::string row_text(int row) const;
    // Counts the changes of the screen (a backend redraws only when it moved).
    uint64_t generation() const { return generation_; }
    // Count the times the screen scrolled up by a row, and the times it was
    // cleared, so a backend can scroll what it last drew instead of drawing anew.
    uint64_t scrolls() const { return scrolls_; }
    uint64_t clears() const { return clears_; }

  private:
    void new_line();
    void scroll_up();

    std::array<std::array<ScreenCell, COLS>, ROWS> cells_;
    int col_ = 0, row_ = 0;
    // Writing the bottom right cell wraps only when something more is written,
    // so a full bottom row does not scroll the screen.
    bool owed_ = false;
    uint8_t colour_ = 7;
    uint64_t generation_ = 0;
    uint64_t scrolls_ = 0, clears_ = 0;
};
