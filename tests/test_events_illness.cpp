// The king's illness: the doctor's fee, a cure that may fail, an untreated
// illness that may turn grave, and the shaman who decides between life and death.
#include <gtest/gtest.h>

#include "console/prn.h"
#include "events/events.h"
#include "tests/support/draws.h"
#include "tests/support/harness.h"

namespace {

// The fee is in roubles, already worked out from its share of the treasury. The text ends at the
// question, so the echoed answer follows directly.
std::string ill(int32_t fee) {
    return fmt(
        "\n\nВы заболели! За лечение лекарь просит %li рублей."
        "\nВы можете выздороветь сами, но можете и не выздороветь..."
        "\nБудете лечиться (y/n)? ",
        fee);
}

// Only the second part goes through fmt. The first holds a literal per cent sign, which a format
// string would take for the start of a conversion.
std::string shaman_asks(int32_t price) {
    return "\nМестный шаман берется вылечить Вас (с вероятностью 20%...)" +
           fmt("\nНо за это он требует половину Вашего золота и %li руб."
               "\nВы согласны (y/n)? ",
               price);
}

const std::string CURED = "\nЛечение помогло, Вы благополучно выздоровели...";
const std::string FAILED = "\nЛечение не дало результатов. Вы присмерти...";
const std::string SELF = "\nВы благополучно исцелились сами...";
const std::string GRAVE = "\nЯ же Вас предупреждал! Болезнь обострилась, Вы присмерти!";
// Of the four endings after the shaman's offer, SPELL and MIRACLE go with a result of 0,
// SPELL_FAILED and DEATH with 1.
const std::string SPELL = "\n\nКолдовство шамана помогло! Вы выздоровели!";
const std::string SPELL_FAILED = "\n\nШаман ничем не смог помочь Вам... Король УМЕР!!!";
const std::string MIRACLE = "\n\nСлучилось ЧУДО! Вы победили болезнь и встали со смертного одра!";
const std::string DEATH = "\n\nБолезнь победила Вас... Король УМЕР!!!";

}  // namespace

// Every path from the doctor's offer to the outcome, with 1000 roubles and 7 kg
// of gold: the fee and the shaman's price are paid before the outcome is drawn.
TEST(KorolBolen, EveryPathOfTheIllness) {
    // A result of 1 means that the king has died, 0 that he lives. The draws are listed in the
    // order they are made.
    struct Path {
        const char* name;
        int32_t year;
        std::string keys;
        int32_t fee_draw, cure_draw, price_draw, spell_draw;  // -1: not drawn
        int32_t result, money_after, gold_after;
        std::string out;
    };
    // In the second path, a fee draw of 9 is 10 per cent of 1000, leaving 900; the shaman's 19 is
    // 20 per cent of those 900, so 180, leaving 720. He also takes 3 of the 7 kg, half rounded
    // down. Refusing the doctor costs nothing, so the shaman's price is then a share of the full
    // 1000. In year 1 a draw of 1 turns grave and 2 heals, while in year 50 even 99 turns grave.
    const Path cases[] = {
        {"treated, cured at 5", 10, "y", 9, 5, -1, -1, 0, 900, 7, ill(100) + "ДА" + CURED},
        {"treated, failed, shaman cures at 19", 10, "yy", 9, 4, 19, 19, 0, 720, 4,
         ill(100) + "ДА" + FAILED + shaman_asks(180) + "ДА" + SPELL},
        {"treated, failed, shaman fails at 20", 10, "yy", 29, 0, 39, 20, 1, 420, 4,
         ill(300) + "ДА" + FAILED + shaman_asks(280) + "ДА" + SPELL_FAILED},
        {"treated, failed, miracle at 4", 10, "yn", 0, 3, 0, 4, 0, 990, 7,
         ill(10) + "ДА" + FAILED + shaman_asks(9) + "НЕТ" + MIRACLE},
        {"treated, failed, death at 5", 10, "yn", 0, 3, 0, 5, 1, 990, 7,
         ill(10) + "ДА" + FAILED + shaman_asks(9) + "НЕТ" + DEATH},
        {"untreated, year 1, grave at 1", 1, "nn", 0, 1, 0, 50, 1, 1000, 7,
         ill(10) + "НЕТ" + GRAVE + shaman_asks(10) + "НЕТ" + DEATH},
        {"untreated, year 1, heals at 2", 1, "n", 0, 2, -1, -1, 0, 1000, 7, ill(10) + "НЕТ" + SELF},
        {"untreated, year 50, grave at 99", 50, "ny", 0, 99, 0, 0, 0, 990, 4,
         ill(10) + "НЕТ" + GRAVE + shaman_asks(10) + "ДА" + SPELL},
    };
    for (const Path& c : cases) {
        // A path that ends with a recovery before the shaman is settled by two draws; the others
        // need the price and the outcome as well, in that order.
        const uint32_t seed = seed_where([&] {
            if (random(30) != c.fee_draw || random(100) != c.cure_draw) return false;
            if (c.price_draw < 0) return true;
            return random(40) == c.price_draw && random(100) == c.spell_draw;
        });
        // Starts at a value no path expects, so it cannot pass for a real result.
        int32_t result = -1;
        uint32_t after = 0;
        const Played s = run_script(c.keys, seed, [&] {
            cur_money = 1000;
            cur_gold = 7;
            result = korol_bolen(c.year);
            after = random_state();
        });
        EXPECT_EQ(s.status, 0) << c.name;
        EXPECT_FALSE(s.ended_by_input) << c.name << ": no pause of its own";
        EXPECT_EQ(s.out, c.out) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(cur_money, c.money_after) << c.name;
        EXPECT_EQ(cur_gold, c.gold_after) << c.name;
        // Two draws without the shaman, four with him, whether he is accepted or refused.
        EXPECT_EQ(after, state_after(seed, c.price_draw < 0 ? 2 : 4)) << c.name;
    }
}

// The second n turns the shaman away; what follows is left open, as only the grave turn is
// checked.
TEST(KorolBolen, UntreatedInTheFiftiethYearAlwaysTurnsGrave) {
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
        const Played s = run_script("nn", seed, [] {
            cur_money = 500;
            korol_bolen(50);
        });
        ASSERT_NE(s.out.find(GRAVE), std::string::npos) << seed;
    }
}

// An empty treasury: the doctor asks 0 and the shaman half the gold and 0
// roubles. Of an odd amount of gold the king keeps the larger half.
TEST(Shaman, TakesHalfTheGoldTruncatedAndAShareOfTheTreasury) {
    struct Gold {
        int32_t before, after;
    };
    // Half of 1 is truncated to 0, so the king keeps his 1 kg; of 3 he gives 1 and keeps 2.
    for (const Gold& g : {Gold{1, 1}, Gold{3, 2}, Gold{10, 5}, Gold{0, 0}}) {
        // The first condition holds for every draw and is there to use up the fee draw. The second
        // makes the treatment fail, which leads to the shaman.
        const uint32_t seed = seed_where([] { return random(30) >= 0 && random(100) < 5; });
        const Played s = run_script("yy", seed, [&] {
            cur_money = 0;
            cur_gold = g.before;
            korol_bolen(20);
        });
        // Only the start of the output is compared, because the seed does not settle whether the
        // spell works.
        EXPECT_EQ(s.out.substr(0, ill(0).size()), ill(0));
        EXPECT_NE(s.out.find(shaman_asks(0)), std::string::npos) << s.out;
        EXPECT_EQ(cur_gold, g.after) << g.before;
        EXPECT_EQ(cur_money, 0);
    }
}

TEST(Shaman, CalledAloneAsksOneToFortyPerCent) {
    // The draw plus 1 is the per cent of 2000 roubles: 0 asks 20 and 39 asks 800.
    for (const auto& [draw, price] : {std::pair{0, 20}, std::pair{39, 800}}) {
        // The draw is copied into a named capture because a lambda could not capture a structured
        // binding directly before C++20.
        const uint32_t seed = seed_where([want = draw] { return random(40) == want; });
        int32_t result = -1;
        const Played s = run_script("n", seed, [&] {
            cur_money = 2000;
            result = shaman();
        });
        EXPECT_EQ(s.out.substr(0, shaman_asks(price).size()), shaman_asks(price));
        EXPECT_EQ(cur_money, 2000) << "a refused shaman is not paid";
        // The outcome draw is not fixed by the seed, so the expected result is read from the text:
        // 0 with the miracle, otherwise 1.
        EXPECT_EQ(result, s.out.find(MIRACLE) != std::string::npos ? 0 : 1);
    }
}
