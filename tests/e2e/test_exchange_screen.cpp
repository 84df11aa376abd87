// One pass of the exchange in the real terminal: the board, the two menus and
// the amount prompt each on their own rows of the 80x25 screen.
#include <csignal>

#include "tests/e2e/vterm_harness.h"

// With seed 1000 the first year draws no blockade, and the visit's prices are
// gold 960, land 166, grain 9, peasants 48 and guards 116.
TEST(ExchangeScreen, OnePassStandsOnItsRows) {
    Pty p({"--seed", "1000", "no"});
    ASSERT_TRUE(p.expect_text(11, 33, "1. Новая Игра."));
    p.send("1");
    ASSERT_TRUE(p.wait_for("Желаете торговать на бирже (y/n)? "));
    p.send("y");
    ASSERT_TRUE(p.expect_text(12, 1, "Выберите товар, с которым проводить операции:"));
    p.send("3");
    ASSERT_TRUE(p.expect_text(22, 1, "2. Продавать."));
    p.send("1");
    p.send("10");
    EXPECT_TRUE(p.expect_screen(R"(
Наличность в казне: 10000 руб.                                                  |
╔════════════════╤══════════════╤══════════════╤══════════════╗                 |
║    Название    │    Запасы    │ Текущая цена │ Текущий курс ║                 |
╠════════════════╪══════════════╪══════════════╪══════════════╣                 |
║ Золото, кг     │ 0            │ 960          │  96.0%       ║                 |
║ Земля, га      │ 100          │ 166          │  83.0%       ║                 |
║ Зерно, тонн    │ 1000         │ 9            │  90.0%       ║                 |
║ Крестьяне, душ │ 100          │ 48           │  96.0%       ║                 |
║ Гвардия, чел.  │ 100          │ 116          │ 116.0%       ║                 |
╚════════════════╧══════════════╧══════════════╧══════════════╝                 |
                                                                                |
Выберите товар, с которым проводить операции:                                   |
1. Золото.                                                                      |
2. Земля.                                                                       |
3. Зерно.                                                                       |
4. Крестьяне.                                                                   |
5. Гвардия.                                                                     |
6. Выход с биржи.                                                               |
                                                                                |
Выберите тип операций с зерном:                                                 |
1. Покупать.                                                                    |
2. Продавать.                                                                   |
                                                                                |
Сколько тонн зерна желаете купить: 10                                           |
                                                                                |
)"));
    EXPECT_TRUE(p.expect_cursor(24, 38));

    // The purchase made, the board stands anew with the same prices. A gold
    // purchase too dear for the treasury is refused below the prompt: the
    // echoed Enter took the cursor to the last row, so the screen scrolls by one.
    p.send("\r");
    ASSERT_TRUE(p.expect_rows(1,
                              "Наличность в казне: 9910 руб.                                   "
                              "               |\n"));
    EXPECT_TRUE(p.expect_rows(7,
                              "║ Зерно, тонн    │ 1010         │ 9            │  90.0%       ║ "
                              "                |\n"));
    p.send("1");
    ASSERT_TRUE(p.expect_text(20, 1, "Выберите тип операций с золотом: "));
    p.send("1");
    p.send("20\r");
    EXPECT_TRUE(p.expect_rows(23,
                              "Сколько килограммов золота желаете купить: 20                  "
                              "                |\n"
                              "                                                               "
                              "                 |\n"
                              "У вас не хватает денег чтобы оплатить покупку!                 "
                              "                |\n"));
    EXPECT_TRUE(p.expect_rows(1,
                              "╔════════════════╤══════════════╤══════════════╤══════════════╗ "
                              "                |\n"));

    // After the key the board is back unchanged, the rows below the menu
    // cleared; leaving keeps board and menu on the screen.
    p.send("x");
    ASSERT_TRUE(p.expect_rows(1,
                              "Наличность в казне: 9910 руб.                                   "
                              "               |\n"));
    EXPECT_TRUE(p.expect_rows(18,
                              "6. Выход с биржи.                                               "
                              "                |\n"
                              "                                                               "
                              "                 |\n"
                              "                                                               "
                              "                 |\n"));
    p.send("6");
    EXPECT_TRUE(p.wait_for("Желаете сами распределить расход зерна (y/n): "));
    EXPECT_TRUE(p.expect_rows(1,
                              "Наличность в казне: 9910 руб.                                   "
                              "               |\n"));
    EXPECT_TRUE(p.expect_rows(18,
                              "6. Выход с биржи.                                               "
                              "                |\n"));

    p.send("\x03");
    const PtyExit e = p.wait_exit();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 130);
    EXPECT_TRUE(p.terminal_restored());
}
