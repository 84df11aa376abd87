// The year loop: the order of a year's steps, the chances of its events, the
// ways a reign ends and the end screen's verdict.
#include <gtest/gtest.h>

#include "reign/reign.h"
#include "tests/support/harness.h"
#include "tests/support/player.h"
#include "tests/support/screens.h"

// Positions of texts in the output, to check that steps come in order.
static std::size_t at(const std::string& s, const std::string& text, std::size_t from = 0) {
    // A missing text records a failure but does not stop the test. The npos returned then makes a
    // search that starts from it fail too, so one lost step also fails the steps chained after it.
    const std::size_t p = s.find(text, from);
    EXPECT_NE(p, std::string::npos) << "missing: " << text;
    return p;
}

// The texts are matched exactly, with their leading blank line and, in the questions, the trailing
// space where the answer is typed. The players below recognise a question by its being the very
// end of the output.
static const char* const EXCHANGE_Q = "\n\nЖелаете торговать на бирже (y/n)? ";
static const char* const BLOCKADE =
    "\n\nМеждународный кризис! Торговля невозможна!"
    "\nВашему государству объявлена экономическая блокада!";
static const char* const RULE_ON_Q = "\n\nБудете править в следующем году (y/n)? ";
static const char* const BALL_Q = "\n\nБудете устраивать Новогодний Бал (y/n)? ";
static const char* const WEAK_WAR =
    "\n\nСоседние короли, видя малочисленность Ваших войск, объявили Вам ВОЙНУ!";
static const char* const DECLARE_Q =
    "\n\nЕсть возможность объявить войну одному из соседей. Объявляете? ";

// The answers of a player who rules on until year `last` and then declines.
static Decide abdicate_after(int last) {
    // The player keeps no counter: it counts the questions in the output so far, the current one
    // included. With `last` at 3 the first two are answered "y" and the third "n".
    return [last](const std::string& s) -> std::string {
        if (ends_with(s, RULE_ON_Q)) return count_of(s, RULE_ON_Q) >= last ? "n" : "y";
        return default_answer(s);
    };
}

TEST(YearLoop, EachYearAsksExchangeOrBlocksItThenAsksToRuleOnAndTheBall) {
    const Played p = play_with(5, abdicate_after(3), new_game);
    EXPECT_EQ(count_of(p.out, RULE_ON_Q), 3);
    // Three years but two balls: the "n" in year three ends the reign before that year's ball is
    // offered.
    EXPECT_EQ(count_of(p.out, BALL_Q), 2);  // not after declining
    EXPECT_EQ(count_of(p.out, EXCHANGE_Q) + count_of(p.out, BLOCKADE), 3);
    // Within the first year: exchange step, ruling on, the ball, the year's pause.
    const std::size_t q = std::min(p.out.find(EXCHANGE_Q), p.out.find(BLOCKADE));
    // Only one of the two texts need be present. A text that is not found gives npos, the largest
    // value, so the minimum is the position of the one that is there. Each later search starts
    // from the step before it, which is what checks the order.
    const std::size_t r = at(p.out, RULE_ON_Q, q);
    const std::size_t b = at(p.out, BALL_Q, r);
    at(p.out, "НЕТ\n\nНажмите любую клавишу...", b);
    at(p.out, "Ваше правление завершилось...\n");
}

// Replays the draws of a year that meets no event but the ones asked about:
// blockade, caravan offer, temple, then the war check.
struct YearDraws {
    // The members stand in the order the year draws them.
    int32_t blockade, offer, temple, war;
};
static YearDraws draws_of(uint32_t seed) {
    // The replay matches a real year only while beg_init draws nothing, play_year draws in this
    // same order, and the player's answers cause no draws in between. A new draw before the war
    // check shifts the later ones and breaks the tests that compare with them.
    set_random_state(seed);
    YearDraws d{};
    d.blockade = random(100);
    d.offer = random(100);
    d.temple = random(100);
    d.war = random(100);
    return d;
}

TEST(YearLoop, BlockadeIsTheYearsFirstDrawAndComesAQuarterOfTheTime) {
    int blockades = 0;
    const int years = 400;
    for (uint32_t seed = 1; seed <= years; ++seed) {
        // The replay moves the game's own generator, so it is done before the game, which
        // play_with starts from the same seed.
        const YearDraws d = draws_of(seed);
        const Played p = play_with(seed, default_answer, [] {
            beg_init();
            play_year(1);
        });
        const bool blockade = p.out.find(BLOCKADE) != std::string::npos;
        EXPECT_EQ(blockade, d.blockade < 25) << seed;
        // The exchange question is missing exactly when the blockade is announced: a year has one
        // or the other, never both and never neither.
        EXPECT_EQ(p.out.find(EXCHANGE_Q) == std::string::npos, blockade) << seed;
        blockades += blockade;
    }
    // The seeds are fixed, so the count is the same on each run. The tolerance admits from about
    // 80 to 120 blockades in 400 years.
    EXPECT_NEAR(static_cast<double>(blockades) / years, 0.25, 0.05);
}

TEST(YearLoop, WarFromWeaknessComesOnlyWhenTheDrawExceedsTheGuards) {
    struct Case {
        int32_t guards;
    } cases[] = {{0}, {50}, {99}};
    for (const Case& c : cases) {
        int wars = 0;
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            const YearDraws d = draws_of(seed);
            const Played p = play_with(seed, default_answer, [&] {
                beg_init();
                // Set after beg_init, so that the starting values of a reign do not replace it.
                cur_guard = c.guards;
                play_year(1);
            });
            const bool war = p.out.find(WEAK_WAR) != std::string::npos;
            // The comparison is strict: with 50 guards a draw of 50 keeps the peace and a draw of
            // 51 brings war.
            EXPECT_EQ(war, d.war > c.guards) << "guards " << c.guards << " seed " << seed;
            EXPECT_EQ(p.out.find(DECLARE_Q), std::string::npos);
            wars += war;
        }
        // The draw runs from 0 to 99, so 99 guards are the fewest that can never be attacked for
        // weakness.
        if (c.guards == 99) {
            EXPECT_EQ(wars, 0);
        }
        // Without guards only a draw of 0 avoids the war, about 3 seeds in 300, so the bound of
        // 280 leaves ample room.
        if (c.guards == 0) {
            EXPECT_GT(wars, 280);
        }
    }
}

TEST(YearLoop, AHundredGuardsGetTheChanceToDeclareWarInsteadOfAnAttack) {
    int offers = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        const YearDraws d = draws_of(seed);
        const Played p = play_with(seed, default_answer, [] {
            // The guards are left as beg_init sets them. The same fourth draw that decides the
            // attack on a weaker king decides the offer here: 29 brings it, 30 does not.
            beg_init();
            play_year(1);
        });
        EXPECT_EQ(p.out.find(WEAK_WAR), std::string::npos);
        const bool offered = p.out.find(DECLARE_Q) != std::string::npos;
        EXPECT_EQ(offered, d.war < 30) << seed;
        offers += offered;
    }
    EXPECT_NEAR(offers / 300.0, 0.30, 0.07);
}

TEST(YearLoop, TheOffendedNeighboursWarComesTheYearAfterAndOnce) {
    const Played p = play_with(11, default_answer, [] {
        beg_init();
        // The flag stands for an offence given the year before. Year one must both fight the war
        // and clear the flag, or year two would fight it again.
        fl_mar_war = 1;
        play_year(1);
        EXPECT_EQ(fl_mar_war, 0);
        play_year(2);
    });
    const std::string war =
        "\n\nРазозленный отказом жениться на его дочке, соседний король начал ВОЙНУ!";
    EXPECT_EQ(count_of(p.out, war), 1);
    // The first question about ruling on closes year one, so a war told before it belongs to that
    // year.
    EXPECT_LT(p.out.find(war), p.out.find(RULE_ON_Q));  // in the first year, and only then
}

TEST(YearLoop, TheBallTakesAnAmountNoLargerThanTheTreasury) {
    // Makes a player who gives the ball and types `amount` when asked for the sum. The amount may
    // hold several lines: in "20000\n500\n" the first is refused as more than the treasury holds,
    // and the second is already waiting when the game asks again, a prompt this player does not
    // recognise.
    auto ball = [](const std::string& amount) {
        return [amount](const std::string& s) -> std::string {
            if (ends_with(s, BALL_Q)) return "y";
            if (ends_with(s, "руб.): ")) return amount;
            if (ends_with(s, RULE_ON_Q)) return count_of(s, RULE_ON_Q) >= 2 ? "n" : "y";
            return default_answer(s);
        };
    };
    int32_t money_after = -1;
    auto body = [&] {
        beg_init();
        play_year(1);
        money_after = cur_money;
    };
    Played p = play_with(21, ball("20000\n500\n"), body);
    EXPECT_NE(p.out.find("\nСколько даете на бал (в казне - "), std::string::npos);
    EXPECT_NE(p.out.find("\nУ Вас столько нету. Повторите ввод: 500\nПридворные благодарят Вас."),
              std::string::npos);
    // Zero is not asked for again like a sum that is too large: it gets a rebuke.
    p = play_with(21, ball("0\n"), body);
    EXPECT_NE(p.out.find("руб.): 0\nЯ не понял, Вы устраиваете бал или нет?! Что это за сумма "
                         "такая - 0 рублей?!\nЕсли денег жалко, то скажите 'НЕТ' сразу и не "
                         "пудрите мне мозги!!!"),
              std::string::npos);
    p = play_with(21, ball("300\n"), [&] {
        beg_init();
        // Marriage changes who gives thanks for the ball, from the courtiers to the queen.
        fl_marry = 1;
        play_year(1);
    });
    EXPECT_NE(p.out.find("Королева благодарит Вас."), std::string::npos);
}

TEST(YearLoop, VerdictBoundsBelongToTheLowerBand) {
    // Each bound is tried with the score just above it where the next band begins there: 100 still
    // gets the lowest verdict and 101 the next one. Negative scores get an empty line, down to the
    // smallest 32-bit value, which is written as a subtraction because 2147483648 does not fit an
    // int.
    struct Case {
        int32_t score;
        const char* line;
    } cases[] = {
        {-1, ""},
        {-2147483647 - 1, ""},
        {0, "\nP.S. Вам бы лучше гусей пасти... Вместо Ваших крестьян..."},
        {100, "\nP.S. Вам бы лучше гусей пасти... Вместо Ваших крестьян..."},
        {101, "\nP.S. Для новичка - сойдет... Хотя, конечно, неважно..."},
        {300, "\nP.S. Для новичка - сойдет... Хотя, конечно, неважно..."},
        {301, "\nP.S. Ну, это уже кое-что... Худо-бедно, да ладно..."},
        {1000, "\nP.S. Ну вот, кое-что уже получается. Старайтесь дальше..."},
        {3000, "\nP.S. Неплохо, весьма неплохо... Уважаю..."},
        {5000, "\nP.S. Что ж, видно, играть Вы умеете... Весьма недурственно..."},
        {10000, "\nP.S. Круто, что говорить... Да Вы, батенька, профессионал..."},
        {100000, "\nP.S. Прости их, Господи... Ну Вы, блин, даете!!!"},
        {100001, "\nP.S. NO pity, NO mercy, NO REGRET!!!!!!!!!!"},
        {2147483647, "\nP.S. NO pity, NO mercy, NO REGRET!!!!!!!!!!"},
    };
    // The verdicts are C strings, so their characters are compared, not their addresses.
    for (const Case& c : cases) EXPECT_STREQ(verdict(c.score), c.line) << c.score;
}

TEST(YearLoop, TheEndScreenAfterARevolutionTellsIt) {
    const Played p = play_with(3, default_answer, [] {
        beg_init();
        // This flag is what makes the end screen tell of a revolution; no year needs to be played
        // first.
        fl_r = 1;
        end_of_reign(4);
    });
    // A search backwards from position 0 can match only at the very start, so this checks that the
    // output begins with the news of the revolution.
    EXPECT_EQ(p.out.rfind("Голодающий народ ВОССТАЛ и свергнул нерадивого правителя!!!"
                          "\nПоздравляю Вас, батенька, с РЕВОЛЮЦИЕЙ, ха-ха...\n",
                          0),
              0u);
    EXPECT_NE(p.out.find("\n\nЗа ваше состояние Вам даются следующее количество очков:"),
              std::string::npos);
    EXPECT_NE(p.out.find("\nОбщая сумма Ваших очков: "), std::string::npos);
    EXPECT_NE(p.out.find("\n\nНу что ж... Поздравляю с успешным (?) окончанием игры."),
              std::string::npos);
    EXPECT_EQ(fl_end, 1);
}

TEST(YearLoop, EveryGameEndsOnTheEndScreenAndReturnsToTheMenu) {
    int games = 0;
    const Played p = play_with(
        8,
        [&](const std::string& s) -> std::string {
            // `games` counts the times the menu is shown, not the games played: the first two
            // menus start a game and the third leaves, which is why 3 is expected below.
            if (ends_with(s, "3. Выход.")) return ++games > 2 ? "3" : "1";
            return default_answer(s);
        },
        [] { play(false); });
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(games, 3);
    EXPECT_TRUE(ends_with(p.out, "3. Выход.\n"));
}

TEST(YearLoop, ASecondGameStartsClean) {
    const Played p = play_with(9, abdicate_after(1), [] {
        // Leftovers of an earlier reign, which new_game has to clear before its first year. The
        // war flag, for one, would otherwise start a war in that year.
        fl_kar = 3;
        fl_marry = 1;
        fl_vis = 1;
        fl_mar_war = 1;
        build_xram = 7;
        for_xram = 500;
        cur_money = 1;
        new_game();
    });
    EXPECT_EQ(p.out.find("Разозленный отказом"), std::string::npos);  // no war left over
    EXPECT_EQ(fl_marry, 0);
    EXPECT_EQ(fl_vis, 0);
    EXPECT_EQ(build_xram, 0);
    EXPECT_EQ(fl_kar, 0);
}

static const char* const VIZIER = "\n\nВаше Величество, прибыл Главный Визирь с докладом.";

TEST(YearLoop, TheVizierReportsFromTheSecondYearOn) {
    const Played p = play_with(
        3,
        [](const std::string& s) -> std::string {
            if (ends_with(s, RULE_ON_Q)) return count_of(s, RULE_ON_Q) >= 3 ? "n" : "y";
            return keeper_answer(s);
        },
        new_game);
    // Three years are played, and the first has no report. The first report found must then come
    // after the heading of year two.
    EXPECT_EQ(count_of(p.out, VIZIER), 2);
    const std::size_t year2 = at(p.out, "Состояние Ваших дел на 2-й год правления.");
    EXPECT_GT(p.out.find(VIZIER), year2);
    // Right after the status table, before the exchange step.
    EXPECT_NE(p.out.find("╚════════════════╧════════════╝" + std::string(VIZIER)),
              std::string::npos);
}

TEST(YearLoop, AReignDeclinedInYearSevenIsHeadedAndScoredAsSevenYears) {
    const Played p = play_with(
        3,
        [](const std::string& s) -> std::string {
            if (ends_with(s, RULE_ON_Q)) return count_of(s, RULE_ON_Q) >= 7 ? "n" : "y";
            return keeper_answer(s);
        },
        new_game);
    EXPECT_EQ(count_of(p.out, RULE_ON_Q), 7);
    const std::size_t end = at(p.out, "Ваше правление завершилось...\n");
    // Searching from the end of the reign keeps the yearly tables printed before it from matching.
    // The score counts ten points a year, so seven years give 70.
    at(p.out, "\n                   Состояние Ваших дел после 7 лет правления.", end);
    at(p.out, "время правления - 70.", end);
}

TEST(YearLoop, TheFullFiftyYearsAreHeadedAndScoredAsFifty) {
    const Played p = play_with(2, keeper_answer, new_game);
    // The player never declines, so the reign stops at the limit of fifty years. The question is
    // asked in the last year as well, and its "y" still leads to a ball but not to a year 51.
    EXPECT_EQ(count_of(p.out, RULE_ON_Q), 50);
    EXPECT_EQ(count_of(p.out, BALL_Q), 50);  // still asked in the last year
    EXPECT_EQ(count_of(p.out, "Состояние Ваших дел на 50-й год правления."), 1);
    EXPECT_EQ(p.out.find("на 51-й год"), std::string::npos);
    const std::size_t end = at(p.out, "Ваше правление завершилось...\n");
    at(p.out, "\n                   Состояние Ваших дел после 50 лет правления.", end);
    at(p.out, "время правления - 500.", end);
}

TEST(YearLoop, TheKingFallsIllEveryTimeInTheFiftiethYear) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        const Played p = play_with(seed, keeper_answer, [] {
            beg_init();
            // Year fifty is played straight after beg_init, so the illness must follow from the
            // year's number alone, whatever the seed.
            play_year(50);
        });
        EXPECT_NE(p.out.find("\n\nВы заболели!"), std::string::npos) << seed;
    }
}

TEST(YearLoop, ASecondGameStartsFromTheSameReserves) {
    int games = 0;
    const Played p = play_with(
        4,
        [&](const std::string& s) -> std::string {
            // Two games are played in one run, each given up in its first year. These answers come
            // before keeper_answer so that they override it; the exchange is entered and left at
            // once, without a trade.
            if (ends_with(s, "3. Выход.")) return ++games > 2 ? "3" : "1";
            if (ends_with(s, RULE_ON_Q)) return "n";
            if (ends_with(s, "Желаете торговать на бирже (y/n)? ")) return "y";
            if (ends_with(s, "6. Выход с биржи.")) return "6";
            return keeper_answer(s);
        },
        [] { play(false); });
    const std::string first_year = printed(YEAR_ONE_STATUS);
    EXPECT_EQ(games, 3);
    // The whole table of year one must appear twice, character for character, so a reserve carried
    // over from the first game would leave only one match.
    EXPECT_EQ(count_of(p.out, first_year), 2);
}
