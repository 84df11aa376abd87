// The 80x25 screen model: DOS console writing, wrapping and scrolling.
#include "console/screen_buffer.h"

#include "console/utf8.h"

void ScreenBuffer::clrscr() {
    for (auto& row : cells_) row.fill(ScreenCell{U' ', colour_});
    col_ = row_ = 0;
    owed_ = false;
    ++generation_;
    ++clears_;
}

void ScreenBuffer::gotoxy(int col, int row) {
    col_ = col < 0 ? 0 : col >= COLS ? COLS - 1 : col;
    row_ = row < 0 ? 0 : row >= ROWS ? ROWS - 1 : row;
    owed_ = false;
    ++generation_;
}

void ScreenBuffer::scroll_up() {
    for (int r = 1; r < ROWS; ++r) cells_[r - 1] = cells_[r];
    cells_[ROWS - 1].fill(ScreenCell{U' ', colour_});
    ++scrolls_;
}

// To column 0 of the next row; from the bottom row the screen scrolls.
void ScreenBuffer::new_line() {
    col_ = 0;
    if (row_ + 1 < ROWS) {
        ++row_;
    } else {
        scroll_up();
    }
}

void ScreenBuffer::put(char32_t ch) {
    ++generation_;
    if (owed_) {
        // The wrap the full bottom row put off happens now.
        owed_ = false;
        new_line();
    }
    if (ch == U'\n') {
        new_line();
        return;
    }
    if (ch == U'\r') {
        col_ = 0;
        return;
    }
    // Beyond Unicode a value shows as U+FFFD; what is left fits the cell's 21
    // bits, as the mask tells the compiler.
    const char32_t cp = ch <= 0x10FFFF ? ch : U'\uFFFD';
    cells_[row_][col_] = ScreenCell{cp & 0x1FFFFF, colour_};
    if (col_ + 1 < COLS) {
        ++col_;
    } else if (row_ + 1 < ROWS) {
        col_ = 0;
        ++row_;
    } else {
        owed_ = true;
    }
}

void ScreenBuffer::write(std::string_view text) {
    for (char32_t ch : utf8_decode(text)) put(ch);
}

void ScreenBuffer::backspace() {
    ++generation_;
    if (owed_) {
        owed_ = false;
        col_ = COLS - 1;
    } else if (col_ > 0) {
        --col_;
    } else if (row_ > 0) {
        --row_;
        col_ = COLS - 1;
    } else {
        return;
    }
    cells_[row_][col_] = ScreenCell{U' ', colour_};
}

std::string ScreenBuffer::row_text(int row) const {
    std::string s;
    for (const ScreenCell& c : cells_[row]) s += utf8_encode(c.ch);
    return s;
}
