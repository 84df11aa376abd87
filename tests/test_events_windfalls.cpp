// The windfalls: an inheritance of a share of every holding, and the fled
// vizier caught with part of his latest theft.
#include <gtest/gtest.h>

#include "console/prn.h"
#include "events/events.h"
#include "tests/support/draws.h"
#include "tests/support/harness.h"
#include "tests/support/kingdom.h"

// Six draws, one per holding in the order of the goods, each just before its
// share; every line is printed, 0 too.
TEST(Nasledstvo, EachHoldingInheritsItsOwnDrawnShare) {
    const uint32_t seed = 42;
    const auto d = draws_of(seed, {90, 90, 90, 90, 90, 90});
    const Holdings before{10000, 7, 100, 0, 1, 250};
    Holdings got;
    for (int k = 0; k < 6; ++k) got[k] = pct(before[k], d[k] + 10);
    EXPECT_EQ(got[3], 0);  // nothing inherits nothing
    EXPECT_EQ(got[4], 0);  // one peasant: any share below 100 per cent truncates to 0
    uint32_t after = 0;
    const Played s = run_script("", seed, [&] {
        set_holdings(before);
        nasledstvo();
        after = random_state();
    });
    EXPECT_EQ(s.out, fmt("\n\nУмер Ваш дальний родственник. Вы получили наследство в размере:"
                         "\nДеньги - %li руб."
                         "\nЗолото - %li кг."
                         "\nЗемля - %li га."
                         "\nЗерно - %li тонн."
                         "\nКрестьяне - %li душ."
                         "\nСолдаты - %li чел.",
                         got[0], got[1], got[2], got[3], got[4], got[5]));
    const Holdings now = holdings();
    for (int k = 0; k < 6; ++k) EXPECT_EQ(now[k], before[k] + got[k]) << k;
    EXPECT_EQ(after, state_after(seed, 6));
}

TEST(Nasledstvo, SharesRangeFromTenToNinetyNinePerCent) {
    // The lowest and highest draw on the treasury: 10 and 99 per cent of 1000.
    for (const auto& [draw, gift] : {std::pair{0, 100}, std::pair{89, 990}}) {
        const uint32_t seed = seed_where([want = draw] { return random(90) == want; });
        run_script("", seed, [] {
            set_holdings({1000, 0, 0, 0, 0, 0});
            nasledstvo();
        });
        EXPECT_EQ(cur_money, 1000 + gift);
    }
}

TEST(Nasledstvo, HoldingsNearTheLimitStayAtTheLimit) {
    const uint32_t seed = 7;
    const auto d = draws_of(seed, {90, 90, 90, 90, 90, 90});
    const Played s = run_script("", seed, [] {
        set_holdings({2147483647, 2147483647, 2000000000, 2147483647, 2147483647, 2147483647});
        nasledstvo();
    });
    // The share is exact in 64 bits; the holding is held at 2147483647.
    const std::string inherited = num(int64_t{2147483647} * (d[1] + 10) / 100);
    EXPECT_NE(s.out.find("\nЗолото - " + inherited + " кг."), std::string::npos) << s.out;
    for (int32_t v : holdings()) EXPECT_EQ(v, 2147483647);
}

TEST(PoimaliVisir, FiftyToNinetyNinePerCentOfTheLatestTheftComesBack) {
    struct Capture {
        int32_t theft, draw, money, back, money_after;
    };
    const Capture cases[] = {
        {1000, 0, 500, 500, 1000},                             // 50 per cent
        {1000, 49, 0, 990, 990},                               // 99 per cent
        {0, 20, 300, 0, 300},                                  // a theft of 0 returns 0
        {3, 0, 10, 1, 11},                                     // 1.5 truncated
        {2000000000, 49, 2000000000, 1980000000, 2147483647},  // exact, then held
    };
    for (const Capture& c : cases) {
        const uint32_t seed = seed_where([&] { return random(50) == c.draw; });
        const Played s = run_script("", seed, [&] {
            grab_money2 = c.theft;
            cur_money = c.money;
            fl_vis = 1;
            poimali_visir();
        });
        EXPECT_EQ(s.out, fmt("\n\nВаша полиция поймала сбежавшего визиря!"
                             "\nУ него конфисковано все имущество, а его самого посадили на кол!"
                             "\nВ казну возвращено %li руб.",
                             c.back))
            << c.theft;
        EXPECT_EQ(cur_money, c.money_after) << c.theft;
        EXPECT_EQ(fl_vis, 0);
        EXPECT_EQ(grab_money2, c.theft);
    }
}
