// Screens drawn key by key, scrolling as the year's texts run on, stand in the
// terminal exactly as a whole redraw of the same screen shows them: the
// terminal console draws only what changed, and scrolls what it drew before.
#include <csignal>
#include <string>

#include "console/utf8.h"
#include "tests/e2e/vterm_harness.h"

namespace {

// The cells a UTF-8 text takes: one per character.
int width_of(const std::string& text) {
    return static_cast<int>(utf8_decode(text).size());
}

// A whole row of the game screen holding text, as expect_rows takes it.
std::string whole_row(const std::string& text) {
    return text + std::string(static_cast<std::size_t>(80 - width_of(text)), ' ') + "|\n";
}

}  // namespace

// Two years with seed 1000, each question answered as it comes; the last step
// types the end of year 2 and most of year 3 at once, so that one update holds
// several scrolls and a clear between them. After every step the game is
// stopped and continued, which draws the whole screen afresh.
TEST(TerminalScreen, ScrolledScreensStandAsAWholeRedrawShowsThem) {
    struct Step {
        const char* keys;
        std::string prompt;  // the question the keys bring, where the cursor waits
        int row;             // its row on the game screen
    };
    const std::string trade = "Желаете торговать на бирже (y/n)? ";
    const std::string grain = "Желаете сами распределить расход зерна (y/n): ";
    const std::string rule = "Будете править в следующем году (y/n)? ";
    const std::string ball = "Будете устраивать Новогодний Бал (y/n)? ";
    const std::string pause = "Нажмите любую клавишу...";
    const Step steps[] = {
        {"1", trade, 14},
        {"n", "Сколько выделяте (в казне 10000 руб.): ", 17},
        {"0\r", pause, 21},
        {" ", grain, 23},
        {"n", rule, 25},
        {"y", ball, 25},
        {"n", pause, 25},
        {" ", trade, 20},
        {"n", "Заморский купец предлагает снарядить караван. Вы согласны (y/n): ", 22},
        {"n", grain, 24},
        {"n", rule, 25},
        {"y", ball, 25},
        {"n nnn", rule, 25},
    };
    Pty p({"--seed", "1000", "no"});
    ASSERT_TRUE(p.expect_text(11, 33, "1. Новая Игра."));
    for (const Step& st : steps) {
        SCOPED_TRACE(std::string("after \"") + st.keys + "\", waiting at \"" + st.prompt + "\"");
        p.send(st.keys);
        ASSERT_TRUE(p.expect_rows(st.row, whole_row(st.prompt)));
        ASSERT_TRUE(p.expect_cursor(st.row, width_of(st.prompt) + 1));
        const std::string drawn = p.game_screen_text();
        p.send(key::CTRL_Z);
        ASSERT_TRUE(p.wait_stopped());
        // The stop gave the terminal back (and what it wrote is read), so the
        // check below sees the redraw, not the screen of before the stop.
        ASSERT_TRUE(p.terminal_restored());
        p.signal(SIGCONT);
        EXPECT_TRUE(p.expect_screen(drawn));
    }
    p.send(key::CTRL_C);
    const PtyExit e = p.wait_exit();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 130);
    EXPECT_TRUE(p.terminal_restored());
}
