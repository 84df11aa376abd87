// Junk at every prompt of the game: each number prompt and each key prompt is
// fed long words, huge numbers, lone signs, broken UTF-8, NUL bytes, escape
// sequences and two words on a line, and must answer as the dialogue rules say
// while the game goes on exactly as with a clean answer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/dialog.h"
#include "events/events.h"
#include "exchange/exchange.h"
#include "reign/reign.h"
#include "state/random.h"
#include "state/state.h"
#include "tests/support/harness.h"
#include "tests/support/kingdom.h"
#include "tests/support/player.h"

namespace {

// s with the first `from` at or after `start` put in place of `to`; "" when missing.
std::string replaced(const std::string& s, const std::string& from, const std::string& to,
                     std::size_t start = 0) {
    const std::size_t p = s.find(from, start);
    if (p == std::string::npos) return "";
    return s.substr(0, p) + to + s.substr(p + from.size());
}

// ---- The junk ----

enum class Reply {
    Silent,       // the word is passed over and read again without a word
    OverLimit,    // the number is taken and is more than there is
    SecondWaits,  // the first word is taken, the second is left for the next prompt
};

struct Junk {
    const char* name;
    std::string line;  // what is typed, line feed and all
    Reply reply;
};

const std::string NUL(1, '\0');

const std::vector<Junk> NUMBER_JUNK = {
    {"a 10000-letter word", std::string(10000, 'x') + "\n", Reply::Silent},
    {"a 10000-digit number", std::string(10000, '9') + "\n", Reply::OverLimit},
    {"99999999999", "99999999999\n", Reply::OverLimit},
    {"-99999999999", "-99999999999\n", Reply::Silent},
    {"a lone plus", "+\n", Reply::Silent},
    {"a lone minus", "-\n", Reply::Silent},
    {"invalid UTF-8", "\xff\xfe\xc3\x28\x80\n", Reply::Silent},
    {"a NUL byte", NUL + "\n", Reply::Silent},
    {"escape sequences", "\x1b[A\x1bOP\n", Reply::Silent},
    {"two words", "5 7\n", Reply::SecondWaits},
    {"two words parted by a Tab", "5\t7\n", Reply::SecondWaits},
};

// At a key prompt every byte is a key; none of these is a menu digit or y/n.
const std::vector<Junk> KEY_JUNK = {
    {"a 10000-letter word", std::string(10000, 'x'), Reply::Silent},
    {"99999999999", "99999999999\n", Reply::Silent},
    {"-99999999999", "-99999999999\n", Reply::Silent},
    {"a lone plus", "+\n", Reply::Silent},
    {"a lone minus", "-\n", Reply::Silent},
    {"invalid UTF-8", "\xff\xfe\xc3\x28\x80", Reply::Silent},
    {"a NUL byte", NUL + "\n", Reply::Silent},
    {"escape sequences", "\x1b[A\x1bOP", Reply::Silent},
    {"two words", "ab cd\n", Reply::Silent},
};

// ---- The number prompts ----

const char* const NO_MORE = "\nУ Вас столько нету. Повторите ввод: ";
const char* const TOO_DEAR = "\nУ вас не хватает денег чтобы оплатить покупку!";
const char* const NEXT = "\n[the next amount] ";  // the test's own read after the routine

// Each prompt is answered 5 (within every limit here); the next amount read
// after it is answered 7.
struct NumberPrompt {
    const char* name;
    std::function<void()> routine;   // on the kingdom of a new game
    std::string before;              // the keys and lines that lead to the prompt
    std::string prompt;              // the text just before the typed line
    std::string after;               // the keys the routine reads after the amount
    std::string next_prompt = NEXT;  // the text before the next amount read
    std::string retry = "";          // after a refused amount, the keys back to the prompt
    const char* over = NO_MORE;      // what an amount over the limit brings
};

// The keys a player who declines everything types in year 1 up to the ball's
// amount (he holds the ball), and the ball's prompt.
std::pair<std::string, std::string> way_to_the_ball(uint32_t seed) {
    const std::string ball_q = "\n\nБудете устраивать Новогодний Бал (y/n)? ";
    const std::string ask = "\nСколько даете на бал (в казне - ";
    std::string typed;
    const Played p = play_with(
        seed,
        [&](const std::string& s) -> std::string {
            const std::size_t a = s.rfind(ask);
            if (a != std::string::npos && ends_with(s, " руб.): ") &&
                s.find('\n', a + 1) == std::string::npos)
                return "";
            const std::string k = ends_with(s, ball_q) ? "y" : default_answer(s);
            typed += k;
            return k;
        },
        [] {
            beg_init();
            play_year(1);
        });
    return {typed, p.out.substr(p.out.rfind(ask))};
}

const uint32_t SEED = 3;

std::vector<NumberPrompt> number_prompts() {
    const auto [to_ball, ball_prompt] = way_to_the_ball(SEED);
    return {
        {"the New Year ball", [] { play_year(1); }, to_ball, ball_prompt, ""},
        {"the caravan", [] { snarad_kar(); }, "y",
         "\nВ казне - 10000 руб, сколько на караван: ", ""},
        {"the temple", mitropolit, "", "\nСколько выделяте (в казне 10000 руб.): ", ""},
        {"grain by hand, food", choice_zerno, "y", "\n\nУкажите расход зерна на еду: ", "",
         "\nУкажите расход зерна на посев: "},
        {"grain by hand, sowing", choice_zerno, "y100\n", "\nУкажите расход зерна на посев: ", ""},
        {"the exchange, buying", torgovla, "31", "\n\nСколько тонн зерна желаете купить: ", "6",
         NEXT, " 31", TOO_DEAR},
        {"the exchange, selling", torgovla, "32", "\n\nСколько тонн зерна желаете продать: ", "6"},
        {"the mercenaries", begin_war, "ny",
         "\nСколько наемников хотите нанять (в казне - 10000 руб.): ", " "},
    };
}

struct Outcome {
    Played s;
    Kingdom k;
    int32_t next = -1;  // what the test's own read got
};

// The routine on a new game's kingdom, then one more amount read, with
// `answer` typed at the prompt; a last line stands ready for that read.
Outcome run_prompt(const NumberPrompt& p, const std::string& answer, const std::string& next) {
    Outcome r;
    r.s = run_script(p.before + answer + p.after + next + "9\n", SEED, [&] {
        beg_init();
        p.routine();
        con().write(NEXT);
        r.next = get_chislo();
        r.k = kingdom();
    });
    return r;
}

TEST(BadInput, EveryNumberPromptAnswersJunkAsTheDialogueRulesSay) {
    for (const NumberPrompt& p : number_prompts()) {
        const Outcome clean = run_prompt(p, "5\n", "7\n");
        ASSERT_EQ(clean.s.status, 0) << p.name << ": the clean answer did not finish\n"
                                     << clean.s.out;
        const std::size_t at = clean.s.out.find(p.prompt + "5\n");
        ASSERT_NE(at, std::string::npos) << p.name << ": no prompt in\n" << clean.s.out;

        for (const Junk& j : NUMBER_JUNK) {
            SCOPED_TRACE(std::string(p.name) + " / " + j.name);
            Outcome bad;
            std::string want;
            switch (j.reply) {
                case Reply::Silent:
                    bad = run_prompt(p, j.line + "5\n", "7\n");
                    want = replaced(clean.s.out, p.prompt + "5\n", p.prompt + j.line + "5\n");
                    break;
                case Reply::OverLimit: {
                    bad = run_prompt(p, j.line + p.retry + "5\n", "7\n");
                    // A refused purchase shows the board again from the top.
                    const std::string again =
                        p.retry.empty()
                            ? ""
                            : std::string("\n").append(clean.s.out, 0, at + p.prompt.size());
                    want = replaced(clean.s.out, p.prompt + "5\n",
                                    p.prompt + j.line + p.over + again + "5\n");
                    break;
                }
                case Reply::SecondWaits:
                    bad = run_prompt(p, j.line, "");
                    want = replaced(clean.s.out, p.prompt + "5\n", p.prompt + j.line);
                    want = replaced(want, p.next_prompt + "7\n", p.next_prompt, at);
                    break;
            }
            EXPECT_EQ(bad.s.status, 0) << "the game did not go on";
            EXPECT_EQ(bad.s.out, want);
            EXPECT_EQ(bad.k, clean.k);
            EXPECT_EQ(bad.next, clean.next);
        }
    }
}

// ---- The key prompts ----

struct KeyPrompt {
    const char* name;
    std::function<void()> routine;
    std::string before;  // what leads to the prompt
    std::string answer;  // the key that answers it ("" for a pause: any key does)
    std::string after;   // what the routine reads afterwards
};

const std::vector<KeyPrompt> KEY_PROMPTS = {
    {"the main menu", [] { play(false); }, "", "3", ""},
    {"the exchange's goods menu", torgovla, "", "6", ""},
    {"the exchange's operation menu", torgovla, "3", "1", "0\n6"},
    {"the caravan's yes/no", [] { snarad_kar(); }, "", "n", ""},
    {"the grain's yes/no", choice_zerno, "", "n", ""},
    {"the mobilisation's yes/no", begin_war, "", "n", "n "},
    {"the pause before the battle", begin_war, "nn", "", ""},
    {"the pause after a refused purchase", torgovla, "1199\n", "", "6"},
    {"the key pause", [] { key_pause(); }, "", "", ""},
};

// The routine, then a yes/no question of the test's own; a pause's junk beyond
// its first key falls to the key prompts after it, which pass it over.
Outcome run_keys(const KeyPrompt& p, const std::string& typed) {
    Outcome r;
    r.s = run_script(p.before + typed + p.after + "y", SEED, [&] {
        beg_init();
        p.routine();
        r.next = get_choice();
        r.k = kingdom();
    });
    return r;
}

TEST(BadInput, EveryKeyPromptPassesJunkOver) {
    for (const KeyPrompt& p : KEY_PROMPTS) {
        const Outcome clean = run_keys(p, p.answer.empty() ? " " : p.answer);
        ASSERT_EQ(clean.s.status, 0) << p.name << ": the clean answer did not finish\n"
                                     << clean.s.out;
        ASSERT_EQ(clean.next, 1) << p.name;
        for (const Junk& j : KEY_JUNK) {
            SCOPED_TRACE(std::string(p.name) + " / " + j.name);
            const Outcome bad = run_keys(p, j.line + p.answer);
            EXPECT_EQ(bad.s.status, 0) << "the game did not go on";
            EXPECT_EQ(bad.s.out, clean.s.out);  // keys are never echoed
            EXPECT_EQ(bad.k, clean.k);
            EXPECT_EQ(bad.next, 1);
        }
        if (p.answer.empty()) {
            // A pause takes an extended key whole: the n after the 0 is its code.
            const Outcome ext = run_keys(p, NUL + "n");
            EXPECT_EQ(ext.s.out, clean.s.out) << p.name;
            EXPECT_EQ(ext.next, 1) << p.name;
        }
    }
}

}  // namespace
