// The caravan: the offer and departure, bandits on the road, the return with
// six times the cargo, and a caravan's whole course through the year loop.
#include <gtest/gtest.h>

#include "events/events.h"
#include "tests/support/draws.h"
#include "tests/support/harness.h"
#include "tests/support/player.h"

namespace {

const std::string OFFER = "\n\nЗаморский купец предлагает снарядить караван. Вы согласны (y/n): ";
const std::string LEFT = "Караван отправился за три-девять земель...";

struct Departure {
    const char* name;
    std::string input;
    int32_t result, money_after, for_kar_after;
    std::string out;
};

}  // namespace

TEST(SnaradKar, OfferDeclinedOrCaravanSentWithAnyPartOfTheTreasury) {
    const Departure cases[] = {
        {"declined", "n", 0, 1000, 77, OFFER + "НЕТ"},
        {"part", "y300\n", 1, 700, 300,
         OFFER +
             "ДА"
             "\nВ казне - 1000 руб, сколько на караван: 300\n" +
             LEFT},
        {"nothing", "y0\n", 1, 1000, 0,
         OFFER +
             "ДА"
             "\nВ казне - 1000 руб, сколько на караван: 0\n" +
             LEFT},
        {"whole treasury", "y1000\n", 1, 0, 1000,
         OFFER +
             "ДА"
             "\nВ казне - 1000 руб, сколько на караван: 1000\n" +
             LEFT},
        {"more than there is", "y1001\n400\n", 1, 600, 400,
         OFFER +
             "ДА"
             "\nВ казне - 1000 руб, сколько на караван: 1001\n"
             "\nУ Вас столько нету. Повторите ввод: 400\n" +
             LEFT},
    };
    for (const Departure& c : cases) {
        int32_t result = -1;
        uint32_t after = 0;
        const Played s = run_script(c.input, 5, [&] {
            cur_money = 1000;
            for_kar = 77;
            result = snarad_kar();
            after = random_state();
        });
        EXPECT_EQ(s.status, 0) << c.name;
        EXPECT_EQ(s.out, c.out) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(cur_money, c.money_after) << c.name;
        EXPECT_EQ(for_kar, c.for_kar_after) << c.name;
        EXPECT_EQ(after, 5u) << c.name << ": the offer draws nothing";
    }
}

TEST(GrabegKar, WhollyPlunderedBelowFiveStopsTheCaravan) {
    const uint32_t seed = seed_where([] { return random(100) < 5; });
    uint32_t after = 0;
    const Played s = run_script("", seed, [&] {
        fl_kar = 3;
        for_kar = 5000;
        grabeg_kar();
        after = random_state();
    });
    EXPECT_EQ(s.out, "\n\nПроизошло ЧП! Ваш караван полностью разграблен бандитами!!!");
    EXPECT_EQ(fl_kar, 0);
    EXPECT_EQ(for_kar, 0);
    EXPECT_EQ(after, state_after(seed, 1)) << "a total loss draws no share";
}

TEST(GrabegKar, PartlyRobbedLosesItsShareAndTravelsOn) {
    struct Robbery {
        int32_t first;  // the draw of 100 (5 and up: a partial loss)
        int32_t pct;    // the draw of 40
        int32_t cargo, grab;
    };
    const Robbery cases[] = {
        {5, 10, 1000, 100},               // 5 is already a partial loss
        {60, 39, 1000, 390},              // the largest share
        {99, 0, 1000, 0},                 // a share of 0 is still announced
        {30, 33, 3, 0},                   // 0.99 truncated to 0
        {50, 39, 2000000000, 780000000},  // exact beyond the 32-bit product
    };
    for (const Robbery& c : cases) {
        const uint32_t seed =
            seed_where([&] { return random(100) == c.first && random(40) == c.pct; });
        const Played s = run_script("", seed, [&] {
            fl_kar = 4;
            for_kar = c.cargo;
            grabeg_kar();
        });
        EXPECT_EQ(s.out, "\n\nВнимание, ЧП! Ваш караван ограблен бандитами на сумму " +
                             num(c.grab) + " руб.!!!")
            << c.cargo << " at " << c.pct;
        EXPECT_EQ(for_kar, c.cargo - c.grab);
        EXPECT_EQ(fl_kar, 4);
    }
}

TEST(PribilKar, PaysSixTimesTheCargoHeldAtTheLimit) {
    struct Return {
        int32_t cargo, money, prib, money_after;
    };
    const Return cases[] = {
        {700, 100, 4200, 4300},
        {0, 50, 0, 50},
        {400000000, 0, 2147483647, 2147483647},  // six times the cargo passes the limit
        {1000, 2147480000, 6000, 2147483647},    // the treasury passes it
    };
    for (const Return& c : cases) {
        const Played s = run_script("", 1, [&] {
            for_kar = c.cargo;
            cur_money = c.money;
            pribil_kar();
        });
        EXPECT_EQ(s.out,
                  "\n\nВернулся Ваш караван! Получено прибыли на сумму " + num(c.prib) + " руб.!");
        EXPECT_EQ(cur_money, c.money_after) << c.cargo;
    }
}

namespace {

const std::string YEAR = "Состояние Ваших дел на ";
const std::string BACK = "\n\nВернулся Ваш караван! Получено прибыли на сумму ";

// A reign from the main menu in which every caravan offered is sent 1000
// roubles (or the whole treasury, if less) and every other offer is declined.
// The king abdicates once a caravan is back, or after year 12.
std::string reign_with_caravans(uint32_t seed) {
    const auto caravans = [](const std::string& s) -> std::string {
        // One game from the main menu; its end screen's key ends the input.
        if (s.find("Общая сумма Ваших очков") != std::string::npos) return "";
        if (ends_with(s, "3. Выход.")) return "1";
        if (ends_with(s, "снарядить караван. Вы согласны (y/n): ")) return "y";
        if (ends_with(s, "сколько на караван: ")) return num(std::min(cur_money, 1000)) + "\n";
        if (ends_with(s, "Будете править в следующем году (y/n)? "))
            return s.find(BACK) != std::string::npos || count_of(s, YEAR) >= 12 ? "n" : "y";
        if (ends_with(s, "Укажите расход зерна на еду: "))
            return num(std::min<int64_t>(cur_zerno, (int64_t{cur_krest} + cur_guard) * 3)) + "\n";
        if (ends_with(s, "? ") || ends_with(s, "(y/n): ")) return "n";
        if (ends_with(s, ": ")) return "0\n";
        return " ";
    };
    return play_with(seed, caravans, [] { play(false); }).out;
}

// The amount after a marker, up to the first character that is not a digit.
int64_t amount_after(const std::string& text, std::size_t at) {
    int64_t v = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') v = v * 10 + (text[at++] - '0');
    return v;
}

}  // namespace

// Through the year loop: a caravan sent in year Y is robbed only in years Y+1
// to Y+3, comes back at the start of year Y+4, after the vizier's report and
// before the exchange, with six times what the bandits left of its cargo.
TEST(Caravan, ComesBackInTheFourthYearWithSixTimesWhatIsLeft) {
    int returned = 0, robbed = 0;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        const std::string out = reign_with_caravans(seed);
        std::vector<std::string> years;  // the text of each year, from its heading on
        for (std::size_t p = out.find(YEAR); p != std::string::npos;) {
            const std::size_t next = out.find(YEAR, p + 1);
            years.push_back(out.substr(p, next == std::string::npos ? next : next - p));
            p = next;
        }
        std::size_t y = 0;
        while (y < years.size() && years[y].find(LEFT) == std::string::npos) ++y;
        if (y + 4 >= years.size()) continue;  // no caravan, or the reign ended early
        const std::string& start = years[y];
        const std::size_t echo =
            start.find("сколько на караван: ") + std::string("сколько на караван: ").size();
        int64_t cargo = amount_after(start, echo);
        bool lost = false;
        for (std::size_t k = y + 1; k <= y + 3; ++k) {
            EXPECT_EQ(years[k].find(BACK), std::string::npos) << "seed " << seed;
            if (years[k].find("полностью разграблен") != std::string::npos) lost = true;
            const std::string rob = "ограблен бандитами на сумму ";
            const std::size_t r = years[k].find(rob);
            if (r != std::string::npos) {
                cargo -= amount_after(years[k], r + rob.size());
                ++robbed;
            }
        }
        EXPECT_EQ(start.find("ограблен"), std::string::npos) << "seed " << seed;
        if (lost) continue;
        const std::string& back = years[y + 4];
        const std::size_t b = back.find(BACK);
        ASSERT_NE(b, std::string::npos) << "seed " << seed << "\n" << back;
        EXPECT_EQ(amount_after(back, b + BACK.size()), 6 * cargo) << "seed " << seed;
        EXPECT_LT(back.find("Главный Визирь"), b) << "seed " << seed;
        const std::size_t trade = std::min(back.find("Желаете торговать"), back.find("блокада"));
        EXPECT_LT(b, trade) << "seed " << seed;
        ++returned;
    }
    EXPECT_GE(returned, 5);
    EXPECT_GE(robbed, 1);
}
