// The title screen end to end: the last frame of the slide in the real
// terminal, then a key and the main menu.
#include "tests/e2e/game_steps.h"
#include "tests/e2e/vterm_harness.h"

namespace {

// The screen when the slide is over and the two lines are typed: the first
// word aligned on rows 7 to 12, the second shifted on rows 12 to 18.
const char* const FINAL_FRAME = R"(
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
        █  ▄▀ ▄▀▀▀▄ █▀▀▀▄ ▄▀▀▀▄  ▄▀▀█ █▀▀▀▀ █▀▀▀▄ ▄▀▀▀▄ ▀▀█▀▀ █▀▀▀▄ ▄▀▀▀▄       |
        █ ▄▀  █   █ █   █ █   █  █  █ █     █   █ █       █   █   █ █   █       |
        ██    █   █ █▀▀▀  █   █  █  █ █▀▀▀  █▀▀▀▄ █       █   █▀▀▀▄ █   █       |
        █ ▀▄  █   █ █     █   █  █  █ █     █   █ █       █   █   █ █   █       |
        █  ▀▄ ▀▄▄▄▀ █     ▀▄▄▄▀ ▄▀  █ █▄▄▄▄ █▄▄▄▀ ▀▄▄▄▀   █   █▄▄▄▀ ▀▄▄▄▀       |
                                                                                |
             ▄▄▄▄▄      ▄    ▄▄▄▄▄▄    ▄▄▄▄▄   ▄▄▄   ▄     ▄    ▄               |
             █    █    █ █   █     █   █   █ ▄▀   ▀▄ █     █   █ █              |
             █▄▄▄▄█   █   █  █▄▄▄▄▄▀   █   █ █     █ █▄▄▄▄▄█  █   █             |
             █     █ █▄▄▄▄▄█ █         █   █ █     █ █     █ █▄▄▄▄▄█            |
             █     █ █     █ █        █    █ ▀▄   ▄▀ █     █ █     █            |
             ▀▀▀▀▀▀  ▀     ▀ ▀       ▀     ▀   ▀▀▀   ▀     ▀ ▀     ▀            |
                                                                                |
                                В Е Р С И Я  1.2                                |
                                                                                |
                    Королевство: издание 2026 года для современных терминалов   |
                                                                                |
                                                                                |
                                                                                |
)";

}  // namespace

TEST(TitleScreen, LastFrameStandsWholeThenAKeyShowsTheMenu) {
    Pty p({"--seed", "1"});
    ASSERT_TRUE(p.expect_screen(FINAL_FRAME));
    EXPECT_TRUE(p.expect_text(20, 33, "В Е Р С И Я  1.2"));
    EXPECT_TRUE(p.expect_text(22, 21, "Королевство: издание 2026 года для современных терминалов"));
    p.send("x");
    ASSERT_TRUE(menu_shown(p));
    p.send("3");
    const PtyExit e = p.wait_exit();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0);
    EXPECT_TRUE(p.terminal_restored());
}

TEST(TitleScreen, ExtendedKeyEndsItAndTheMenuTakesTheRest) {
    Pty p({"--seed", "1", "title"});  // any first word but "no" shows the title
    ASSERT_TRUE(p.expect_screen(FINAL_FRAME));
    p.send("\x1bOP");  // F1: the title takes its 0, the menu its 59 and ignores it
    ASSERT_TRUE(menu_shown(p));
    p.send("3");
    const PtyExit e = p.wait_exit();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0);
}
