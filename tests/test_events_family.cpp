// The royal family: the proposal with its dowry, a son's banquet, the queen's
// death and her requests for a dress or a ball.
#include <gtest/gtest.h>

#include "console/prn.h"
#include "events/events.h"
#include "tests/support/draws.h"
#include "tests/support/harness.h"
#include "tests/support/kingdom.h"

namespace {

// The six %li places stand in the order of a Holdings value: money, gold, land, grain, peasants,
// soldiers. The text stops at the question, so each test appends the echoed answer and whatever
// follows it.
const char* const PROPOSAL =
    "\n\nСоседний король сватает за Вас свою дочку."
    "\nВ приданное он предлагает:"
    "\nДеньги - %li руб."
    "\nЗолото - %li кг."
    "\nЗемля - %li га."
    "\nЗерно - %li тонн."
    "\nКрестьяне - %li душ."
    "\nСолдаты - %li чел."
    "\n\nВы согласны (y/n): ";

}  // namespace

// The dowry is drawn on the king's own holdings, good by good; the feast is a
// share of the treasury before the dowry money comes in.
TEST(SosedMarry, AcceptedPaysTheFeastThenTakesTheDowry) {
    // The seed is arbitrary: the expected sums are worked out from the draws it yields, not
    // written down as constants.
    const uint32_t seed = 11;
    // Replays the draws in the order sosed_marry must make them: six of 90 for the goods, then one
    // of 40 for the feast. Each draw moves the generator on, so drawing the feast first would
    // change every figure below.
    const auto d = draws_of(seed, {90, 90, 90, 90, 90, 90, 40});
    const Holdings h = {10000, 5, 100, 0, 120, 80};
    int32_t prid[6];
    // A draw of 0 to 89 becomes a share of 10 to 99 per cent. For the 100 ga of land, a draw of 25
    // means 35 per cent, a dowry of 35 ga.
    for (int k = 0; k < 6; ++k) prid[k] = pct(h[k], d[k] + 10);
    // A draw of 0 to 39 becomes 20 to 59 per cent. A draw of 15 would make the feast cost 3500 of
    // the 10000 roubles, however much dowry money follows.
    const int32_t feast = pct(10000, d[6] + 20);
    uint32_t after = 0;
    const Played s = run_script("y", seed, [&] {
        set_holdings(h);
        sosed_marry();
        after = random_state();
    });
    EXPECT_EQ(s.out, fmt(PROPOSAL, prid[0], prid[1], prid[2], prid[3], prid[4], prid[5]) +
                         fmt("ДА"
                             "\n\nПоздравляю. На свадебный пир потрачено %li руб.",
                             feast));
    // The feast and the dowry money are both reckoned from the original 10000, so neither changes
    // the size of the other.
    EXPECT_EQ(cur_money, 10000 - feast + prid[0]);
    EXPECT_EQ(cur_gold, 5 + prid[1]);
    EXPECT_EQ(cur_land, 100 + prid[2]);
    EXPECT_EQ(cur_zerno, 0);  // an empty granary brings a dowry of 0 tonnes
    EXPECT_EQ(cur_krest, 120 + prid[4]);
    EXPECT_EQ(cur_guard, 80 + prid[5]);
    EXPECT_EQ(fl_marry, 1);
    EXPECT_EQ(fl_mar_war, 0);
    // Seven draws, although the granary is empty: the grain share is drawn even when it can only
    // come to 0 tonnes.
    EXPECT_EQ(after, state_after(seed, 7));
}

TEST(SosedMarry, RefusedArmsTheWarAndChangesNoHolding) {
    // The war flag must end at 1 from either starting value. Code that toggled it instead of
    // setting it would pass with 0 and fail with 1.
    for (int32_t war_before : {0, 1}) {
        const uint32_t seed = 11;
        // One bound fewer than in the accepted case, because a refusal ends the call before the
        // feast is reached.
        const auto d = draws_of(seed, {90, 90, 90, 90, 90, 90});
        uint32_t after = 0;
        const Played s = run_script("n", seed, [&] {
            set_holdings({10000, 5, 100, 0, 120, 80});
            fl_mar_war = war_before;
            sosed_marry();
            after = random_state();
        });
        // The literal 0 is the dowry on an empty granary; d[3] is still drawn for it but has no
        // effect. In the reply, the backslash between the question marks keeps them from forming a
        // trigraph with the exclamation mark, which older language standards would turn into a
        // vertical bar.
        EXPECT_EQ(s.out, fmt(PROPOSAL, pct(10000, d[0] + 10), pct(5, d[1] + 10),
                             pct(100, d[2] + 10), 0, pct(120, d[4] + 10), pct(80, d[5] + 10)) +
                             "НЕТ"
                             "\n\nАх так?!! Вы пренебрегаете моим предложением?\?! Готовьтесь к "
                             "ВОЙНЕ!");
        EXPECT_EQ(cur_money, 10000);
        EXPECT_EQ(cur_gold, 5);
        EXPECT_EQ(cur_land, 100);
        EXPECT_EQ(cur_krest, 120);
        EXPECT_EQ(cur_guard, 80);
        EXPECT_EQ(fl_marry, 0);
        EXPECT_EQ(fl_mar_war, 1);
        EXPECT_EQ(after, state_after(seed, 6)) << "no feast is drawn";
    }
}

TEST(SosedMarry, DowryNearTheLimitHoldsAtTheLimit) {
    // The returned output is dropped, since only the holdings matter here. They are globals and
    // keep their values after the script has ended, so the checks can stand outside the lambda.
    run_script("y", 3, [] {
        set_holdings({2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647});
        sosed_marry();
    });
    // The feast leaves at most 80 per cent, the dowry adds at least 10 of the whole.
    EXPECT_GT(cur_money, 2147483647 / 100 * 40);
    // Money is left out because the feast lowers it first, which makes its final value depend on
    // the draws. These five start at the largest 32-bit value, so adding any dowry without a cap
    // would overflow.
    for (int32_t v : {cur_gold, cur_land, cur_zerno, cur_krest, cur_guard})
        EXPECT_EQ(v, 2147483647);
}

// The banquet and the funeral each cost 20 to 59 per cent of the treasury.
TEST(RodilsaSin, BanquetCostsItsShareOfTheTreasury) {
    // The cost is the draw plus 20, taken as a per cent of the money.
    struct Banquet {
        int32_t draw, money, cost;
    };
    // A draw of 0 takes 20 per cent of 1000, or 200, and 39 takes 59 per cent, or 590. A draw of
    // 10 takes 30 per cent of 7, which is 2.1 and is truncated to 2. An empty treasury pays 0.
    for (const Banquet& c :
         {Banquet{0, 1000, 200}, Banquet{39, 1000, 590}, Banquet{10, 7, 2}, Banquet{25, 0, 0}}) {
        // Searches for a seed whose first draw is the wanted one. The script then starts from the
        // same seed, so rodilsa_sin meets that draw, provided it draws nothing else beforehand.
        const uint32_t seed = seed_where([&] { return random(40) == c.draw; });
        const Played s = run_script("", seed, [&] {
            cur_money = c.money;
            rodilsa_sin();
        });
        EXPECT_EQ(s.out, fmt("\n\nУ Вас родился сын! Поздравляю! Ваша династия не угаснет в веках!"
                             "\nНа праздничный банкет по случаю рождения сына потрачено %li руб.",
                             c.cost));
        EXPECT_EQ(cur_money, c.money - c.cost);
    }
}

TEST(DeadWife, TheQueenDiesWhetherOrNotTheMessengerIsLetIn) {
    // The funeral share is the first draw for both answers: 5 plus 20 is 25 per cent, so 250 of
    // the 1000 roubles.
    const uint32_t seed = seed_where([] { return random(40) == 5; });  // 25 per cent
    const std::string messenger = "\n\nПрибыл гонец от королевы. Впустить (y/n)? ";
    const std::string death =
        "\nВеликое несчастье! Умерла королева! Овдовевший монарх безутешен!"
        "\nНа похороны королевы потрачено 250 руб.";
    // Refusing the messenger only adds a line before the same death text; the cost and the cleared
    // marriage do not depend on the answer.
    const std::pair<const char*, std::string> cases[] = {
        {"y", messenger + "ДА" + death},
        {"n", messenger + "НЕТ" +
                  "\nХоть Вы и не приняли гонца, но печальная весть все равно дошла до Вас." +
                  death},
    };
    for (const auto& [key, out] : cases) {
        const Played s = run_script(key, seed, [] {
            // Money and marriage are set again for each key, because the previous pass leaves 750
            // roubles and no queen.
            cur_money = 1000;
            fl_marry = 1;
            dead_wife();
        });
        EXPECT_EQ(s.out, out) << key;
        EXPECT_EQ(cur_money, 750);
        EXPECT_EQ(fl_marry, 0);
    }
}

namespace {

// The same question opens both requests, so the king learns whether a dress or a ball is wanted
// only after letting the messenger in.
const std::string MESSENGER = "\n\nПрибыл гонец от королевы. Впустить (y/n)? ";
const std::string PAUSE = "\n\nНажмите любую клавишу...";
const std::string THANKS = "\nКоролева благодарит Вас /лично и ОЧЕНЬ горячо... :-) /";

}  // namespace

// The dress is drawn first; only without it is the ball drawn. A request asks
// 1 to 30 per cent of the treasury and ends with the routine's own pause.
TEST(KorolevaProsit, DressOrBallAskedGrantedOrRefused) {
    // The keys are, in order, the answer to the messenger, the answer to the request and the key
    // that ends the pause.
    struct Request {
        const char* name;
        int32_t dress_draw, ball_draw;  // -1: no such draw
        int32_t pct_draw;
        std::string keys;
        int32_t money_after;
        std::string out;
    };
    // The amount asked is the last draw plus 1, as a per cent of 1000: 9 gives 100, 29 gives 300,
    // 0 gives 10 and 4 gives 50. The draws 14 and 15 sit on either side of the dress limit, and 14
    // is also the highest draw that still brings a ball.
    const Request cases[] = {
        {"dress granted", 0, -1, 9, "yy ", 900,
         MESSENGER + "ДА" +
             "\nКоролева просит 100 руб. на новое платье. Выделить средства (y/n)? " + "ДА" +
             THANKS + PAUSE},
        {"dress refused", 14, -1, 29, "yn ", 1000,
         MESSENGER + "ДА" +
             "\nКоролева просит 300 руб. на новое платье. Выделить средства (y/n)? " + "НЕТ" +
             "\nКоролева ЖУТКО на Вас обиделась... Видеть Вас больше не желает..." + PAUSE},
        {"ball granted", 15, 14, 0, "yy ", 990,
         MESSENGER + "ДА" +
             "\n\nКоролева просит 10 руб., чтобы устроить бал. Выделить средства (y/n)? " + "ДА" +
             THANKS + PAUSE},
        {"ball refused", 99, 0, 4, "yn ", 1000,
         MESSENGER + "ДА" +
             "\n\nКоролева просит 50 руб., чтобы устроить бал. Выделить средства (y/n)? " + "НЕТ" +
             "\nКоролева на Вас обиделась... Хоть и не очень сильно, но все таки..." + PAUSE},
    };
    for (const Request& c : cases) {
        // The predicate must draw exactly as the routine does. A ball draw made after a successful
        // dress draw would shift the share to another number of the sequence.
        const uint32_t seed = seed_where([&] {
            if (random(100) != c.dress_draw) return false;
            if (c.ball_draw >= 0 && random(100) != c.ball_draw) return false;
            return random(30) == c.pct_draw;
        });
        const Played s = run_script(c.keys, seed, [] {
            cur_money = 1000;
            koroleva_prosit();
        });
        EXPECT_EQ(s.status, 0) << c.name;
        EXPECT_FALSE(s.ended_by_input) << c.name << ": the pause takes its key";
        EXPECT_EQ(s.out, c.out) << c.name;
        EXPECT_EQ(cur_money, c.money_after) << c.name;
    }
}

// A refused messenger, or no request at all, ends the call at once: no text
// after the answer, no money spent and no key waited for.
TEST(KorolevaProsit, NoRequestOrRefusedMessengerReturnsSilently) {
    // The last member is how many numbers the call may take from the generator.
    struct Silent {
        const char* name;
        int32_t dress_draw, ball_draw;
        std::string keys, out;
        int draws;
    };
    // The counts show that the share is not drawn until the messenger is let in: a dress request
    // refused at the door costs one draw, a ball request two. With nothing asked there are no keys
    // at all, so any read would run out of input.
    const Silent cases[] = {
        {"nothing asked", 15, 15, "", "", 2},
        {"dress, messenger refused", 3, -1, "n", MESSENGER + "НЕТ", 1},
        {"ball, messenger refused", 50, 2, "n", MESSENGER + "НЕТ", 2},
    };
    for (const Silent& c : cases) {
        // The short circuit keeps the second draw from being made when the first already brought a
        // dress.
        const uint32_t seed = seed_where([&] {
            return random(100) == c.dress_draw && (c.ball_draw < 0 || random(100) == c.ball_draw);
        });
        uint32_t after = 0;
        const Played s = run_script(c.keys, seed, [&] {
            cur_money = 1000;
            koroleva_prosit();
            after = random_state();
        });
        EXPECT_EQ(s.status, 0) << c.name;
        EXPECT_FALSE(s.ended_by_input) << c.name << ": no key is read after the answer";
        EXPECT_EQ(s.out, c.out) << c.name;
        EXPECT_EQ(cur_money, 1000) << c.name;
        EXPECT_EQ(after, state_after(seed, c.draws)) << c.name;
    }
}

// Over many years: a dress 15 times in 100, a ball 85 % of 15 = 12.75 times.
TEST(KorolevaProsit, DressFifteenAndBallTwelveAndThreeQuartersPerCent) {
    // With 40000 runs the standard deviation is about 0.18 points for the dress and 0.17 for the
    // ball, so the tolerance of 0.6 spans more than three of them. The seeds are fixed, which
    // makes the result repeatable.
    const int years = 40000;
    int dress = 0, ball = 0;
    for (int k = 1; k <= years; ++k) {
        // The messenger is let in because only the request itself tells a dress from a ball. In a
        // year without a request the keys stay unused.
        const Played s = run_script("yn ", static_cast<uint32_t>(k) * 7919u, [] {
            cur_money = 1000;
            koroleva_prosit();
        });
        if (s.out.find("новое платье") != std::string::npos) ++dress;
        if (s.out.find("устроить бал") != std::string::npos) ++ball;
    }
    EXPECT_NEAR(100.0 * dress / years, 15.0, 0.6);
    EXPECT_NEAR(100.0 * ball / years, 12.75, 0.6);
}

TEST(KorolevaProsit, EmptyTreasuryStillAsksForNothing) {
    // Any dress draw will do, and the share is left open, since every per cent of an empty
    // treasury is 0.
    const uint32_t seed = seed_where([] { return random(100) < 15; });
    const Played s = run_script("yy ", seed, [] {
        cur_money = 0;
        koroleva_prosit();
    });
    EXPECT_EQ(s.out, MESSENGER + "ДА" +
                         "\nКоролева просит 0 руб. на новое платье. Выделить средства (y/n)? " +
                         "ДА" + THANKS + PAUSE);
    EXPECT_EQ(cur_money, 0);
}
