// The grain allotment: the automatic full norm, the shortage that forces the
// allotment by hand, and the hand dialogue limited by the granary alone.
#include <gtest/gtest.h>

#include "reign/reign.h"
#include "tests/support/harness.h"

static const char* const ASK = "\n\nЖелаете сами распределить расход зерна (y/n): ";
static const char* const SHORTAGE =
    "\n\nНе могу самостоятельно распределить зерно."
    "\nНе хватает зерна на посев и еду по полной норме."
    "\nПожалуйста, распределите зерно лично.";

struct Grain {
    std::string out;
    int32_t eat, posev, zerno;
};
// Sets the holdings, runs choice_zerno() on the scripted answers and copies out the text and the
// three grain figures. The default 100 peasants, 100 guards and 100 hectares make a full norm of
// 700 tonnes.
static Grain allot(const std::string& input, int32_t zerno_before, int32_t peasants = 100,
                   int32_t guards = 100, int32_t hectares = 100) {
    Grain g{};
    g.out = run_script(input, 1, [&] {
                // No allotment expected here is -7, so a figure that choice_zerno() failed to set
                // would show in the checks.
                for_eat = for_posev = -7;
                cur_zerno = zerno_before;
                cur_krest = peasants;
                cur_guard = guards;
                cur_land = hectares;
                choice_zerno();
                g.eat = for_eat;
                g.posev = for_posev;
                g.zerno = cur_zerno;
            }).out;
    return g;
}

TEST(ChoiceZerno, TheFullNormIsAllottedWhenTheGranaryHoldsExactlyIt) {
    // Food is 3 tonnes a head, (100 + 100) * 3 = 600, and seed is 100 for the 100 hectares, so 700
    // leaves exactly 0.
    const Grain g = allot("n", 700);
    EXPECT_EQ(g.out, std::string(ASK) +
                         "НЕТ"
                         "\n\nВыделено зерна: на еду - 600 тонн, на посев - 100 тонн."
                         "\nОставшийся запас в амбарах: 0 тонн.");
    EXPECT_EQ(g.eat, 600);
    EXPECT_EQ(g.posev, 100);
    EXPECT_EQ(g.zerno, 0);
}

TEST(ChoiceZerno, ATonneShortForcesTheAllotmentByHand) {
    // After the refused "n" the same input goes on to the amounts by hand: 699 - 300 - 50 = 349
    // tonnes remain.
    const Grain g = allot("n300\n50\n", 699);
    EXPECT_EQ(g.out, std::string(ASK) + "НЕТ" + SHORTAGE +
                         "\nНапоминаю, Ваше состояние сейчас составляет:"
                         "\nЗемля - 100 га, крестьяне - 100 душ, гвардия - 100 чел."
                         "\nЗапас зерна в амбарах - 699 тонн."
                         "\n\nУкажите расход зерна на еду: 300\n"
                         "\nУкажите расход зерна на посев: 50\n"
                         "\nОставшийся запас в амбарах: 349 тонн.");
    // The amounts typed replace the full-norm figures.
    EXPECT_EQ(g.eat, 300);
    EXPECT_EQ(g.posev, 50);
    EXPECT_EQ(g.zerno, 349);
}

TEST(ChoiceZerno, SeedIsOnlyForTheLandThePeasantsCanWork) {
    struct Case {
        int32_t krest, guard, land, eat, posev;
    };
    // Seed is a tonne per hectare, for the smaller of peasants and land. With 30 peasants, 100
    // guards and 100 hectares, food is 130 * 3 = 390 and seed is 30. The granary of 1000 covers
    // every case, so no shortage gets in the way.
    const Case cases[] = {
        {100, 100, 40, 600, 40},  // less land than peasants
        {30, 100, 100, 390, 30},  // fewer peasants than land
        {0, 10, 100, 30, 0},      // no peasants: food for the guards only
        {50, 0, 0, 150, 0},       // no land
    };
    for (const Case& c : cases) {
        const Grain g = allot("n", 1000, c.krest, c.guard, c.land);
        EXPECT_EQ(g.eat, c.eat) << c.krest << " " << c.land;
        EXPECT_EQ(g.posev, c.posev) << c.krest << " " << c.land;
        EXPECT_EQ(g.zerno, 1000 - c.eat - c.posev);
    }
}

TEST(ChoiceZerno, ByHandAnEmptyGranaryAcceptsOnlyZero) {
    // The 5 and the 1 are refused and asked for again, each followed by a 0 that is accepted. A
    // refused amount must not be taken from the granary.
    const Grain g = allot("y5\n0\n1\n0\n", 0);
    EXPECT_EQ(g.out, std::string(ASK) +
                         "ДА"
                         "\nНапоминаю, Ваше состояние сейчас составляет:"
                         "\nЗемля - 100 га, крестьяне - 100 душ, гвардия - 100 чел."
                         "\nЗапас зерна в амбарах - 0 тонн."
                         "\n\nУкажите расход зерна на еду: 5\n"
                         "\nУ Вас столько нету. Повторите ввод: 0\n"
                         "\nУкажите расход зерна на посев: 1\n"
                         "\nУ Вас столько нету. Повторите ввод: 0\n"
                         "\nОставшийся запас в амбарах: 0 тонн.");
    EXPECT_EQ(g.eat, 0);
    EXPECT_EQ(g.posev, 0);
    EXPECT_EQ(g.zerno, 0);
}

TEST(ChoiceZerno, ByHandTheSeedIsLimitedByWhatTheFoodLeft) {
    // Food beyond the norm is taken without a word; the seed may then only be 0.
    const Grain g = allot("y1000\n1\n0\n", 1000);
    // One refusal in all shows that the 1000 for food passed at once, though the norm is 600, and
    // that only the 1 for seed was turned down.
    EXPECT_EQ(count_of(g.out, "\nУ Вас столько нету. Повторите ввод: "), 1);
    EXPECT_EQ(g.eat, 1000);
    EXPECT_EQ(g.posev, 0);
    EXPECT_EQ(g.zerno, 0);
}

TEST(ChoiceZerno, AHugeNormIsAShortageNotAWrap) {
    // (2147483647 + 2147483647) * 3 tonnes would wrap in 32 bits.
    const Grain g = allot("n0\n0\n", 2147483647, 2147483647, 2147483647, 2147483647);
    // Wrapped to 32 bits, the food would come to -6, and with the seed added the total would be
    // 2147483641, which the granary seems to cover. Seeing the shortage text proves the sum was
    // kept whole.
    EXPECT_EQ(count_of(g.out, SHORTAGE), 1);
    EXPECT_EQ(g.eat, 0);
    // Zeros typed for both amounts must leave the granary untouched.
    EXPECT_EQ(g.zerno, 2147483647);
}
