// The year's settlement: the food verdict and the chance of revolution, the
// order of its draws and changes, the -1 "did not happen" fields, and large
// holdings that settle without wrapping.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "reign/reign.h"
#include "tests/support/harness.h"

constexpr int32_t MAX = std::numeric_limits<int32_t>::max();

// ---- Replaying the generator, to know what each draw of a seed gives ----

// The first seed from 1 up for which pred holds, pred drawing from that seed.
static uint32_t seed_where(const std::function<bool()>& pred) {
    for (uint32_t s = 1;; ++s) {
        set_random_state(s);
        if (pred()) return s;
    }
}

// A seed whose first random(100) is v.
static uint32_t seed_first_hundred(int32_t v) {
    static uint32_t table[100] = {};
    if (table[v] == 0) table[v] = seed_where([v] { return random(100) == v; });
    return table[v];
}

// The generator state after the draws of a settlement in which only the
// harvest, the rats and the births draw (and the runaways, when asked).
static uint32_t after_quiet_settlement(uint32_t state, int32_t runaway_bound = 0) {
    set_random_state(state);
    random(5);
    if (random(100) < 20) random(20);
    if (runaway_bound > 0) random(runaway_bound);
    random(10);
    return random_state();
}

static uint32_t after_one_draw(uint32_t state) {
    set_random_state(state);
    random(100);
    return random_state();
}

// A kingdom in which nothing but the food verdict, the harvest, the rats and
// the births can happen: peasants on their own land, no guards and exactly
// the captain's pay in the treasury, no gold, no seed, no grain.
static void quiet_kingdom(int32_t peasants, int32_t food) {
    cur_krest = cur_land = peasants;
    cur_guard = 0;
    cur_money = 10;
    cur_gold = 0;
    cur_zerno = 0;
    for_posev = 0;
    for_eat = food;
}

struct Settled {
    std::string out;
    int32_t result;
    uint32_t state;  // the generator after the call
};
static Settled settle(uint32_t seed, const std::function<void()>& setup) {
    Settled r{};
    r.out = run_script("", seed, [&] {
                setup();
                r.result = make_turn();
                r.state = random_state();
            }).out;
    return r;
}

static std::string ration(const char* percent) {
    return std::string("\n\nНорма продуктов на год на 1 человека составляет ") + percent +
           "% от необходимой.";
}
static const char* const CONTENT = "\nНарод доволен таким щедрым правитетем.";
static const char* const WARNING = "\nКормите народ получше, не то получите РЕВОЛЮЦИЮ...";
static const char* const OVERTHROWN =
    "\nВы доигрались... Народ не стал терпеть такие унижения и сверг Вас!!!"
    "\nНе доводите больше свой народ до РЕВОЛЮЦИИ!!!";
static const char* const SPARED =
    "\nНедовольство вами резко возросло. Вы сильно рискуете..."
    "\nТолько случай спас Вас в этот раз от РЕВОЛЮЦИИ...";
static const char* const STARVED =
    "\nДа Вы что, издеваетесь?!! Так морить голодом свой народ!.."
    "\nПродали бы лишних крестьян, изверг, если прокормить не можете..."
    "\nЕстественно, умирающий от голода народ сверг такого тирана..."
    "\nПолучите РЕВОЛЮЦИЮ!!!";

// ---- The food verdict ----

TEST(MakeTurn, FoodVerdictBands) {
    struct Case {
        int32_t food, mouths;
        int32_t draw;  // the revolution draw the seed gives; -1 where none may be made
        const char* percent;
        std::string lines;
        int32_t result;
    };
    const Case cases[] = {
        {30, 10, -1, "100.0", CONTENT, 0},
        {31, 10, -1, "103.3", CONTENT, 0},
        {29, 10, -1, "96.7", WARNING, 0},
        {21, 10, -1, "70.0", WARNING, 0},     // exactly 0.7 belongs to the band above
        {20, 10, 33, "66.7", OVERTHROWN, 1},  // 33.3 short of the norm: draws 0 to 33
        {20, 10, 34, "66.7", SPARED, 0},
        {12, 10, 59, "40.0", OVERTHROWN, 1},  // exactly 0.4 is drawn for: 60 in 100
        {12, 10, 60, "40.0", SPARED, 0},
        {207, 100, 31, "69.0", OVERTHROWN, 1},  // 0.69: 32 in 100, not 31
        {207, 100, 32, "69.0", SPARED, 0},
        {11, 10, -1, "36.7", STARVED, 1},
        {0, 10, -1, "0.0", STARVED, 1},
        {0, 0, -1, "100.0", CONTENT, 0},  // nobody to feed
    };
    for (const Case& c : cases) {
        const uint32_t seed = c.draw < 0 ? 4242 : seed_first_hundred(c.draw);
        const Settled r = settle(seed, [&] {
            quiet_kingdom(c.mouths, c.food);
            fl_urog = 9;
        });
        SCOPED_TRACE(std::to_string(c.food) + " tonnes for " + std::to_string(c.mouths));
        EXPECT_EQ(r.out, ration(c.percent) + c.lines);
        EXPECT_EQ(r.result, c.result);
        const uint32_t after_verdict = c.draw < 0 ? seed : after_one_draw(seed);
        if (c.result == 1) {
            EXPECT_EQ(r.state, after_verdict);  // nothing further is drawn
        } else {
            EXPECT_EQ(r.state, after_quiet_settlement(after_verdict));
        }
    }
}

TEST(MakeTurn, RevolutionChancesCountedOverEveryDraw) {
    struct Case {
        int32_t food;  // for 100 mouths
        int32_t chances;
    };
    const Case cases[] = {{120, 60}, {150, 50}, {180, 41}, {207, 32}};
    for (const Case& c : cases) {
        int32_t revolts = 0;
        for (int32_t n = 0; n < 100; ++n) {
            const Settled r = settle(seed_first_hundred(n), [&] { quiet_kingdom(100, c.food); });
            revolts += r.result;
            EXPECT_EQ(r.result, n < c.chances ? 1 : 0) << c.food << " tonnes, draw " << n;
        }
        EXPECT_EQ(revolts, c.chances) << c.food << " tonnes";
    }
}

TEST(MakeTurn, ARevolutionLeavesTheKingdomAndLastYearsReportAsTheyWere) {
    const Settled r = settle(1, [] {
        beg_init();
        for_eat = 0;
        for_posev = 100;
        fl_urog = 3;
        add_zerno = 500;
        eat_rat = run_krest = run_guard = grab_gold = grab_money = -1;
        add_krest = 7;
        abs_sod_guard = 1010;
    });
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(cur_zerno, 1000);
    EXPECT_EQ(cur_krest, 100);
    EXPECT_EQ(cur_money, 10000);
    EXPECT_EQ(fl_urog, 3);
    EXPECT_EQ(add_zerno, 500);
    EXPECT_EQ(add_krest, 7);
    EXPECT_EQ(abs_sod_guard, 1010);
}

// ---- The order of draws and changes ----

TEST(MakeTurn, EveryDrawComesInItsOrderAndEachChangeUsesTheHoldingBeforeIt) {
    // The draws the seed will give, each step's chance coming out so that
    // every later draw is made.
    int32_t d_rev = 0, urog = 0, rat_n = 0, rat_p = 0, run = 0, birth = 0, desert = 0, gold_n = 0,
            gold_p = 0, vis_n = 0, vis_p = 0;
    uint32_t end_state = 0;
    const uint32_t seed = seed_where([&] {
        d_rev = random(100);
        urog = random(5);
        rat_n = random(100);
        rat_p = random(20);
        run = random(50);
        birth = random(10);
        desert = random(10);
        gold_n = random(100);
        gold_p = random(25);
        vis_n = random(100);
        vis_p = random(25);
        end_state = random_state();
        return d_rev >= 50 && rat_n < 20 && rat_p > 0 && gold_n < 20 && gold_p > 0 && vis_n < 10 &&
               vis_p > 0;
    });
    const Settled r = settle(seed, [] {
        cur_krest = 200;  // 50 more than the land
        cur_land = 150;
        cur_guard = 100;
        for_eat = 450;     // half the norm of 300 mouths: a draw, 50 in 100
        for_posev = 1000;  // more seed than the 150 hectares the peasants can sow
        cur_zerno = 1000;
        cur_money = 1005;  // 5 roubles short of the pay
        cur_gold = 1000;
        grab_money2 = 0;
        fl_vis = 0;
    });
    EXPECT_EQ(r.out, ration("50.0") + SPARED);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.state, end_state);  // no draw more, none fewer

    // Grain: the harvest of 150 hectares, then the rats on the granary with it.
    EXPECT_EQ(fl_urog, urog);
    EXPECT_EQ(add_zerno, 150 * (3 + 2 * urog));
    const int32_t granary = 1000 + add_zerno;
    EXPECT_EQ(eat_rat, granary * rat_p / 100);
    EXPECT_EQ(cur_zerno, granary - eat_rat);
    // Peasants: the runaways, then births on those who stayed.
    EXPECT_EQ(run_krest, run);
    EXPECT_EQ(add_krest, (200 - run) * (6 + birth) / 100);
    EXPECT_EQ(cur_krest, 200 - run + add_krest);
    // Guards: the desertion, then the pay of those left and their captain.
    EXPECT_EQ(run_guard, 6 + desert);
    EXPECT_EQ(cur_guard, 100 - run_guard);
    EXPECT_EQ(abs_sod_guard, (cur_guard + 1) * 10);
    // Gold, then the vizier's share of what the pay left.
    EXPECT_EQ(grab_gold, 1000 * gold_p / 100);
    EXPECT_EQ(cur_gold, 1000 - grab_gold);
    const int32_t left = 1005 - abs_sod_guard;
    EXPECT_EQ(grab_money, left * vis_p / 100);
    EXPECT_EQ(grab_money2, grab_money);
    EXPECT_EQ(cur_money, left - grab_money);
    EXPECT_EQ(fl_vis, 1);
}

TEST(MakeTurn, AQuietYearMarksWhatDidNotHappenAndDrawsNothingForIt) {
    const uint32_t seed = 77;
    const Settled r = settle(seed, [] {
        quiet_kingdom(10, 30);
        eat_rat = run_krest = run_guard = grab_gold = grab_money = 5;
        grab_money2 = 123;
    });
    EXPECT_EQ(r.state, after_quiet_settlement(seed));
    EXPECT_EQ(add_zerno, 0);  // nothing sown, whatever the class
    EXPECT_EQ(cur_zerno, 0);
    EXPECT_EQ(run_krest, -1);  // peasants equal to the land: no draw
    EXPECT_EQ(run_guard, -1);  // the pay exactly equal to the treasury is paid in full
    EXPECT_EQ(abs_sod_guard, 10);
    EXPECT_EQ(cur_money, 0);
    EXPECT_EQ(grab_gold, -1);   // no gold: no draw
    EXPECT_EQ(grab_money, -1);  // an empty treasury: no draw
    EXPECT_EQ(grab_money2, 123);
    EXPECT_EQ(fl_vis, 0);
}

TEST(MakeTurn, OnePeasantMoreThanTheLandDrawsARunawayCountOfZero) {
    const uint32_t seed = 78;
    const Settled r = settle(seed, [] {
        quiet_kingdom(10, 33);
        cur_krest = 11;
    });
    EXPECT_EQ(r.state, after_quiet_settlement(seed, 1));
    EXPECT_EQ(run_krest, 0);
    const std::string told = run_script("", 1, [] {
                                 run_krest = 0;
                                 visir_message();
                             }).out;
    EXPECT_EQ(count_of(told, "\nВашим крестьянам не хватает земли. Сбежало 0 человек."), 1);
}

TEST(MakeTurn, BirthsAreSixToFifteenPerCentTruncated) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        settle(seed, [] { quiet_kingdom(6, 18); });
        EXPECT_EQ(add_krest, 0) << seed;  // 6 * 15 / 100
        settle(seed, [] { quiet_kingdom(99, 297); });
        EXPECT_GE(add_krest, 5) << seed;
        EXPECT_LE(add_krest, 14) << seed;
        EXPECT_EQ(cur_krest, 99 + add_krest);
    }
}

TEST(MakeTurn, GuardsPayIncludesTheCaptainAndIsCutToTheTreasury) {
    struct Case {
        int32_t guard, money;
        bool desert;
    };
    const Case cases[] = {
        {0, 100, false},     // the captain alone: 10 roubles
        {100, 1010, false},  // exactly the pay
        {100, 1009, true},   // a rouble short: some desert, the rest are paid in full
        {100, 500, true},    // far short: the pay is cut to the whole treasury
        {0, 9, true},        // no guards to desert, the captain gets the 9 roubles
    };
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        for (const Case& c : cases) {
            settle(seed, [&] {
                quiet_kingdom(10, 3 * (10 + c.guard));
                cur_guard = c.guard;
                cur_money = c.money;
            });
            SCOPED_TRACE(std::to_string(c.guard) + " guards, " + std::to_string(c.money));
            const int32_t paid_from = cur_money + (grab_money > 0 ? grab_money : 0);
            if (c.desert) {
                EXPECT_GE(run_guard, c.guard * 6 / 100);
                EXPECT_LE(run_guard, c.guard * 15 / 100);
                EXPECT_EQ(cur_guard, c.guard - run_guard);
                EXPECT_EQ(abs_sod_guard, std::min((cur_guard + 1) * 10, c.money));
            } else {
                EXPECT_EQ(run_guard, -1);
                EXPECT_EQ(cur_guard, c.guard);
                EXPECT_EQ(abs_sod_guard, (c.guard + 1) * 10);
            }
            EXPECT_EQ(paid_from, c.money - abs_sod_guard);
        }
    }
}

TEST(MakeTurn, AnEmbezzlementOfZeroStillMarksTheVizierFled) {
    // 4 roubles left after the pay: any share of them is 0.
    uint32_t end_state = 0;
    const uint32_t seed = seed_where([&] {
        random(5);
        if (random(100) < 20) random(20);
        random(10);
        const bool steals = random(100) < 10;
        if (steals) random(25);
        end_state = random_state();
        return steals;
    });
    const Settled r = settle(seed, [] {
        quiet_kingdom(10, 30);
        cur_money = 14;
        grab_money2 = 777;
        fl_vis = 0;
    });
    EXPECT_EQ(r.state, end_state);
    EXPECT_EQ(grab_money, 0);
    EXPECT_EQ(grab_money2, 0);
    EXPECT_EQ(fl_vis, 1);
    EXPECT_EQ(cur_money, 4);
    const std::string told = run_script("", 1, [] {
                                 grab_money = 0;
                                 visir_message();
                             }).out;
    EXPECT_EQ(told.find("Визирь похитил"), std::string::npos);
}

// ---- Large holdings ----

TEST(MakeTurn, AFullTreasurySettlesWithoutWrapping) {
    int32_t vis_p = 0;
    const uint32_t seed = seed_where([&] {
        random(5);
        if (random(100) < 20) random(20);
        random(10);
        if (random(100) >= 10) return false;
        vis_p = random(25);
        return vis_p == 24;
    });
    settle(seed, [] {
        quiet_kingdom(10, 3 * 110);
        cur_guard = 100;
        cur_money = MAX;
    });
    const int64_t left = int64_t{MAX} - 1010;
    EXPECT_EQ(abs_sod_guard, 1010);
    EXPECT_EQ(grab_money, left * 24 / 100);  // 515395832, where 32 bits would wrap
    EXPECT_EQ(cur_money, left - grab_money);
    EXPECT_EQ(grab_money2, grab_money);
}

TEST(MakeTurn, AFullGranaryHoldsTheHarvestAtTheLimitAndTheRatsTakeAnExactShare) {
    int32_t urog = 0, rat_p = 0;
    const uint32_t seed = seed_where([&] {
        urog = random(5);
        if (random(100) >= 20) return false;
        rat_p = random(20);
        return rat_p == 19;
    });
    settle(seed, [] {
        quiet_kingdom(1000, 3000);
        for_posev = 1000;
        cur_zerno = MAX - 100;
    });
    EXPECT_EQ(add_zerno, 1000 * (3 + 2 * urog));
    EXPECT_EQ(eat_rat, int64_t{MAX} * 19 / 100);
    EXPECT_EQ(cur_zerno, MAX - eat_rat);
}

TEST(MakeTurn, HugeGoldAndGuardsAreSharedAndPaidIn64Bits) {
    int32_t desert = 0, gold_p = 0;
    const uint32_t seed = seed_where([&] {
        random(5);
        if (random(100) < 20) random(20);
        random(10);
        desert = random(10);
        if (random(100) >= 20) return false;
        gold_p = random(25);
        return gold_p == 24;
    });
    settle(seed, [] {
        quiet_kingdom(10, 2100000030);  // the full norm of 700000010 mouths
        cur_guard = 700000000;          // a pay of 7000000010 roubles
        cur_money = 1000000;
        cur_gold = MAX;
    });
    EXPECT_EQ(run_guard, int64_t{700000000} * (6 + desert) / 100);
    EXPECT_EQ(cur_guard, 700000000 - run_guard);
    EXPECT_EQ(abs_sod_guard, 1000000);
    EXPECT_EQ(cur_money, 0);
    EXPECT_EQ(grab_gold, int64_t{MAX} * 24 / 100);
    EXPECT_EQ(cur_gold, MAX - grab_gold);
}

TEST(MakeTurn, RunawaysAreDrawnOverTheWholeDifference) {
    const int32_t landless = 700000000 - 100;
    int32_t run = 0;
    const uint32_t seed = seed_where([&] {
        random(5);
        if (random(100) < 20) random(20);
        run = random(landless);
        return run > 65536;
    });
    settle(seed, [] {
        quiet_kingdom(100, 2100000000);
        cur_krest = 700000000;
    });
    EXPECT_EQ(run_krest, run);
    EXPECT_LT(run_krest, landless);
}
