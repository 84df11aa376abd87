// The harness's checks: the screen libvterm keeps read as text, compared with
// the rows a test expects (harness_rows), the colours of its cells, the
// cursor, and the terminal's mode after the end.
#include <termios.h>
#include <vterm.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/utf8.h"
#include "tests/e2e/harness_rows.h"
#include "tests/e2e/vterm_harness.h"
#include "tests/pty/vterm_cells.h"

namespace {

std::string utf8_text(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += utf8_encode(c);
    return out;
}

std::string show_row(const std::u32string& r) {
    return "|" + utf8_text(r) + "|";
}

// A negative index stands for the terminal's default colour, which has no palette number.
std::string describe(int index) {
    return index < 0 ? std::string("default") : std::to_string(index);
}

}  // namespace

// ---- Looking ----

GameOrigin Pty::origin() const {
    // The 80 by 25 game screen is centred, and an odd spare cell falls to the right or the bottom:
    // 101 columns give c = 10. A terminal no larger than the game gives 0.
    const int c = cols_ > 80 ? (cols_ - 80) / 2 : 0;
    const int r = rows_ > 25 ? (rows_ - 25) / 2 : 0;
    return GameOrigin{c, r};
}

// Game positions count from 1 and the origin from 0, hence the - 1. On a 100x31 terminal the
// origin is column 10, row 3, so game row 1, column 1 is terminal cell (3, 10).
TermCell Pty::game_cell(int row, int col) const {
    const GameOrigin o = origin();
    return read_cell(vt_, o.row + row - 1, o.col + col - 1);
}

// The inverse of the mapping in game_cell. It reads the cursor as it stands without waiting;
// expect_cursor is the one that waits.
void Pty::game_cursor(int* row, int* col) const {
    const GameOrigin o = origin();
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    *row = pos.row - o.row + 1;
    *col = pos.col - o.col + 1;
}

// The characters of width cells of a row from col, 0-based; blanks for cells
// outside the terminal.
std::u32string Pty::cells(int row, int col, int width) const {
    return read_cells(vt_, row, col, width);
}

// Takes a row counted from 1, unlike cells, and drops the trailing blanks, so a blank row comes
// back empty.
std::string Pty::terminal_row(int row) const {
    std::u32string s = cells(row - 1, 0, cols_);
    while (!s.empty() && s.back() == U' ') s.pop_back();
    return utf8_text(s);
}

std::string Pty::screen_text() const {
    std::string s;
    for (int r = 0; r < rows_; ++r) s += utf8_text(cells(r, 0, cols_)) + "|\n";
    return s;
}

// Gives 25 rows of 80 cells whatever the terminal's size; the part of the game screen that does
// not fit reads as blanks.
std::string Pty::game_screen_text() const {
    const GameOrigin o = origin();
    std::string s;
    for (int r = 0; r < 25; ++r) s += utf8_text(cells(o.row + r, o.col, 80)) + "|\n";
    return s;
}

// The check behind the expect_ functions for text. row0, col0 and width are terminal cells counted
// from 0, already shifted by the caller; game only chooses how a failure numbers its rows and
// which screen it dumps.
testing::AssertionResult Pty::compare_rows(int row0, int col0, int width,
                                           const std::vector<std::u32string>& want, bool game) {
    std::vector<std::u32string> padded = want;
    // Short rows are filled with blanks, so leftover characters to the right of the expected text
    // count as a difference. A row longer than width is not cut.
    for (std::u32string& w : padded)
        if (static_cast<int>(w.size()) < width)
            w.append(static_cast<std::size_t>(width) - w.size(), U' ');
    // Only the rows in want are looked at, so an empty list matches at once. The program draws in
    // its own time, so pump_until repeats the test until it holds or the timeout passes.
    auto matches = [&] {
        for (std::size_t k = 0; k < padded.size(); ++k)
            if (cells(row0 + static_cast<int>(k), col0, width) != padded[k]) return false;
        return true;
    };
    if (pump_until(matches, default_timeout_ms())) return testing::AssertionSuccess();
    testing::AssertionResult fail = testing::AssertionFailure();
    // Subtracting this origin and adding 1 turns terminal cells back into the numbers the test
    // used; for a whole-terminal check it is zero.
    const GameOrigin o = game ? origin() : GameOrigin{0, 0};
    // The cells are read again for the message, and only the first differing row is spelled out;
    // the dump shows the rest.
    for (std::size_t k = 0; k < padded.size(); ++k) {
        const int r = row0 + static_cast<int>(k);
        const std::u32string got = cells(r, col0, width);
        if (got != padded[k]) {
            fail << (game ? "game screen row " : "terminal row ") << r - o.row + 1
                 << ", from column " << col0 - o.col + 1
                 << ", differs:\n  expected: " << show_row(padded[k])
                 << "\n  actual:   " << show_row(got) << "\n";
            break;
        }
    }
    return fail << screen_dump(game);
}

// The screen as it stands, for a failure, ready to paste into the test.
std::string Pty::screen_dump(bool game) const {
    // The line break after R"( makes an empty first line, which parse_rows skips, and each row
    // ends in '|', so the dump reads back as expected rows.
    if (!game)
        return "The terminal (" + std::to_string(cols_) + "x" + std::to_string(rows_) +
               "):\nR\"(\n" + screen_text() + ")\"";
    const GameOrigin o = origin();
    return "The game screen (from column " + std::to_string(o.col + 1) + ", row " +
           std::to_string(o.row + 1) + " of the " + std::to_string(cols_) + "x" +
           std::to_string(rows_) + " terminal):\nR\"(\n" + game_screen_text() + ")\"";
}

// The area is in game cells counted from 1. Each cell in it must match in foreground, background
// and bold together, blanks included.
testing::AssertionResult Pty::expect_colours(Colours want, Area area) {
    const GameOrigin o = origin();
    // The first cell of the area that shows other colours, or none.
    auto first_other = [&](int* row, int* col, TermCell* got) {
        for (int r = area.row; r < area.row + area.height; ++r)
            for (int c = area.col; c < area.col + area.width; ++c) {
                const TermCell cell = read_cell(vt_, o.row + r - 1, o.col + c - 1);
                if (cell.fg.index != want.fg || cell.bg.index != want.bg ||
                    cell.bold != want.bold) {
                    *row = r;
                    *col = c;
                    *got = cell;
                    return true;
                }
            }
        return false;
    };
    // These stand outside the lambda so that, after a timeout, they still hold the mismatch found
    // by the last try.
    int row = 0, col = 0;
    TermCell got;
    if (pump_until([&] { return !first_other(&row, &col, &got); }, default_timeout_ms()))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "game screen row " << row << ", column " << col << " (\"" << utf8_text(got.chars)
           << "\") shows colour " << describe(got.fg.index) << " on " << describe(got.bg.index)
           << (got.bold ? ", bold" : "") << ", not " << describe(want.fg) << " on "
           << describe(want.bg) << (want.bold ? ", bold" : "") << "\n"
           << screen_dump(true);
}

testing::AssertionResult Pty::expect_screen(std::string_view rows) {
    std::vector<std::u32string> want;
    std::string error;
    if (!parse_rows(rows, &want, &error)) return testing::AssertionFailure() << error;
    // compare_rows checks just the rows it is given, so without this count a literal that lost a
    // row could still pass.
    if (want.size() != 25)
        return testing::AssertionFailure()
               << "a whole game screen has 25 rows, not " << want.size();
    const GameOrigin o = origin();
    return compare_rows(o.row, o.col, 80, want, true);
}

// Any number of rows may be given, the first standing at game row first_row. They are compared
// over all 80 columns, so text beside the expected words fails the check.
testing::AssertionResult Pty::expect_rows(int first_row, std::string_view rows) {
    std::vector<std::u32string> want;
    std::string error;
    if (!parse_rows(rows, &want, &error)) return testing::AssertionFailure() << error;
    const GameOrigin o = origin();
    return compare_rows(o.row + first_row - 1, o.col, 80, want, true);
}

// The width is the text's own length, so whatever stands to its left or right is ignored, unlike
// in expect_rows.
testing::AssertionResult Pty::expect_text(int row, int col, std::string_view text) {
    const std::u32string t = utf8_decode(text);
    const GameOrigin o = origin();
    return compare_rows(o.row + row - 1, o.col + col - 1, static_cast<int>(t.size()), {t}, true);
}

testing::AssertionResult Pty::expect_terminal(std::string_view rows) {
    std::vector<std::u32string> want;
    std::string error;
    if (!parse_rows(rows, &want, &error)) return testing::AssertionFailure() << error;
    // The rows must cover the terminal's full height, for the same reason as the 25 in
    // expect_screen.
    if (static_cast<int>(want.size()) != rows_)
        return testing::AssertionFailure()
               << "the terminal has " << rows_ << " rows, not " << want.size();
    return compare_rows(0, 0, cols_, want, false);
}

// Row and column count from 1 at the terminal's corner, with no game origin added, so this can
// also look at the margins around the game.
testing::AssertionResult Pty::expect_terminal_text(int row, int col, std::string_view text) {
    const std::u32string t = utf8_decode(text);
    return compare_rows(row - 1, col - 1, static_cast<int>(t.size()), {t}, false);
}

testing::AssertionResult Pty::expect_cursor(int row, int col) {
    const GameOrigin o = origin();
    // Filled by each try of the lambda, so the failure message reports the last position seen.
    VTermPos pos{};
    auto at = [&] {
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos.row == o.row + row - 1 && pos.col == o.col + col - 1;
    };
    if (pump_until(at, default_timeout_ms())) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "the cursor stands at game row " << pos.row - o.row + 1 << ", column "
           << pos.col - o.col + 1 << ", not at row " << row << ", column " << col << "\nR\"(\n"
           << screen_text() << ")\"";
}

// Searches the entire terminal, margins included, but one row at a time: text that wraps onto a
// second row is not found. Text already on the screen satisfies it at once.
testing::AssertionResult Pty::wait_for(std::string_view text) {
    const std::u32string t = utf8_decode(text);
    auto found = [&] {
        for (int r = 0; r < rows_; ++r)
            if (cells(r, 0, cols_).find(t) != std::u32string::npos) return true;
        return false;
    };
    if (pump_until(found, default_timeout_ms())) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << text << "\" is nowhere on the terminal:\nR\"(\n"
                                       << screen_text() << ")\"";
}

// Findings gather in one message instead of stopping at the first, so a failure lists everything
// left unrestored. Only an unreadable mode returns early.
testing::AssertionResult Pty::terminal_restored() {
    struct termios now {};
    if (tcgetattr(slave_, &now) != 0)
        return testing::AssertionFailure()
               << "the terminal's mode cannot be read: " << std::strerror(errno);
    testing::AssertionResult fail = testing::AssertionFailure();
    bool bad = false;
    // Echo and canonical mode must be on in themselves, whatever the initial mode was; the
    // comparison with initial_mode_ follows separately.
    if (!(now.c_lflag & ECHO) || !(now.c_lflag & ICANON)) {
        fail << "echo " << ((now.c_lflag & ECHO) ? "on" : "off") << ", canonical mode "
             << ((now.c_lflag & ICANON) ? "on" : "off") << "; ";
        bad = true;
    }
    // The fields are compared one by one because a memcmp of the whole struct could trip over
    // padding; c_cc is a plain byte array, so memcmp suits it.
    if (now.c_lflag != initial_mode_.c_lflag || now.c_iflag != initial_mode_.c_iflag ||
        now.c_oflag != initial_mode_.c_oflag || now.c_cflag != initial_mode_.c_cflag ||
        std::memcmp(now.c_cc, initial_mode_.c_cc, sizeof now.c_cc) != 0) {
        // Room enough: a 32-bit flag word takes at most 11 octal digits, so six of them need 66
        // characters besides the fixed words.
        char flags[200];
        std::snprintf(flags, sizeof flags,
                      "mode changed: lflag %o -> %o, iflag %o -> %o, oflag %o -> %o; ",
                      initial_mode_.c_lflag, now.c_lflag, initial_mode_.c_iflag, now.c_iflag,
                      initial_mode_.c_oflag, now.c_oflag);
        fail << flags;
        bad = true;
    }
    // The last output may reach the terminal a moment after the program ended.
    (void)pump_until([&] { return !altscreen_ && cursor_visible_; }, default_timeout_ms());
    // The wait's result is dropped because both flags are tested here one by one, each with its
    // own message.
    if (altscreen_) {
        fail << "the alternate screen is still shown; ";
        bad = true;
    }
    if (!cursor_visible_) {
        fail << "the cursor is hidden; ";
        bad = true;
    }
    // fail is a failure from the moment it is made, even with no text, so bad decides which result
    // is returned.
    if (bad) return fail;
    return testing::AssertionSuccess();
}

// Waits for either state: with shown false it passes once the cursor is hidden.
testing::AssertionResult Pty::expect_cursor_shown(bool shown) {
    if (pump_until([&] { return cursor_visible_ == shown; }, default_timeout_ms()))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "the cursor is " << (cursor_visible_ ? "shown" : "hidden") << ":\nR\"(\n"
           << screen_text() << ")\"";
}

// A snapshot of the mode at the moment of the call, taken without waiting for the program's
// output, so a caller must first wait for something that shows the mode has been set.
struct termios Pty::terminal_mode() const {
    struct termios now {};
    tcgetattr(slave_, &now);
    return now;
}
