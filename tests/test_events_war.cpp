// The war: the scouts' estimate, mobilisation and mercenaries that last only
// for the war, the battle draw, and the spoils of a victory or a defeat's losses.
#include <gtest/gtest.h>

#include "console/prn.h"
#include "events/events.h"
#include "tests/support/draws.h"
#include "tests/support/harness.h"
#include "tests/support/kingdom.h"

namespace {

const char* const MERCENARIES =
    "\nЕсть возможность завербовать наемников на время этой войны."
    "\nОдин наемник стоит 100 рублей. Будете вербовать (y/n)? ";
const char* const BEFORE_BATTLE =
    "\nПеред битвой выяснилось точное число войск противника: %li солдат."
    "\nВаши войска составляют %li солдат."
    "\nНажмите любую клавишу для начала сражения...";
const char* const SPOILS =
    "\n\nВы победили! Ваша армия захватила трофеи:"
    "\nДеньги - %li руб."
    "\nЗолото - %li кг."
    "\nЗемля - %li га."
    "\nЗерно - %li тонн."
    "\nКрестьяне - %li душ.";
const char* const LOSSES =
    "\n\nВы проиграли... Ваши потери в этой войне:"
    "\nДеньги - %li руб."
    "\nЗолото - %li кг."
    "\nЗемля - %li га."
    "\nЗерно - %li тонн."
    "\nКрестьяне - %li душ."
    "\nСолдаты - %li чел.";

// The amount after marker in text (0 when it is not there).
int64_t amount_after(const std::string& text, const std::string& marker) {
    std::size_t at = text.find(marker);
    if (at == std::string::npos) return 0;
    at += marker.size();
    int64_t v = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') v = v * 10 + (text[at++] - '0');
    return v;
}

const std::string ESTIMATE = "численности войск врага: ";
const std::string ENEMY = "точное число войск противника: ";

}  // namespace

// No guards and no peasants: the enemy has no soldiers, the scouts see none,
// and the battle is won. Declining the mercenaries prints a bare line feed.
TEST(BeginWar, NoGuardsAndNoPeasantsAlwaysWins) {
    for (uint32_t seed : {1u, 2u, 99u, 12345u}) {
        const auto d = draws_of(seed, {0, 0, 0, 90, 90, 90, 90, 90});
        const Holdings before{1000, 10, 50, 300, 0, 0};
        const Played s = run_script("nn ", seed, [&] {
            set_holdings(before);
            begin_war();
        });
        const std::string expected =
            "\nРазведка доносит о предполагаемой численности войск врага: 0 солдат."
            "\nВаши силы: 0 солдат. Объявляете мобилизацию крестьян (y/n)? НЕТ" +
            std::string(MERCENARIES) + "НЕТ\n" + fmt(BEFORE_BATTLE, 0, 0) +
            fmt(SPOILS, pct(1000, d[3] + 10), pct(10, d[4] + 10), pct(50, d[5] + 10),
                pct(300, d[6] + 10), 0);
        EXPECT_EQ(s.out, expected) << seed;
        EXPECT_FALSE(s.ended_by_input);
        EXPECT_EQ(cur_money, 1000 + pct(1000, d[3] + 10));
        EXPECT_EQ(cur_krest, 0);
        EXPECT_EQ(cur_guard, 0);
    }
}

// One whole war with every choice taken: the draws come in the order enemy,
// estimate, mobilised share, battle, then one share per good; the money spoil
// is taken of the treasury after the mercenaries are paid.
TEST(BeginWar, MobilisedAndHiredWarWonThenSpoils) {
    const int32_t guards = 100, peasants = 200;
    const uint32_t seed = seed_where([&] {
        const int32_t e = random(2 * (guards + peasants));
        random(e);
        const int32_t mob = pct(peasants, 50 + random(50));
        const int32_t own = 2 * (guards + mob + 7);
        return random(e + own) <= own && e > 300;
    });
    const auto d0 = draws_of(seed, {600});
    const int32_t e = d0[0];
    // The battle's draw is only stepped over here: the seed was chosen for a victory.
    const auto d = draws_of(seed, {600, e, 50, 1, 90, 90, 90, 90, 90});
    const int32_t ras = e - e * 50 / 100 + d[1];
    const int32_t mob = pct(peasants, 50 + d[2]);
    const int32_t men = guards + mob + 7;
    const Holdings before{1000, 4, 100, 500, peasants, guards};
    const Played s = run_script("yy7\n ", seed, [&] {
        set_holdings(before);
        begin_war();
    });
    const int32_t money_left = 1000 - 700;
    const std::string expected =
        fmt("\nРазведка доносит о предполагаемой численности войск врага: %li солдат."
            "\nВаши силы: %li солдат. Объявляете мобилизацию крестьян (y/n)? ДА"
            "\nМобилизовано %li человек. В народе растет недовольство!",
            ras, guards, mob) +
        MERCENARIES + "ДА" + "\nСколько наемников хотите нанять (в казне - 1000 руб.): 7\n" +
        fmt(BEFORE_BATTLE, e, men) +
        fmt(SPOILS, pct(money_left, d[4] + 10), pct(4, d[5] + 10), pct(100, d[6] + 10),
            pct(500, d[7] + 10), pct(peasants, d[8] + 10));
    EXPECT_EQ(s.out, expected);
    EXPECT_EQ(cur_money, money_left + pct(money_left, d[4] + 10));
    EXPECT_EQ(cur_krest, peasants + pct(peasants, d[8] + 10)) << "the mobilised stay peasants";
    EXPECT_EQ(cur_guard, guards) << "the mercenaries never join the guard";
}

// Under 100 roubles no mercenary can be paid: only 0 is taken.
TEST(BeginWar, UnderAHundredRoublesOnlyNoMercenaries) {
    const Played s = run_script("ny5\n1\n0\n ", 8, [] {
        set_holdings({99, 0, 0, 0, 10, 10});
        begin_war();
    });
    const std::string asked =
        "\nСколько наемников хотите нанять (в казне - 99 руб.): 5\n"
        "\nУ Вас столько нету. Повторите ввод: 1\n"
        "\nУ Вас столько нету. Повторите ввод: 0\n";
    EXPECT_NE(s.out.find(MERCENARIES + std::string("ДА") + asked), std::string::npos) << s.out;
    EXPECT_NE(s.out.find("\nВаши войска составляют 10 солдат."), std::string::npos);
    EXPECT_FALSE(s.ended_by_input);
}

// Hiring up to the treasury / 100 takes exactly the pay; the rest stays.
TEST(BeginWar, MercenariesCostAHundredEachUpToTheTreasury) {
    const Played s = run_script("ny11\n10\n ", 21, [] {
        set_holdings({1050, 0, 0, 0, 0, 10});
        begin_war();
    });
    EXPECT_NE(s.out.find("нанять (в казне - 1050 руб.): 11\n"
                         "\nУ Вас столько нету. Повторите ввод: 10\n"),
              std::string::npos);
    EXPECT_NE(s.out.find("\nВаши войска составляют 20 солдат."), std::string::npos);
    // What the war then wins or loses is a share of the 50 left.
    const int64_t spoil = amount_after(s.out, "\nДеньги - ");
    if (s.out.find("Вы победили!") != std::string::npos)
        EXPECT_EQ(cur_money, 50 + spoil);
    else
        EXPECT_EQ(cur_money, 50 - spoil);
    EXPECT_LE(spoil, 49);
}

// Over many wars: the estimate runs from ceil(e/2) to ceil(e/2) + e - 1 and
// reaches both ends; a victory leaves the guard alone and raises nothing but
// the spoils; a defeat lowers holdings only, never below 0.
TEST(BeginWar, EstimateBoundsAndOutcomesOverManyWars) {
    const Holdings before{5000, 30, 200, 800, 150, 120};
    bool low = false, high = false;
    int won = 0, lost = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        const Played s = run_script("nn ", seed, [&] {
            set_holdings(before);
            begin_war();
        });
        const int64_t e = amount_after(s.out, ENEMY);
        const int64_t ras = amount_after(s.out, ESTIMATE);
        ASSERT_LT(e, 2 * (150 + 120));
        const int64_t from = (e + 1) / 2;
        ASSERT_GE(ras, from) << seed;
        ASSERT_LE(ras, std::max<int64_t>(from, from + e - 1)) << seed;
        if (e >= 2 && ras == from) low = true;
        if (e >= 2 && ras == from + e - 1) high = true;

        const Holdings now = holdings();
        if (s.out.find("Вы победили!") != std::string::npos) {
            ++won;
            EXPECT_EQ(now[5], before[5]) << seed;
            for (int k = 0; k < 5; ++k) EXPECT_GE(now[k], before[k]) << seed;
            EXPECT_EQ(now[4], before[4] + amount_after(s.out, "\nКрестьяне - ")) << seed;
        } else {
            ++lost;
            for (int k = 0; k < 6; ++k) {
                EXPECT_LE(now[k], before[k]) << seed;
                EXPECT_GE(now[k], 0) << seed;
            }
            EXPECT_EQ(now[5], before[5] - amount_after(s.out, "\nСолдаты - ")) << seed;
        }
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0);
}

// A constructed defeat: every share is drawn on its own holding, guards last.
TEST(BeginWar, DefeatTakesEveryGoodItsShare) {
    const Holdings before{2000, 9, 100, 400, 50, 40};
    const uint32_t seed = seed_where([] {
        const int32_t e = random(180);
        random(e);
        return random(e + 80) > 80;
    });
    const auto d0 = draws_of(seed, {180});
    const auto d = draws_of(seed, {180, d0[0], d0[0] + 80, 90, 90, 90, 90, 90, 90});
    Holdings loss;
    for (int k = 0; k < 6; ++k) loss[k] = pct(before[k], d[3 + k] + 10);
    uint32_t after = 0;
    const Played s = run_script("nn ", seed, [&] {
        set_holdings(before);
        begin_war();
        after = random_state();
    });
    const std::size_t at = s.out.find("\n\nВы проиграли");
    ASSERT_NE(at, std::string::npos) << s.out;
    EXPECT_EQ(s.out.substr(at), fmt(LOSSES, loss[0], loss[1], loss[2], loss[3], loss[4], loss[5]));
    const Holdings now = holdings();
    for (int k = 0; k < 6; ++k) EXPECT_EQ(now[k], before[k] - loss[k]) << k;
    EXPECT_EQ(after, state_after(seed, 9));
}

// Holdings at the limit: the bounds are formed in 64 bits and held, the draws
// run over them, and the spoils hold every holding at 2147483647.
TEST(BeginWar, HoldingsAtTheLimitNeitherWrapNorOverflow) {
    for (uint32_t seed : {1u, 4u, 777u}) {
        const Played s = run_script("yn ", seed, [] {
            set_holdings({2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647});
            begin_war();
        });
        // Twice the guard outweighs any enemy: always a victory.
        ASSERT_NE(s.out.find("Вы победили!"), std::string::npos) << s.out;
        EXPECT_LE(amount_after(s.out, ESTIMATE), 2147483647);
        EXPECT_NE(s.out.find("\nВаши войска составляют 2147483647 солдат."), std::string::npos);
        for (int32_t v : holdings()) EXPECT_EQ(v, 2147483647);
    }
}
