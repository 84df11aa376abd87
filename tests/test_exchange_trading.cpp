// A visit to the exchange: buying and selling at the visit's prices, the
// refusals, the bad input, and what a visit leaves behind.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "tests/support/harness.h"

namespace {

struct Prices {
    int32_t gold, land, grain, krest, guard;
};

// The prices a visit begun on this generator state will draw.
Prices prices_for(uint32_t seed) {
    set_random_state(seed);
    make_price();
    return {cur_pr_gold, cur_pr_land, cur_pr_zerno, cur_pr_krest, cur_pr_guard};
}

// The generator stepped by hand, as many draws on as asked.
uint32_t stepped(uint32_t state, int draws) {
    for (int k = 0; k < draws; ++k) state = state * 22695477u + 1u;
    return state;
}

// Every variable of the kingdom but the current prices.
std::vector<int32_t> kingdom_but_prices() {
    return {cur_money, cur_gold,   cur_land,   cur_zerno, cur_krest,     cur_guard,  for_kar,
            for_xram,  build_xram, for_eat,    for_posev, abs_sod_guard, run_krest,  add_krest,
            run_guard, eat_rat,    grab_money, grab_gold, add_zerno,     fl_urog,    grab_money2,
            fl_r,      fl_end,     fl_kar,     fl_marry,  fl_vis,        fl_mar_war, ochki};
}

// The price column of every board drawn, board by board.
std::vector<std::vector<std::string>> board_prices(const std::string& out) {
    std::vector<std::vector<std::string>> boards;
    const std::string sep = "│";
    const std::string head = "Наличность в казне:";
    for (std::size_t b = out.find(head); b != std::string::npos; b = out.find(head, b + 1)) {
        std::vector<std::string> col;
        std::size_t row = out.find("╣\n", b);
        for (int k = 0; k < 5; ++k) {
            row = out.find('\n', row) + 1;
            const std::size_t a = out.find(sep, out.find(sep, row) + sep.size()) + sep.size();
            col.push_back(out.substr(a, out.find(sep, a) - a));
        }
        boards.push_back(col);
    }
    return boards;
}

// The text of the k-th board drawn (from 0), up to its bottom corner.
std::string board(const std::string& out, int k) {
    std::size_t b = out.find("Наличность в казне:");
    for (; k > 0; --k) b = out.find("Наличность в казне:", b + 1);
    if (b == std::string::npos) return "";
    return out.substr(b, out.find("╝", b) - b);
}

std::string treasury_line(int64_t money) {
    return "Наличность в казне: " + std::to_string(money) + " руб.";
}

// A visit's input: the keys and typed lines, one step each.
std::string steps(std::initializer_list<std::string> parts) {
    std::string in;
    for (const std::string& p : parts) in += p;
    return in;
}

const std::string REFUSAL = "\nУ вас не хватает денег чтобы оплатить покупку!";
const std::string NOT_HELD = "\nУ Вас столько нету. Повторите ввод: ";

}  // namespace

TEST(Torgovla, OnePassStandsAsOnTheScreen) {
    const uint32_t seed = 1000;
    const Prices p = prices_for(seed);
    const Played s = run_script(steps({"31", "10\n", "6"}), seed, [] {
        beg_init();
        torgovla();
    });
    const std::string pass =
        "╝\n"
        "\n"
        "Выберите товар, с которым проводить операции:\n"
        "1. Золото.\n"
        "2. Земля.\n"
        "3. Зерно.\n"
        "4. Крестьяне.\n"
        "5. Гвардия.\n"
        "6. Выход с биржи.\n"
        "\n"
        "Выберите тип операций с зерном: \n"
        "1. Покупать.\n"
        "2. Продавать.\n"
        "\n"
        "Сколько тонн зерна желаете купить: 10\n" +
        treasury_line(10000 - 10 * p.grain) + "\n";
    EXPECT_NE(s.out.find(pass), std::string::npos) << s.out;
    // Leaving: the last board and menu stay, and nothing is written after them.
    const std::string tail =
        "╝\n\nВыберите товар, с которым проводить операции:\n1. Золото.\n"
        "2. Земля.\n3. Зерно.\n4. Крестьяне.\n5. Гвардия.\n6. Выход с биржи.";
    ASSERT_GE(s.out.size(), tail.size());
    EXPECT_EQ(s.out.substr(s.out.size() - tail.size()), tail);
    EXPECT_EQ(count_of(s.out, "Наличность в казне:"), 2);
    EXPECT_EQ(cur_zerno, 1010);
    EXPECT_FALSE(s.ended_by_input);
}

TEST(Torgovla, BuyingThenSellingTheSameAmountRestoresEverything) {
    struct Case {
        char key;
        const char* suffix;
        const char* buy;
        const char* sell;
        int32_t* holding;
        int32_t Prices::*price;
    };
    const Case cases[] = {
        {'1', " с золотом: ", "\n\nСколько килограммов золота желаете купить: ",
         "\n\nСколько килограммов золота желаете продать: ", &cur_gold, &Prices::gold},
        {'2', " с землей: ", "\n\nСколько гектаров земли желаете купить: ",
         "\n\nСколько гектаров земли желаете продать: ", &cur_land, &Prices::land},
        {'3', " с зерном: ", "\n\nСколько тонн зерна желаете купить: ",
         "\n\nСколько тонн зерна желаете продать: ", &cur_zerno, &Prices::grain},
        {'4', " с крестьянами: ", "\n\nСколько душ крестьян желаете купить: ",
         "\n\nСколько душ крестьян желаете продать: ", &cur_krest, &Prices::krest},
        {'5', " с гвардией: ", "\n\nСколько гвардейцев желаете нанять: ",
         "\n\nСколько гвардейцев желаете продать: ", &cur_guard, &Prices::guard},
    };
    const uint32_t seed = 4242;
    const Prices p = prices_for(seed);
    for (const Case& c : cases) {
        const std::string in = std::string{c.key} + "1" + "7\n" + c.key + "2" + "7\n" + "6";
        std::vector<int32_t> before, after;
        int32_t held = 0;
        const Played s = run_script(in, seed, [&] {
            beg_init();
            cur_gold = 3;
            held = *c.holding;
            before = kingdom_but_prices();
            torgovla();
            after = kingdom_but_prices();
        });
        EXPECT_EQ(after, before) << c.key;
        // Between the two operations the board shows the purchase made.
        EXPECT_NE(board(s.out, 1).find(treasury_line(10000 - 7 * (p.*c.price))), std::string::npos)
            << c.key;
        EXPECT_NE(board(s.out, 1).find("│ " + std::to_string(held + 7) + " "), std::string::npos)
            << c.key;
        EXPECT_EQ(board(s.out, 2), board(s.out, 0)) << c.key;
        const std::string question =
            std::string("\n\nВыберите тип операций") + c.suffix + "\n1. Покупать.\n2. Продавать.";
        EXPECT_EQ(count_of(s.out, question + c.buy + "7\n"), 1) << c.key;
        EXPECT_EQ(count_of(s.out, question + c.sell + "7\n"), 1) << c.key;
    }
}

TEST(Torgovla, PurchaseOfTheWholeTreasuryLeavesZero) {
    const uint32_t seed = 555;
    const Prices p = prices_for(seed);
    run_script(steps({"11", "13\n", "6"}), seed, [&] {
        cur_money = 13 * p.gold;
        torgovla();
    });
    EXPECT_EQ(cur_money, 0);
    EXPECT_EQ(cur_gold, 13);
}

TEST(Torgovla, RefusedPurchaseChangesNothingAndWaitsForOneWholeKey) {
    const uint32_t seed = 31337;
    const Prices p = prices_for(seed);
    // A cost whose low 32 bits would be a small, affordable sum.
    const int64_t wraps = (int64_t{1} << 32) / p.gold + 1;
    ASSERT_LT(wraps * p.gold - (int64_t{1} << 32), 10000);
    struct Case {
        std::string amount;
        std::string pause;  // the key that ends the refusal's wait
    };
    const Case cases[] = {
        {"14", "x"},
        {std::to_string(wraps), std::string(1, '\0') + "3"},  // an extended key, taken whole
        {"2147483647", std::string(1, '\0') + "1"},
        {"99999999999999999999", "6"},  // a number past the 32-bit range
    };
    for (const Case& c : cases) {
        std::vector<int32_t> before, after;
        const Played s = run_script("11" + c.amount + "\n" + c.pause + "6", seed, [&] {
            beg_init();
            cur_money = 14 * p.gold - 1;
            before = kingdom_but_prices();
            torgovla();
            after = kingdom_but_prices();
        });
        EXPECT_EQ(after, before) << c.amount;
        EXPECT_EQ(count_of(s.out, "желаете купить: " + c.amount + "\n" + REFUSAL +
                                      "\nНаличность в казне:"),
                  1)
            << s.out;
        EXPECT_EQ(board(s.out, 1), board(s.out, 0)) << c.amount;
        EXPECT_EQ(count_of(s.out, "Наличность в казне:"), 2) << c.amount;
        EXPECT_FALSE(s.ended_by_input) << c.amount;
    }
}

TEST(Torgovla, TreasuryAndHoldingsAreHeldAtTheirTop) {
    const uint32_t seed = 8080;
    const Prices p = prices_for(seed);
    // Gold sold into a nearly full treasury; then a guard hired into a full guard.
    run_script(steps({"12", "10\n", "51", "1\n", "6"}), seed, [] {
        cur_money = 2147483000;
        cur_gold = 10;
        cur_guard = 2147483647;
        torgovla();
    });
    EXPECT_EQ(cur_gold, 0);
    EXPECT_EQ(cur_guard, 2147483647);
    EXPECT_EQ(cur_money, 2147483647 - p.guard);
}

TEST(Torgovla, SaleIsHeldToTheHolding) {
    const uint32_t seed = 2024;
    const Prices p = prices_for(seed);
    // Gold: none held, so only 0 is taken. Land: more than held, then all of it.
    const Played s =
        run_script(steps({"12", "5\n", "1\n", "0\n", "22", "150 100\n", "6"}), seed, [] {
            beg_init();
            torgovla();
        });
    EXPECT_EQ(cur_gold, 0);
    EXPECT_EQ(cur_land, 0);
    EXPECT_EQ(cur_money, 10000 + 100 * p.land);
    EXPECT_NE(s.out.find("желаете продать: 5\n" + NOT_HELD + "1\n" + NOT_HELD + "0\nНаличность"),
              std::string::npos)
        << s.out;
    // The line's second word answers the repeat prompt: no new line is read.
    EXPECT_NE(s.out.find("желаете продать: 150 100\n" + NOT_HELD + "\nНаличность"),
              std::string::npos);
    EXPECT_EQ(count_of(s.out, NOT_HELD), 3);
}

TEST(Torgovla, LeavingAtOnceChangesOnlyThePrices) {
    const uint32_t seed = 99999;
    const Prices p = prices_for(seed);
    std::vector<int32_t> before, after;
    const Played s = run_script(steps({"6"}), seed, [&] {
        beg_init();
        before = kingdom_but_prices();
        torgovla();
        after = kingdom_but_prices();
        EXPECT_EQ(random_state(), stepped(seed, 5));
    });
    EXPECT_EQ(after, before);
    EXPECT_EQ(cur_pr_gold, p.gold);
    EXPECT_EQ(cur_pr_land, p.land);
    EXPECT_EQ(cur_pr_zerno, p.grain);
    EXPECT_EQ(cur_pr_krest, p.krest);
    EXPECT_EQ(cur_pr_guard, p.guard);
    EXPECT_EQ(count_of(s.out, "Наличность в казне:"), 1);
}

TEST(Torgovla, PricesHoldAndFiveDrawsAreMadeForAWholeVisit) {
    const uint32_t seed = 12345;
    // Grain bought, gold refused, peasants sold, land bought, guards hired.
    const std::string in =
        steps({"31", "200\n", "11", "100\n", "x", "42", "30\n", "21", "3\n", "51", "4\n", "6"});
    const Played s = run_script(in, seed, [&] {
        beg_init();
        torgovla();
        EXPECT_EQ(random_state(), stepped(seed, 5));
    });
    const auto boards = board_prices(s.out);
    ASSERT_EQ(boards.size(), 6u);
    for (const auto& b : boards) EXPECT_EQ(b, boards[0]);
    const Prices p = prices_for(seed);
    const std::string gold_price = std::to_string(p.gold);
    EXPECT_EQ(boards[0][0], " " + gold_price + "          ");
    EXPECT_EQ(count_of(s.out, REFUSAL), 1);
}

TEST(Torgovla, KeysOutsideTheMenusAndWordsThatAreNoNumbersAreIgnored) {
    const uint32_t seed = 1000;
    const Prices p = prices_for(seed);
    // Goods menu: 0, 7, a letter, a Cyrillic letter and an extended key (Up)
    // pass unseen; operation menu: 3, 0 and a letter. The amount comes after
    // words that are no numbers, a negative one and a lone sign.
    const std::string in = steps(
        {"07aж", std::string(1, '\0') + "H", "3", "30x", "1", "abc -5 -0 +\n", "12abc\n", "6"});
    const Played s = run_script(in, seed, [] {
        beg_init();
        torgovla();
    });
    EXPECT_EQ(cur_zerno, 1012);
    EXPECT_EQ(cur_money, 10000 - 12 * p.grain);
    EXPECT_NE(s.out.find("6. Выход с биржи.\n"
                         "\n"
                         "Выберите тип операций с зерном: \n"
                         "1. Покупать.\n"
                         "2. Продавать.\n"
                         "\n"
                         "Сколько тонн зерна желаете купить: abc -5 -0 +\n"
                         "12abc\n"
                         "Наличность в казне:"),
              std::string::npos)
        << s.out;
    EXPECT_FALSE(s.ended_by_input);
}
