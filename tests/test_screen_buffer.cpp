// The 80x25 screen model the terminal console draws: DOS console writing,
// wrapping at column 80 and scrolling at the bottom.
#include <gtest/gtest.h>

#include <string>

#include "console/screen_buffer.h"

namespace {

// A row's text without its trailing blanks.
std::string row(const ScreenBuffer& b, int r) {
    std::string s = b.row_text(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string letters(int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += static_cast<char>('a' + k % 26);
    return s;
}

}  // namespace

TEST(ScreenBuffer, LineBreakGoesToTheNextRowWithoutClearingIt) {
    ScreenBuffer b;
    b.write("Казна: 10000\nxyz");
    b.gotoxy(0, 0);
    b.write("Zz\n");
    EXPECT_EQ(row(b, 0), "Zzзна: 10000");
    EXPECT_EQ(row(b, 1), "xyz");
    EXPECT_EQ(b.cursor_col(), 0);
    EXPECT_EQ(b.cursor_row(), 1);
    b.write("ab\rX");
    EXPECT_EQ(row(b, 1), "Xbz");
    EXPECT_EQ(b.cursor_col(), 1);
}

TEST(ScreenBuffer, WritingTheLastColumnWrapsAtOnce) {
    ScreenBuffer b;
    b.write(letters(80));
    EXPECT_EQ(b.cursor_col(), 0);
    EXPECT_EQ(b.cursor_row(), 1);
    // So a line of 80 characters and its line break leave an empty row.
    b.write("\nnext");
    EXPECT_EQ(row(b, 1), "");
    EXPECT_EQ(row(b, 2), "next");
    b.gotoxy(78, 4);
    b.write("ЖЖЖ");
    EXPECT_EQ(row(b, 4), std::string(78, ' ') + "ЖЖ");
    EXPECT_EQ(row(b, 5), "Ж");
}

TEST(ScreenBuffer, LineBreakOnTheBottomRowScrollsUp) {
    ScreenBuffer b;
    for (int r = 0; r < 25; ++r) b.write((r ? "\nrow " : "row ") + std::to_string(r));
    EXPECT_EQ(row(b, 0), "row 0");
    b.write("\nlast");
    EXPECT_EQ(row(b, 0), "row 1");
    EXPECT_EQ(row(b, 23), "row 24");
    EXPECT_EQ(row(b, 24), "last");
    EXPECT_EQ(b.cursor_row(), 24);
    EXPECT_EQ(b.cursor_col(), 4);
}

TEST(ScreenBuffer, FullBottomRowScrollsOnlyWhenMoreIsWritten) {
    ScreenBuffer b;
    b.write("top");
    b.gotoxy(0, 24);
    b.write(letters(80));
    EXPECT_EQ(row(b, 0), "top");
    EXPECT_EQ(row(b, 24), letters(80));
    EXPECT_EQ(b.cursor_row(), 24);
    EXPECT_EQ(b.cursor_col(), 79);  // shown on the last cell
    b.write("!");
    EXPECT_EQ(row(b, 0), "");
    EXPECT_EQ(row(b, 23), letters(80));
    EXPECT_EQ(row(b, 24), "!");
    // A line break after a full bottom row wraps and then breaks: two scrolls.
    b.gotoxy(0, 24);
    b.write(letters(80) + "\n");
    EXPECT_EQ(row(b, 22), letters(80));
    EXPECT_EQ(row(b, 23), "");
    EXPECT_EQ(row(b, 24), "");
}

TEST(ScreenBuffer, ClrscrBlanksAndGotoxyStaysOnTheScreen) {
    ScreenBuffer b;
    b.write("text");
    b.clrscr();
    for (int r = 0; r < 25; ++r) EXPECT_EQ(row(b, r), "");
    EXPECT_EQ(b.cursor_col(), 0);
    EXPECT_EQ(b.cursor_row(), 0);
    const struct {
        int col, row, want_col, want_row;
    } moves[] = {{-5, -1, 0, 0}, {200, 30, 79, 24}, {32, 10, 32, 10}};
    for (const auto& m : moves) {
        b.gotoxy(m.col, m.row);
        EXPECT_EQ(b.cursor_col(), m.want_col);
        EXPECT_EQ(b.cursor_row(), m.want_row);
    }
}

TEST(ScreenBuffer, BackspaceBlanksTheCellAndStepsBackOverAWrap) {
    ScreenBuffer b;
    b.gotoxy(78, 3);
    b.write("123");
    b.backspace();
    EXPECT_EQ(row(b, 4), "");
    EXPECT_EQ(b.cursor_row(), 4);
    EXPECT_EQ(b.cursor_col(), 0);
    b.backspace();
    EXPECT_EQ(row(b, 3), std::string(78, ' ') + "1");
    EXPECT_EQ(b.cursor_row(), 3);
    EXPECT_EQ(b.cursor_col(), 79);
    // On the full bottom row the owed wrap is taken back first.
    b.gotoxy(79, 24);
    b.write("x");
    b.backspace();
    EXPECT_EQ(row(b, 24), "");
    EXPECT_EQ(b.cursor_col(), 79);
    b.gotoxy(0, 0);
    b.backspace();  // nothing before the top left
    EXPECT_EQ(b.cursor_col(), 0);
    EXPECT_EQ(b.cursor_row(), 0);
}

TEST(ScreenBuffer, CellsKeepTheirColour) {
    ScreenBuffer b;
    b.set_colour(14);
    b.write("A");
    b.set_colour(7);
    b.write("B");
    EXPECT_EQ(b.at(0, 0), (ScreenCell{U'A', 14}));
    EXPECT_EQ(b.at(1, 0), (ScreenCell{U'B', 7}));
}

// A cell is small, but holds every code point and every colour whole; a value
// beyond Unicode, typed or decoded, shows as U+FFFD.
TEST(ScreenBuffer, CellsHoldEveryCodePointAndColour) {
    ScreenBuffer b;
    b.set_colour(127);
    b.put(U'\U0010FFFF');
    b.set_colour(0);
    b.put(U'Ё');
    b.put(static_cast<char32_t>(0x110000));
    b.put(static_cast<char32_t>(0xFFFFFFFF));
    b.write("\xF4\x90\x80\x80");  // the sequence of 0x110000
    EXPECT_EQ(b.at(0, 0), (ScreenCell{U'\U0010FFFF', 127}));
    EXPECT_EQ(b.at(1, 0), (ScreenCell{U'Ё', 0}));
    for (int col = 2; col < 5; ++col) EXPECT_EQ(b.at(col, 0), (ScreenCell{U'\uFFFD', 0})) << col;
}
