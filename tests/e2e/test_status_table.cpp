// The status table on the real terminal: its frame characters in their
// columns and each value left-aligned in its field, at the top of year 1 and
// on the end screen of a reign given up after it.
#include "tests/e2e/game_steps.h"
#include "tests/e2e/vterm_harness.h"
#include "tests/support/screens.h"

TEST(StatusTable, StandsInItsColumnsInYearOneAndOnTheEndScreen) {
    // Seed 41 meets no event before the grain in year 1.
    Pty p({"--seed", "41", "no"});
    ASSERT_TRUE(menu_shown(p));
    p.send("1");
    ASSERT_TRUE(p.wait_for("Желаете торговать на бирже (y/n)? "));
    EXPECT_TRUE(p.expect_rows(1, YEAR_ONE_STATUS));
    EXPECT_TRUE(p.expect_rows(13, YEAR_ONE_TRADE_QUESTION));
    // The joints and the borders by column: 1, 18 and 31.
    EXPECT_TRUE(p.expect_text(4, 1, "╔"));
    EXPECT_TRUE(p.expect_text(4, 18, "╤"));
    EXPECT_TRUE(p.expect_text(4, 31, "╗"));
    EXPECT_TRUE(p.expect_text(6, 18, "╪"));
    EXPECT_TRUE(p.expect_text(8, 18, "│ 100        ║"));  // the value at column 20
    EXPECT_TRUE(p.expect_text(12, 18, "╧"));
    EXPECT_TRUE(p.expect_text(12, 31, "╝"));

    p.send("q");  // not an answer: ignored
    p.send("n");
    ASSERT_TRUE(p.wait_for("Желаете сами распределить расход зерна (y/n): "));
    p.send("n");
    ASSERT_TRUE(p.wait_for("Будете править в следующем году (y/n)? "));
    p.send("n");
    ASSERT_TRUE(p.wait_for("Общая сумма Ваших очков: 63"));
    EXPECT_TRUE(p.expect_rows(1, R"(
Ваше правление завершилось...|
|
                   Состояние Ваших дел после 1 лет правления.|
Наличность в казне: 8990 руб.|
╔════════════════╤════════════╗|
║    Название    │   Запасы   ║|
╠════════════════╪════════════╣|
║ Золото, кг     │ 0          ║|
║ Земля, га      │ 100        ║|
║ Зерно, тонн    │ 1000       ║|
║ Крестьяне, душ │ 115        ║|
║ Гвардия, чел.  │ 100        ║|
╚════════════════╧════════════╝|
)"));
    p.send(" ");
    ASSERT_TRUE(menu_shown(p));
    EXPECT_TRUE(quits_from_menu(p));
}
