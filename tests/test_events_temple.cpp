// The temple donation: the metropolitan's reply by the share of the treasury
// given, and the temples the accumulated gifts raise.
#include <gtest/gtest.h>

#include "events/events.h"
#include "tests/support/draws.h"
#include "tests/support/harness.h"

namespace {

// The replies run from the smallest share to the largest. Each starts with its own line break, so
// it can be joined straight to the echoed amount.
const char* const MISER = "\nТы что, насмехаешься?! Скряга!!! За твою жадность ты сгоришь в аду!";
const char* const GREEDY = "\nОпомнись, сын мой! Нельзя же быть таким жадным, это смертный грех!";
const char* const STINGY =
    "\nНе слишком-то щедры твои приношения, сын мой. Можно было дать и побольше.";
const char* const THANKS =
    "\nЧто ж, спасибо и на этом. Ваши приношения пойдут на богоугодное дело.";
const char* const GRATEFUL =
    "\nБлагодарю тебя, сын мой. Твоя щедрость будет оценена по достоинству.";
const char* const GLORY = "\nВо всех храмах страны поют молитвы во славу мудрого и щедрого короля!";

// The amount shown is the treasury before the gift is taken out.
std::string request(int32_t money) {
    return "\n\nМитрополит Вашего государства просит денег на новый храм."
           "\nСколько выделяте (в казне " +
           num(money) + " руб.): ";
}

}  // namespace

TEST(Mitropolit, ReplyByShareEachBoundInTheBandBelow) {
    struct Gift {
        int32_t money, gift;
        const char* reply;
    };
    // One rouble past a bound is enough for the next reply: 101 of 10000 is 1.01 per cent and
    // already GREEDY, so the share must not be truncated to whole per cents first. In the last row
    // 7 of 700 and 3 of 300 are exactly 1 per cent, where a rounding error could tip the reply
    // over the bound.
    const Gift cases[] = {
        {10000, 0, MISER},       {10000, 100, MISER},      // exactly 1 per cent
        {10000, 101, GREEDY},    {10000, 1000, GREEDY},    // exactly 10
        {10000, 1001, STINGY},   {10000, 2000, STINGY},    // exactly 20
        {10000, 2001, THANKS},   {10000, 3000, THANKS},    // exactly 30
        {10000, 3001, GRATEFUL}, {10000, 5000, GRATEFUL},  // exactly 50
        {10000, 5001, GLORY},    {10000, 10000, GLORY},    // the whole treasury: 100
        {0, 0, MISER},                                     // 0 of 0 counts as no share
        {700, 7, MISER},         {300, 3, MISER},          // 1 per cent of other treasuries
    };
    for (const Gift& c : cases) {
        const Played s = run_script(num(c.gift) + "\n", 1, [&] {
            cur_money = c.money;
            // A fund that is not empty shows that the gift is added rather than stored over it.
            // Even the largest gift brings it only to 11234, short of a temple.
            for_xram = 1234;
            mitropolit();
        });
        EXPECT_EQ(s.status, 0);
        EXPECT_EQ(s.out, request(c.money) + num(c.gift) + "\n" + c.reply)
            << c.gift << " of " << c.money;
        EXPECT_EQ(cur_money, c.money - c.gift);
        EXPECT_EQ(for_xram, 1234 + c.gift);
        // The script does not set this counter, so the check relies on it being 0 when the run
        // starts.
        EXPECT_EQ(build_xram, 0);
    }
}

TEST(Mitropolit, MoreThanTheTreasuryIsAskedAgain) {
    // Three entries are read: one above the treasury, a negative one and a valid one.
    const Played s = run_script("5001\n-3\n2500\n", 1, [] {
        cur_money = 5000;
        mitropolit();
    });
    // Only the excess amount brings the message. The negative one is passed over without a word,
    // and the next entry follows on a new line.
    EXPECT_EQ(s.out, request(5000) +
                         "5001\n"
                         "\nУ Вас столько нету. Повторите ввод: -3\n"
                         "2500\n" +
                         GRATEFUL);  // 2500 of the 5000 before the gift: 50 per cent
    EXPECT_EQ(cur_money, 2500);
}

TEST(Mitropolit, EveryFullHundredThousandRaisesATempleAndTheRestStays) {
    // The line is what follows the reply, empty when no temple is raised.
    struct Temples {
        int32_t held, gift;
        const char* line;
        int32_t held_after, built_after;
    };
    // The gift joins the fund, each full 100000 becomes a temple and the remainder stays: 60000
    // and 50000 make 110000, so one temple and 10000 left. In the last row the sum is 2147583646,
    // which gives 21475 temples and leaves 83646; with the 3 already standing that makes 21478.
    const Temples cases[] = {
        {0, 99999, "", 99999, 3},                      // no temple yet
        {99999, 1, "\nВоздвигнут новый храм.", 0, 4},  // small gifts add up
        {60000, 50000, "\nВоздвигнут новый храм.", 10000, 4},
        {0, 250000, "\nВоздвигнуто 2 новых храма.", 50000, 5},
        {0, 499999, "\nВоздвигнуто 4 новых храма.", 99999, 7},
        {0, 500000, "\nВоздвигнуто 5 новых храмов.", 0, 8},
        {0, 2100000, "\nВоздвигнуто 21 новых храмов.", 0, 24},  // only three forms
        {0, 2200000, "\nВоздвигнуто 22 новых храмов.", 0, 25},
        // Past the 32-bit range before the temples are taken out: nothing is lost.
        {99999, 2147483647, "\nВоздвигнуто 21475 новых храмов.", 83646, 21478},
    };
    for (const Temples& c : cases) {
        const Played s = run_script(num(c.gift) + "\n", 1, [&] {
            // The fullest possible treasury admits every gift in the table, including the last,
            // which empties it.
            cur_money = 2147483647;
            for_xram = c.held;
            build_xram = 3;
            mitropolit();
        });
        // Even 2200000 is only about 0.1 per cent of this treasury, so all gifts but the last get
        // the lowest reply. The last is the whole of it and gets the highest.
        const char* reply = c.gift == 2147483647 ? GLORY : MISER;
        EXPECT_EQ(s.out, request(2147483647) + num(c.gift) + "\n" + reply + c.line) << c.gift;
        EXPECT_EQ(for_xram, c.held_after) << c.gift;
        EXPECT_EQ(build_xram, c.built_after) << c.gift;
        EXPECT_EQ(cur_money, 2147483647 - c.gift);
    }
}
