// The title screen and the rules pages: the letter pictures and their two
// phases, every frame of the slide on an 80x25 screen, the final wait, and the
// two pages of rules with their key pauses.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/utf8.h"
#include "screens/screens.h"
#include "screens/title_letters.h"
#include "tests/support/harness.h"

namespace {

// ---- An 80x25 screen that keeps what is drawn where, for the layouts ----

struct Write {
    int x, y;  // where it began
    std::string text;
    bool direct;  // written straight to the screen (cputs), not as the output stream
};

class ScreenConsole : public Console {
  public:
    explicit ScreenConsole(std::string keys = {}, bool animates = true)
        : keys_(keys.begin(), keys.end()), animates_(animates) {
        clear();
    }

    void clrscr() override {
        clear();
        calls.push_back("clrscr");
    }
    void gotoxy(int x, int y) override {
        if (x < 1 || x > SCREEN_COLS || y < 1 || y > SCREEN_ROWS) ++off_screen;
        x_ = x;
        y_ = y;
    }
    void textcolor(int colour) override { calls.push_back("textcolor " + std::to_string(colour)); }
    void write(std::string_view text) override { put(text, false); }
    void cputs(std::string_view text) override { put(text, true); }
    int getch() override {
        waits.push_back(rows());
        if (keys_.empty()) throw GameExit{0};
        const int c = static_cast<unsigned char>(keys_.front());
        keys_.pop_front();
        return c;
    }
    std::string read_line() override { throw GameExit{0}; }
    void delay(int ms) override {
        delays.push_back(ms);
        if (ms == 20) frames.push_back(rows());
    }
    bool animates() const override { return animates_; }

    // The screen as 25 rows of 80 characters.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const auto& row : cells_) {
            std::string s;
            for (const auto& c : row) s += c;
            out.push_back(s);
        }
        return out;
    }

    std::vector<std::string> calls;                // clears and colours, in order
    std::vector<Write> writes;                     // every write, in order
    std::vector<int> delays;                       // every pause, in order
    std::vector<std::vector<std::string>> frames;  // the screen at each 20 ms pause
    std::vector<std::vector<std::string>> waits;   // the screen at each key read
    int off_screen = 0;  // cursor moves or characters outside the 80x25 screen
    int scrolls = 0;
    int last_column = 0;  // the rightmost column any character was written to

  private:
    void clear() {
        cells_.assign(SCREEN_ROWS, std::vector<std::string>(SCREEN_COLS, " "));
        x_ = y_ = 1;
    }
    void put(std::string_view text, bool direct) {
        writes.push_back({x_, y_, std::string(text), direct});
        for (char32_t cp : utf8_decode(text)) {
            if (cp == U'\n') {
                x_ = 1;
                line_feed();
                continue;
            }
            if (x_ > SCREEN_COLS) {  // the line wraps
                x_ = 1;
                line_feed();
            }
            if (y_ < 1 || y_ > SCREEN_ROWS) {
                ++off_screen;
            } else {
                cells_[y_ - 1][x_ - 1] = utf8_encode(cp);
                last_column = std::max(last_column, x_);
            }
            ++x_;
        }
    }
    void line_feed() {
        if (y_ < SCREEN_ROWS) {
            ++y_;
            return;
        }
        cells_.erase(cells_.begin());
        cells_.push_back(std::vector<std::string>(SCREEN_COLS, " "));
        ++scrolls;
    }

    std::deque<char> keys_;
    bool animates_;
    std::vector<std::vector<std::string>> cells_;
    int x_ = 1, y_ = 1;
};

// Runs body on a ScreenConsole reading keys.
void on_screen(ScreenConsole& sc, const std::function<void()>& body) {
    set_console(&sc);
    try {
        body();
    } catch (const GameExit&) {
    }
    set_console(nullptr);
}

std::string joined(const std::vector<std::string>& rows) {
    std::string s;
    for (const auto& r : rows) s += r + "|\n";
    return s;
}

// ---- Pixels of glyph rows: two to a cell, '#' lit ----

// Two pixel rows for each glyph row; any character but the three blocks is dark.
std::vector<std::string> pixels_of(const std::vector<std::string>& rows) {
    std::vector<std::string> px;
    for (const auto& row : rows) {
        std::string up, down;
        for (char32_t cp : utf8_decode(row)) {
            up += cp == U'▀' || cp == U'█' ? '#' : '.';
            down += cp == U'▄' || cp == U'█' ? '#' : '.';
        }
        px.push_back(up);
        px.push_back(down);
    }
    return px;
}

// The 50 half-rows of an empty screen, 80 pixels wide.
std::vector<std::string> dark_screen() {
    return std::vector<std::string>(2 * SCREEN_ROWS, std::string(SCREEN_COLS, '.'));
}

// Lights the pixels of picture with its top at half-row top (the upper half of
// screen row r being half-row 2r), leaving out what falls off the screen.
void place(std::vector<std::string>& screen, const std::vector<std::string>& picture, int top) {
    for (std::size_t q = 0; q < picture.size(); ++q) {
        const int h = top + static_cast<int>(q) - 2;  // index from the top of row 1
        if (h < 0 || h >= 2 * SCREEN_ROWS) continue;
        for (std::size_t c = 0; c < picture[q].size(); ++c)
            if (picture[q][c] == '#') screen[static_cast<std::size_t>(h)][c] = '#';
    }
}

int lit(const std::vector<std::string>& px) {
    int n = 0;
    for (const auto& r : px)
        for (char c : r) n += c == '#';
    return n;
}

}  // namespace

// ---- The letter pictures ----

TEST(TitleLetters, HalfRowRuleMovesAPictureDownHalfARow) {
    // A small picture: 4 pixel rows, 4 wide, as glyph rows and moved down a pixel.
    const std::vector<std::string> pixels = {"##.#", "#.#.", ".#.#", "##.."};
    const std::vector<std::string> aligned = glyph_rows(pixels);
    EXPECT_EQ(aligned, (std::vector<std::string>{"█▀▄▀", "▄█ ▀"}));
    // Row 0: nothing above, lower halves from the upper halves of row 0.
    // Row 1: upper halves from the lower halves of row 0, lower from the upper of row 1.
    EXPECT_EQ(shift_half_row(aligned), (std::vector<std::string>{"▄▄ ▄", "▀▄▀▄"}));
    EXPECT_EQ(shift_half_row(aligned), glyph_rows({"....", "##.#", "#.#.", ".#.#"}));
}

TEST(TitleLetters, WordsKeepTheirRowsWidthsAndCells) {
    struct Case {
        const char* name;
        const TitleWord& word;
        std::size_t rows;
        int width, lead, cell, cells;
    };
    const Case cases[] = {
        {"КОРОЛЕВСТВО", title_upper(), 6, 73, 8, 5, 11},
        {"ВАРЛОНА", title_lower(), 7, 68, 13, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.lead + c.cells * c.cell + c.cells - 1, c.width);
        for (const auto* phase : {&c.word.aligned, &c.word.shifted}) {
            ASSERT_EQ(phase->size(), c.rows);
            for (const auto& row : *phase) {
                EXPECT_EQ(text_columns(row), c.width) << row;
                const std::u32string cps = utf8_decode(row);
                for (char32_t cp : cps) {
                    EXPECT_TRUE(cp == U' ' || cp == U'▀' || cp == U'▄' || cp == U'█') << row;
                }
                // The lead and the column between two cells stay blank.
                for (int x = 0; x < c.width; ++x) {
                    const bool gap = x < c.lead || (x - c.lead) % (c.cell + 1) == c.cell;
                    if (gap && x < static_cast<int>(cps.size())) {
                        EXPECT_EQ(cps[x], U' ') << row;
                    }
                }
            }
        }
        // The shifted phase is the aligned one moved down, with not a pixel lost.
        EXPECT_EQ(c.word.shifted, shift_half_row(c.word.aligned));
        EXPECT_EQ(lit(pixels_of(c.word.shifted)), lit(pixels_of(c.word.aligned)));
        EXPECT_GT(lit(pixels_of(c.word.aligned)), 0);
    }
}

TEST(TitleLetters, BlankRowsAndColumnWhereTheSlideNeedsThem) {
    const auto blank = [](const std::string& row) {
        return row.find_first_not_of(' ') == std::string::npos;
    };
    // The first word's letters fill five rows; the sixth is blank.
    EXPECT_TRUE(blank(title_upper().aligned[5]));
    // The 72-blank line only clears the shifted top row: its column 73 is blank.
    const std::u32string top = utf8_decode(title_upper().shifted[0]);
    ASSERT_EQ(top.size(), 73u);
    EXPECT_EQ(top[72], U' ');
    // The second word: no marks above its letters, and a blank bottom row.
    EXPECT_TRUE(blank(title_lower().aligned[0]));
    EXPECT_TRUE(blank(title_lower().aligned[6]));
}

// ---- The title screen ----

TEST(Intro, EachFrameMovesTheWordsHalfARow) {
    ScreenConsole sc("x");
    on_screen(sc, intro);
    ASSERT_EQ(sc.frames.size(), 22u + 26u);
    const std::vector<std::string> upper = pixels_of(title_upper().aligned);
    const std::vector<std::string> lower = pixels_of(title_lower().aligned);
    int f = 0;
    // The first word: the top of its letters at half-row i + 3.
    for (int i = -10; i <= 11; ++i, ++f) {
        SCOPED_TRACE("first word, i = " + std::to_string(i));
        std::vector<std::string> expected = dark_screen();
        place(expected, upper, i + 3);
        EXPECT_EQ(pixels_of(sc.frames[f]), expected) << joined(sc.frames[f]);
    }
    // The second word below it: the top of its picture (the row for marks) at
    // half-row i, of its letters at i + 2.
    for (int i = 50; i >= 25; --i, ++f) {
        SCOPED_TRACE("second word, i = " + std::to_string(i));
        std::vector<std::string> expected = dark_screen();
        place(expected, upper, 14);
        place(expected, lower, i);
        EXPECT_EQ(pixels_of(sc.frames[f]), expected) << joined(sc.frames[f]);
    }
}

TEST(Intro, FinalFrameWaitsForAKey) {
    ScreenConsole sc("x");
    on_screen(sc, intro);
    ASSERT_EQ(sc.waits.size(), 1u);
    const std::string expected =
        "                                                                                |\n"
        "                                                                                |\n"
        "                                                                                |\n"
        "                                                                                |\n"
        "                                                                                |\n"
        "                                                                                |\n"
        "        █  ▄▀ ▄▀▀▀▄ █▀▀▀▄ ▄▀▀▀▄  ▄▀▀█ █▀▀▀▀ █▀▀▀▄ ▄▀▀▀▄ ▀▀█▀▀ █▀▀▀▄ ▄▀▀▀▄       |\n"
        "        █ ▄▀  █   █ █   █ █   █  █  █ █     █   █ █       █   █   █ █   █       |\n"
        "        ██    █   █ █▀▀▀  █   █  █  █ █▀▀▀  █▀▀▀▄ █       █   █▀▀▀▄ █   █       |\n"
        "        █ ▀▄  █   █ █     █   █  █  █ █     █   █ █       █   █   █ █   █       |\n"
        "        █  ▀▄ ▀▄▄▄▀ █     ▀▄▄▄▀ ▄▀  █ █▄▄▄▄ █▄▄▄▀ ▀▄▄▄▀   █   █▄▄▄▀ ▀▄▄▄▀       |\n"
        "                                                                                |\n"
        "             ▄▄▄▄▄      ▄    ▄▄▄▄▄▄    ▄▄▄▄▄   ▄▄▄   ▄     ▄    ▄               |\n"
        "             █    █    █ █   █     █   █   █ ▄▀   ▀▄ █     █   █ █              |\n"
        "             █▄▄▄▄█   █   █  █▄▄▄▄▄▀   █   █ █     █ █▄▄▄▄▄█  █   █             |\n"
        "             █     █ █▄▄▄▄▄█ █         █   █ █     █ █     █ █▄▄▄▄▄█            |\n"
        "             █     █ █     █ █        █    █ ▀▄   ▄▀ █     █ █     █            |\n"
        "             ▀▀▀▀▀▀  ▀     ▀ ▀       ▀     ▀   ▀▀▀   ▀     ▀ ▀     ▀            |\n"
        "                                                                                |\n"
        "                                В Е Р С И Я  1.2                                |\n"
        "                                                                                |\n"
        "                    Королевство: издание 2026 года для современных терминалов   |\n"
        "                                                                                |\n"
        "                                                                                |\n"
        "                                                                                |\n";
    EXPECT_EQ(joined(sc.waits[0]), expected) << joined(sc.waits[0]);
}

TEST(Intro, AConsoleWithoutMotionGetsTheLastFrameAloneAtOnce) {
    ScreenConsole slide("x");
    on_screen(slide, intro);
    ScreenConsole still("x", false);
    on_screen(still, intro);
    // The same picture waits for the same one key, with no pause and no frame
    // before it, and nothing drawn twice or blank.
    ASSERT_EQ(still.waits.size(), 1u);
    EXPECT_EQ(joined(still.waits[0]), joined(slide.waits[0]));
    EXPECT_EQ(still.delays, std::vector<int>{});
    EXPECT_EQ(still.calls, (std::vector<std::string>{"textcolor 7", "clrscr"}));
    std::vector<std::string> at;
    for (const Write& w : still.writes) {
        EXPECT_NE(w.text.find_first_not_of(' '), std::string::npos) << w.y;
        at.push_back(std::to_string(w.x) + "," + std::to_string(w.y));
    }
    EXPECT_EQ(at, (std::vector<std::string>{"1,7", "1,8", "1,9", "1,10", "1,11", "1,13", "1,14",
                                            "1,15", "1,16", "1,17", "1,18", "33,20", "21,22"}));
    EXPECT_EQ(still.writes[11].text, "В Е Р С И Я  1.2");
    EXPECT_TRUE(still.writes[11].direct);
}

TEST(Intro, StaysWithinTheScreenAndKeepsItsPace) {
    ScreenConsole sc("x");
    on_screen(sc, intro);
    // Colour 7 and a clear screen before anything is drawn.
    ASSERT_GE(sc.calls.size(), 2u);
    EXPECT_EQ(sc.calls[0], "textcolor 7");
    EXPECT_EQ(sc.calls[1], "clrscr");
    EXPECT_EQ(sc.calls.size(), 2u);
    // Nothing above row 1 or below row 25, nothing in column 80, no scrolling.
    EXPECT_EQ(sc.off_screen, 0);
    EXPECT_EQ(sc.scrolls, 0);
    EXPECT_LE(sc.last_column, 79);
    for (const Write& w : sc.writes) {
        EXPECT_EQ(w.text.find('\n'), std::string::npos);
        EXPECT_LE(w.x - 1 + text_columns(w.text), 79) << w.text;
    }
    // 48 frames of 20 ms, then 12 ms for each character typed, one at a time.
    const std::string version = "В Е Р С И Я  1.2";
    const std::string credit = "Королевство: издание 2026 года для современных терминалов";
    const std::size_t typed = utf8_decode(version).size() + utf8_decode(credit).size();
    std::vector<int> pace(48, 20);
    pace.insert(pace.end(), typed, 12);
    EXPECT_EQ(sc.delays, pace);
    std::string line;
    int y = 0;
    for (const Write& w : sc.writes) {
        if (!w.direct || text_columns(w.text) != 1) continue;
        if (w.y != y)
            line.append("\n").append(std::to_string(w.x) + "," + std::to_string(w.y) + ":");
        y = w.y;
        line += w.text;
    }
    EXPECT_EQ(line, "\n33,20:" + version + "\n21,22:" + credit);
    EXPECT_LT(21 + text_columns(credit), 80);
}

// The title's version line is the game's own text: a new release of the
// package leaves it as it stands.
TEST(Intro, VersionLineIsTheGamesOwnTextWhateverThePackagesVersion) {
    EXPECT_STREQ(TITLE_VERSION, "В Е Р С И Я  1.2");
}

TEST(Intro, OneKeyEndsItAndASecondCodeStaysForTheMenu) {
    struct Case {
        std::string keys;
        int next;
    };
    const Case cases[] = {
        {std::string("\0H", 2), 'H'},  // an extended key: its second code is left
        {"ab", 'b'},
        {"\r\r", '\r'},
    };
    for (const Case& c : cases) {
        int next = -1;
        const Played s = run_script(c.keys, 1, [&] {
            intro();
            next = con().getch();
        });
        EXPECT_EQ(s.status, 0);
        EXPECT_EQ(next, c.next);
    }
    // The plain console shows the last frame alone: the two words, one line a
    // row of letters, then the two lines whole (tests/transcripts/title_plain).
    const Played s = run_script("x", 1, intro);
    EXPECT_FALSE(s.ended_by_input);
    EXPECT_EQ(count_of(s.out, "\n"), 11 + 2);
    EXPECT_EQ(count_of(s.out, "В Е Р С И Я"), 1);
    const std::string tail =
        "\nВ Е Р С И Я  1.2\nКоролевство: издание 2026 года для современных терминалов\n";
    ASSERT_GE(s.out.size(), tail.size());
    EXPECT_EQ(s.out.substr(s.out.size() - tail.size()), tail);
    // No key at all: the end of input ends the wait.
    EXPECT_TRUE(run_script("", 1, intro).ended_by_input);
}

// ---- The rules ----

TEST(PrnRule, PagesAsWrittenWithOnePercentSign) {
    const Played s = run_script("ab", 1, prn_rule);
    EXPECT_FALSE(s.ended_by_input);
    const std::string first =
        "      Нехитрые правила игры (рекомендую немного поиграть, а потом читать).\n"
        "   Первое, вашим подданным нужно кушать . На каждого человека - крестьянина или\n"
        "гвардейца - нужно в год 3 тонны зерна (стандартная норма) . Если дадите меньше,\n"
        "то может быть 3 варианта последствий: 1) дадите от 70% до 99% . Вас немного по-\n"
        "журят и напомнят, что народ нужно кормить . 2) дадите от 40% до 69% . С вероят-\n";
    EXPECT_EQ(s.out.substr(0, first.size()), first);
    // Page 1 ends without a line feed; the clear between pages makes the break.
    const std::string turn =
        "Вам совет - выделяйте на посев именно столько зерна, сколько нужно.\n"
        "   Описывать работу с биржей и всякую дипломатию не имеет смысла - там все эле-\n";
    EXPECT_EQ(count_of(s.out, turn), 1);
    const std::string last =
        "противника, а приблизительную, с ошибкой -25% - +25%. Учитывайте это...\n";
    EXPECT_EQ(count_of(s.out, last), 1);
    const std::string end =
        "ней...\n"
        "\n"
        "\n"
        "                                         Королевство: издание 2026 года";
    ASSERT_GE(s.out.size(), end.size());
    EXPECT_EQ(s.out.substr(s.out.size() - end.size()), end);
    EXPECT_EQ(count_of(s.out, "\n"), 24 + 1 + 19 + 2);
    EXPECT_EQ(count_of(s.out, "%"), 7);
    EXPECT_EQ(count_of(s.out, "%%"), 0);
}

TEST(PrnRule, PagesFillTheScreenWithoutScrolling) {
    ScreenConsole sc("ab");
    on_screen(sc, prn_rule);
    ASSERT_EQ(sc.waits.size(), 2u);
    EXPECT_EQ(sc.scrolls, 0);
    EXPECT_EQ(sc.off_screen, 0);
    EXPECT_LE(sc.last_column, 79);  // no line wraps
    const std::vector<std::string>& page1 = sc.waits[0];
    const auto trimmed = [](std::string r) { return r.erase(r.find_last_not_of(' ') + 1); };
    EXPECT_EQ(trimmed(page1[0]),
              "      Нехитрые правила игры (рекомендую немного поиграть, а потом читать).");
    EXPECT_NE(page1[3].find("70% до 99%"), std::string::npos);
    EXPECT_EQ(trimmed(page1[24]),
              "Вам совет - выделяйте на посев именно столько зерна, сколько нужно.");
    const std::vector<std::string>& page2 = sc.waits[1];
    EXPECT_EQ(trimmed(page2[0]),
              "   Описывать работу с биржей и всякую дипломатию не имеет смысла - там все эле-");
    EXPECT_EQ(trimmed(page2[18]), "ней...");
    EXPECT_EQ(trimmed(page2[19]), "");
    EXPECT_EQ(trimmed(page2[20]), "");
    EXPECT_EQ(trimmed(page2[21]), std::string(41, ' ') + "Королевство: издание 2026 года");
    EXPECT_LE(41 + text_columns("Королевство: издание 2026 года"), 79);
}

TEST(PrnRule, ExtendedKeyTurnsOnlyOnePage) {
    int next = -1;
    const Played whole = run_script(std::string("\0;\0Qz", 5), 1, [&] {
        prn_rule();
        next = con().getch();
    });
    EXPECT_EQ(next, 'z');
    // One extended key turns page 1; page 2 still waits for its own key.
    const Played one = run_script(std::string("\0;", 2), 1, prn_rule);
    EXPECT_TRUE(one.ended_by_input);
    EXPECT_NE(one.out.find("Королевство: издание 2026 года"), std::string::npos);
}
