// The title screen: the kingdom's name slides in, half a character row a frame,
// the version and a credit are typed out, and a key lets the player in. A
// console that shows no motion gets the last frame alone.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/prn.h"
#include "console/utf8.h"
#include "screens/screens.h"
#include "screens/title_letters.h"
#include "screens/title_timing.h"

namespace {

using namespace title;

// The first word's blank line stops one column short of its rows: it only ever
// clears the shifted top row, whose last column the letters leave blank.
constexpr int UPPER_BLANK = 72;
constexpr int LOWER_BLANK = 69;

// n / 2 rounded down, for negative n too.
int half_down(int n) {
    return n >= 0 ? n / 2 : -((1 - n) / 2);
}

// Where each word stands at step i of its slide: the screen row of the top of
// its picture, and which of its two phases is drawn.
int upper_top(int i) {
    return half_down(i + 3);
}
const std::vector<std::string>& upper_phase(const TitleWord& w, int i) {
    return i % 2 == 0 ? w.shifted : w.aligned;
}
int lower_top(int i) {
    return half_down(i);
}
const std::vector<std::string>& lower_phase(const TitleWord& w, int i) {
    return i % 2 == 0 ? w.aligned : w.shifted;
}

// Types s at column x of row y one character at a time, straight onto the screen.
void type_out(std::string_view s, int x, int y) {
    con().gotoxy(x, y);
    for (std::string_view ch : utf8_characters(s)) {
        con().cputs(ch);
        con().delay(TYPE_MS);
    }
}

// The words slide in, frame by frame, and the two lines are typed out.
void slide_in(const TitleWord& upper, const TitleWord& lower) {
    const std::string upper_blank(UPPER_BLANK, ' ');
    const std::string lower_blank(LOWER_BLANK, ' ');
    const int upper_rows = static_cast<int>(upper.aligned.size());
    const int lower_rows = static_cast<int>(lower.aligned.size());

    // The first word comes down from above the screen: the top of its letters
    // stands at half-row i + 3, counting the top half of row r as half-row 2r.
    for (int16_t i = UPPER_FIRST; i <= UPPER_LAST; ++i) {
        const int t = upper_top(i);
        for (int16_t j = 1; j < t; ++j) {
            con().gotoxy(1, j);
            cprn("%s", upper_blank);
        }
        const auto& rows = upper_phase(upper, i);
        for (int k = 0; k < upper_rows; ++k) {
            if (t + k < 1) continue;  // still above the screen
            con().gotoxy(1, t + k);
            prn("%s", rows[static_cast<std::size_t>(k)]);
        }
        con().delay(FRAME_MS);
    }

    // The second word rises from below: the top of its letters at half-row i + 2.
    for (int16_t i = LOWER_FIRST; i >= LOWER_LAST; --i) {
        const int t = lower_top(i);
        const auto& rows = lower_phase(lower, i);
        for (int k = 0; k < lower_rows; ++k) {
            if (t + k > SCREEN_ROWS) break;  // still below the screen
            con().gotoxy(1, t + k);
            prn("%s", rows[static_cast<std::size_t>(k)]);
        }
        for (int16_t j = static_cast<int16_t>(t + lower_rows); j <= SCREEN_ROWS; ++j) {
            con().gotoxy(1, j);
            prn("%s", lower_blank);
        }
        con().delay(FRAME_MS);
    }

    type_out(TITLE_VERSION, VERSION_COL, VERSION_ROW);
    type_out(TITLE_CREDIT, CREDIT_COL, CREDIT_ROW);
}

// The last frame alone, drawn once: each word where its slide ends, only the
// rows with marks (a still picture has nothing to wipe), then the two lines whole.
void draw_still(const TitleWord& upper, const TitleWord& lower) {
    const struct {
        const std::vector<std::string>& rows;
        int top;
    } words[] = {
        {upper_phase(upper, UPPER_LAST), upper_top(UPPER_LAST)},
        {lower_phase(lower, LOWER_LAST), lower_top(LOWER_LAST)},
    };
    for (const auto& w : words) {
        for (std::size_t k = 0; k < w.rows.size(); ++k) {
            if (w.rows[k].find_first_not_of(' ') == std::string::npos) continue;
            con().gotoxy(1, w.top + static_cast<int>(k));
            prn("%s", w.rows[k]);
        }
    }
    con().gotoxy(VERSION_COL, VERSION_ROW);
    con().cputs(TITLE_VERSION);
    con().gotoxy(CREDIT_COL, CREDIT_ROW);
    con().cputs(TITLE_CREDIT);
}

}  // namespace

// The title's version line is the game's own text, as every edition has shown
// it; the package's version (--version, the journal's header) moves apart.
const char* const TITLE_VERSION = "В Е Р С И Я  1.2";
const char* const TITLE_CREDIT = "Королевство: издание 2026 года для современных терминалов";

// Shows the title once, then waits for a key. A key of two codes leaves its
// second code for the main menu. The kingdom is left as it was.
void intro() {
    con().textcolor(7);
    con().clrscr();
    if (con().animates()) {
        slide_in(title_upper(), title_lower());
    } else {
        draw_still(title_upper(), title_lower());
    }
    con().gotoxy(1, 1);
    con().getch();  // one code only: an extended key's second code is the menu's
}
