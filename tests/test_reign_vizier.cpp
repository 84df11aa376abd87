// The vizier's report: which lines each report field earns, the harvest lines
// of every class, and the difference between positive-only lines and the lines
// told whenever the thing happened, even with 0.
#include <gtest/gtest.h>

#include "reign/reign.h"
#include "tests/support/harness.h"

// These lines begin every report checked here. The 1010 roubles are the pay that report() sets, so
// the two must be changed together.
static const char* const OPENING =
    "\n\nВаше Величество, прибыл Главный Визирь с докладом."
    "\nВизирь сообщает:"
    "\nЖалованье гвардии за прошлый год составило 1010 рублей.";

// The report of a settlement with the given fields, every other one at its
// "nothing happened" value.
struct Fields {
    // Births have no -1 here: 0 is their quiet value. The default harvest, class 2 with 700
    // tonnes, still earns its two lines, so a report on untouched fields is more than the opening.
    int32_t urog = 2, zerno = 700, rat = -1, born = 0, run = -1, desert = -1, gold = -1, money = -1;
};
// Copies the fields into the game's variables and returns what visir_message() prints. No
// settlement is run, so a test can combine values freely.
static std::string report(const Fields& f) {
    return run_script("", 1,
                      [&] {
                          abs_sod_guard = 1010;
                          fl_urog = f.urog;
                          add_zerno = f.zerno;
                          eat_rat = f.rat;
                          add_krest = f.born;
                          run_krest = f.run;
                          run_guard = f.desert;
                          grab_gold = f.gold;
                          grab_money = f.money;
                          visir_message();
                      })
        .out;
}

TEST(VisirMessage, EachHarvestClassHasItsLinesAndAQuietYearNothingMore) {
    struct Case {
        int32_t urog;
        const char* lines;
    };
    // Classes 0 to 4 each have their own wording. For 5 and -1, just outside that range, nothing
    // is printed, not even the amount gathered.
    const Case cases[] = {
        {0,
         "\nСтрашная засуха поразила посевы. Очень неурожайный год."
         "\nСобрано всего 0 тонн зерна."},
        {1, "\nУрожайность была низкая. Собрано 0 тонн зерна."},
        {2,
         "\nСредний по урожайности год."
         "\nНаши крестьяне собрали 0 тонн зерна."},
        {3, "\nУрожайный год. Собрано 0 тонн зерна."},
        {4,
         "\nПролившиеся вовремя дожди обеспечили невиданно высокий урожай."
         "\nАмбары ломятся от зерна - собрано 0 тонн!"},
        {5, ""},
        {-1, ""},
    };
    for (const Case& c : cases) {
        Fields f;
        f.urog = c.urog;
        f.zerno = 0;  // nothing sown: the lines of the class still come
        EXPECT_EQ(report(f), std::string(OPENING) + c.lines) << c.urog;
    }
}

// Two rules meet here. Rats, births, gold and the vizier's theft need a value above 0 to be told.
// Runaways and deserters are silent at -1 but told at 0, because 0 means that the shortage of land
// or money did occur and nobody left.
TEST(VisirMessage, RatsBirthsAndTheftsOfZeroAreNotToldButRunawaysAndDesertersOfZeroAre) {
    Fields f;
    f.rat = 0;
    f.born = 0;
    f.run = 0;
    f.desert = 0;
    f.gold = 0;
    f.money = 0;
    EXPECT_EQ(report(f), std::string(OPENING) +
                             "\nСредний по урожайности год."
                             "\nНаши крестьяне собрали 700 тонн зерна."
                             "\nВашим крестьянам не хватает земли. Сбежало 0 человек."
                             "\nНе хватило денег на выплату денежного довольствия Вашей гвардии."
                             "\nДезертировало 0 солдат.");
}

TEST(VisirMessage, EveryEventOfTheYearIsToldInOrder) {
    // Each field gets a different number, so a value printed in the wrong line would show. Births
    // are told before runaways, although the settlement draws the runaways first.
    Fields f;
    f.urog = 4;
    f.zerno = 1100;
    f.rat = 37;
    f.born = 12;
    f.run = 5;
    f.desert = 9;
    f.gold = 3;
    f.money = 250;
    EXPECT_EQ(report(f), std::string(OPENING) +
                             "\nПролившиеся вовремя дожди обеспечили невиданно высокий урожай."
                             "\nАмбары ломятся от зерна - собрано 1100 тонн!"
                             "\nПреступная халатность! Крысы сожрали 37 тонн зерна!"
                             "\nЧисло Ваших подданных увеличилось. Родилось 12 детей."
                             "\nВашим крестьянам не хватает земли. Сбежало 5 человек."
                             "\nНе хватило денег на выплату денежного довольствия Вашей гвардии."
                             "\nДезертировало 9 солдат."
                             "\nСкандал! Из сокровищницы похищено 3 кг золота!"
                             "\nКража! Визирь похитил 250 руб. и скрылся!..");
}
