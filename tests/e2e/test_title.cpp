// The title screen end to end: the last frame of the slide in the real
// terminal, then a key and the main menu.
#include "tests/e2e/game_steps.h"
#include "tests/e2e/vterm_harness.h"
#include "tests/support/screens.h"

namespace {

// The whole screen when the slide is over and the two lines are typed.
const std::string FINAL_FRAME = std::string("\n|*6") + TITLE_FRAME + "|*3\n";

}  // namespace

TEST(TitleScreen, LastFrameStandsWholeThenAKeyShowsTheMenu) {
    Pty p({"--seed", "1"});
    ASSERT_TRUE(p.expect_screen(FINAL_FRAME));
    EXPECT_TRUE(p.expect_text(20, 33, "В Е Р С И Я  1.2"));
    EXPECT_TRUE(p.expect_text(22, 21, "Королевство: издание 2026 года для современных терминалов"));
    p.send("x");
    ASSERT_TRUE(menu_shown(p));
    EXPECT_TRUE(quits_from_menu(p));
}

TEST(TitleScreen, ExtendedKeyEndsItAndTheMenuTakesTheRest) {
    Pty p({"--seed", "1", "title"});  // any first word but "no" shows the title
    ASSERT_TRUE(p.expect_screen(FINAL_FRAME));
    p.send("\x1bOP");  // F1: the title takes its 0, the menu its 59 and ignores it
    ASSERT_TRUE(menu_shown(p));
    EXPECT_TRUE(quits_from_menu(p));
}
