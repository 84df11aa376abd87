// The exchange's prices and its quote board: the ranges and spreads of the
// draws, their order, and the board as it stands on the screen.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "tests/support/harness.h"
#include "tests/support/kingdom.h"

namespace {

// The generator stepped by hand, as many draws on as asked.
uint32_t stepped(uint32_t state, int draws) {
    // The unsigned 32-bit state wraps modulo 2^32, which is part of the sequence and not an error.
    // From state 1, one draw gives 22695478; zero draws give the state back.
    for (int k = 0; k < draws; ++k) state = state * 22695477u + 1u;
    return state;
}

// The course column of each good's row of a board, as printed.
std::vector<std::string> courses_of(const std::string& board) {
    std::vector<std::string> out;
    // The percent sign with its seven blanks and the right border occurs only in the course cells,
    // so the heading row is never matched.
    const std::string tail = "%       ║";
    // At each match p stands on the percent sign. The five bytes before it hold the padded number,
    // such as " 75.0" or "124.0", and all are ASCII, so byte offsets are enough here.
    for (std::size_t p = board.find(tail); p != std::string::npos; p = board.find(tail, p + 1))
        out.push_back(board.substr(p - 5, 6));
    return out;
}

}  // namespace

TEST(MakePrice, EachGoodKeepsItsRangeStepAndSpread) {
    // A fixed state makes the counts the same on every run, so the tolerance below cannot fail by
    // chance.
    set_random_state(20240601);
    const int calls = 100000;
    std::map<int32_t, int> gold_seen, land_seen, grain_seen, krest_seen, guard_seen;
    for (int k = 0; k < calls; ++k) {
        make_price();
        ++gold_seen[cur_pr_gold];
        ++land_seen[cur_pr_land];
        ++grain_seen[cur_pr_zerno];
        ++krest_seen[cur_pr_krest];
        ++guard_seen[cur_pr_guard];
    }
    struct Case {
        const char* name;
        // A reference, so the table reads the maps filled above without copying them.
        const std::map<int32_t, int>& seen;
        int32_t low, high, step;
    };
    const Case cases[] = {
        {"gold", gold_seen, 750, 1240, 10}, {"land", land_seen, 150, 248, 2},
        {"grain", grain_seen, 7, 11, 1},    {"krest", krest_seen, 37, 61, 1},
        {"guard", guard_seen, 75, 124, 1},
    };
    for (const Case& c : cases) {
        // Both ends count: gold has (1240 - 750) / 10 + 1 = 50 values, grain 5, peasants 25.
        const int values = (c.high - c.low) / c.step + 1;
        // The number of distinct prices, together with the range and step checks below, shows that
        // no value on the grid is missing.
        ASSERT_EQ(static_cast<int>(c.seen.size()), values) << c.name;
        for (const auto& [price, n] : c.seen) {
            EXPECT_GE(price, c.low) << c.name;
            EXPECT_LE(price, c.high) << c.name;
            EXPECT_EQ((price - c.low) % c.step, 0) << c.name << " " << price;
            // Every value comes equally often: within a tenth of its share.
            const double share = static_cast<double>(n) * values / calls;
            // For gold the even share is 100000 / 50 = 2000 hits, so 1800 to 2200 pass.
            EXPECT_NEAR(share, 1.0, 0.1) << c.name << " " << price;
        }
    }
}

TEST(MakePrice, FiveDrawsInTheGoodsOrder) {
    for (uint32_t seed : {1u, 1000u, 4000000000u}) {
        set_random_state(seed);
        int32_t r[5];
        // The raw draws are taken first; the state is then put back so that make_price() meets the
        // same five.
        for (int32_t& x : r) x = random(50);
        set_random_state(seed);
        make_price();
        EXPECT_EQ(cur_pr_gold, 750 + 10 * r[0]);
        EXPECT_EQ(cur_pr_land, 150 + 2 * r[1]);
        // Integer division folds ten draws into each price: 0 to 9 give 7, and 40 to 49 give 11.
        EXPECT_EQ(cur_pr_zerno, 7 + r[2] / 10);
        // Two draws share each price: 48 and 49 both give 61.
        EXPECT_EQ(cur_pr_krest, 37 + r[3] / 2);
        EXPECT_EQ(cur_pr_guard, 75 + r[4]);
        // Equal end states show that no extra draw was made, which the prices alone would not
        // reveal.
        EXPECT_EQ(random_state(), stepped(seed, 5));
    }
}

TEST(PrnBirge, BoardStandsExactlyAndDrawsNothing) {
    const Played s = run_script("", 77, [] {
        set_holdings({10000, 0, 100, 1000, 2147483647, 123456});
        cur_pr_gold = 750;
        cur_pr_land = 248;
        cur_pr_zerno = 7;
        cur_pr_krest = 61;
        cur_pr_guard = 124;
        prn_birge();
        // Checked inside the script, straight after the board is printed.
        EXPECT_EQ(random_state(), 77u);
    });
    // The whole output is compared, so a line feed after the bottom corner would fail too.
    EXPECT_EQ(s.out,
              "Наличность в казне: 10000 руб.\n"
              "╔════════════════╤══════════════╤══════════════╤══════════════╗\n"
              "║    Название    │    Запасы    │ Текущая цена │ Текущий курс ║\n"
              "╠════════════════╪══════════════╪══════════════╪══════════════╣\n"
              "║ Золото, кг     │ 0            │ 750          │  75.0%       ║\n"
              "║ Земля, га      │ 100          │ 248          │ 124.0%       ║\n"
              "║ Зерно, тонн    │ 1000         │ 7            │  70.0%       ║\n"
              "║ Крестьяне, душ │ 2147483647   │ 61           │ 122.0%       ║\n"
              "║ Гвардия, чел.  │ 123456       │ 124          │ 124.0%       ║\n"
              "╚════════════════╧══════════════╧══════════════╧══════════════╝");
}

TEST(PrnBirge, CourseIsTheWholePercentShownWithOneDecimal) {
    struct Case {
        int32_t gold, land, grain, krest, guard;
        std::vector<std::string> shown;
    };
    // The third row, 100 per cent throughout, gives the bases: 1000, 200, 10, 50 and 100. Land at
    // 199 is 99.5 per cent and shows as 99.0%.
    const Case cases[] = {
        {750, 150, 7, 37, 75, {" 75.0%", " 75.0%", " 70.0%", " 74.0%", " 75.0%"}},
        {1240, 248, 11, 61, 124, {"124.0%", "124.0%", "110.0%", "122.0%", "124.0%"}},
        {1000, 200, 10, 50, 100, {"100.0%", "100.0%", "100.0%", "100.0%", "100.0%"}},
        // 999 of a base of 1000 is 99.9 per cent, truncated to a whole 99.
        {999, 199, 8, 49, 99, {" 99.0%", " 99.0%", " 80.0%", " 98.0%", " 99.0%"}},
        {990, 246, 9, 38, 76, {" 99.0%", "123.0%", " 90.0%", " 76.0%", " 76.0%"}},
    };
    for (const Case& c : cases) {
        const Played s = run_script("", 1, [&] {
            cur_pr_gold = c.gold;
            cur_pr_land = c.land;
            cur_pr_zerno = c.grain;
            cur_pr_krest = c.krest;
            cur_pr_guard = c.guard;
            prn_birge();
        });
        // Comparing whole vectors also requires exactly five rows, in the order of the goods.
        EXPECT_EQ(courses_of(s.out), c.shown) << c.gold;
    }
}
