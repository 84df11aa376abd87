// The status report: its two headings, the treasury line and the boxed table,
// compared whole, including a row widened by a value longer than its field.
#include <gtest/gtest.h>

#include <limits>

#include "reign/reign.h"
#include "tests/support/harness.h"
#include "tests/support/screens.h"

TEST(PrnSost, FirstYearShowsTheStartingHoldingsInTheBox) {
    const Played s = run_script("", 1, [] {
        beg_init();
        prn_sost(1);
    });
    EXPECT_EQ(s.out, printed(YEAR_ONE_STATUS));
}

TEST(PrnSost, AfterTheReignTheHeadingCountsTheYearsAndAWideValueWidensOnlyItsRow) {
    const Played s = run_script("", 1, [] {
        // This flag selects the heading that counts the years already reigned; with it set, the 50
        // is printed as a number of years and not as the current year.
        fl_end = 1;
        cur_money = std::numeric_limits<int32_t>::max();
        cur_gold = 0;
        // One character over the field of ten pushes this row's right border out by one. The value
        // must not be cut, and the other rows and the frame keep their width.
        cur_land = std::numeric_limits<int32_t>::min();  // 11 characters with its sign
        cur_zerno = 1234567890;                          // exactly the field
        cur_krest = 0;
        // A short negative number is padded like any other, its sign counting as one of the ten
        // characters.
        cur_guard = -1;
        prn_sost(50);
    });
    EXPECT_EQ(s.out,
              "\n                   Состояние Ваших дел после 50 лет правления."
              "\nНаличность в казне: 2147483647 руб."
              "\n╔════════════════╤════════════╗"
              "\n║    Название    │   Запасы   ║"
              "\n╠════════════════╪════════════╣"
              "\n║ Золото, кг     │ 0          ║"
              "\n║ Земля, га      │ -2147483648 ║"
              "\n║ Зерно, тонн    │ 1234567890 ║"
              "\n║ Крестьяне, душ │ 0          ║"
              "\n║ Гвардия, чел.  │ -1         ║"
              "\n╚════════════════╧════════════╝");
}
