// The final score: each holding's term truncated on its own, the temples and
// the years, and the printed breakdown that adds up to the total.
#include <gtest/gtest.h>

#include <limits>

#include "reign/reign.h"
#include "tests/support/harness.h"
#include "tests/support/kingdom.h"

TEST(Ochki, StartingHoldingsAfterOneYearScoreSixtyFive) {
    int32_t total = 0;
    const Played s = run_script("", 1, [&] {
        beg_init();
        ochki = 999;
        total = make_ochki(1);
        prn_ochki(1);
    });
    EXPECT_EQ(total, 65);
    EXPECT_EQ(ochki, 65);
    EXPECT_EQ(s.out,
              "\nДеньги - 10; золото - 0; земля - 20; зерно - 10; "
              "\nкрестьяне - 5; гвардия - 10; новые храмы - 0; время правления - 10.");
}

TEST(Ochki, EachTermIsTruncatedOnItsOwn) {
    struct Case {
        int32_t money, gold, land, zerno, krest, guard, xram, years, score;
    };
    const Case cases[] = {
        {999, 0, 4, 99, 19, 9, 0, 0, 0},       // every holding just below its divisor
        {0, 0, 0, 0, 19, 19, 0, 0, 1},         // 0 + 1, not the 0.95 + 1.9 rounded to 2
        {1000, 1, 5, 100, 20, 10, 1, 0, 207},  // every holding at its divisor, one temple
        {0, 0, 0, 0, 0, 0, 0, 50, 500},        // the full reign
        {-1999, 0, -9, 0, 0, 0, 0, 1, 8},      // negative terms truncate toward zero
    };
    for (const Case& c : cases) {
        int32_t total = 0;
        run_script("", 1, [&] {
            set_holdings({c.money, c.gold, c.land, c.zerno, c.krest, c.guard});
            build_xram = c.xram;
            total = make_ochki(c.years);
        });
        EXPECT_EQ(total, c.score) << c.money << " " << c.krest << " " << c.guard << " " << c.years;
    }
}

TEST(Ochki, HugeHoldingsSaturateInsteadOfWrapping) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    int32_t total = 0;
    const Played s = run_script("", 1, [&] {
        cur_money = MAX;
        cur_gold = MAX;  // twice it would wrap
        cur_land = 0;
        cur_zerno = 0;
        cur_krest = 0;
        cur_guard = 0;
        build_xram = 3;
        total = make_ochki(50);
        prn_ochki(50);
    });
    EXPECT_EQ(total, MAX);
    EXPECT_EQ(s.out,
              "\nДеньги - 2147483; золото - 2147483647; земля - 0; зерно - 0; "
              "\nкрестьяне - 0; гвардия - 0; новые храмы - 600; время правления - 500.");
}
