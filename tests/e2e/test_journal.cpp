// The journal in a real terminal: a recorded reign killed with SIGKILL where
// the game waits (a menu, a y/n question, a half-typed number, a key pause,
// the exchange) and resumed shows the same screen, and then ends as the run
// that was never killed; a run recorded here replays in the plain console as
// the plain console plays it.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/vterm_harness.h"
#include "tests/harness.h"
#include "tests/journal_files.h"
#include "tests/run_binary.h"
#include "tests/varied_player.h"

namespace {

constexpr uint32_t SEED = 1000;

// One answer of the player: what the game had just written, and the keys.
struct Answer {
    std::string prompt;  // the end of the text before it
    std::string typed;   // as the plain console reads it
};

struct Plan {
    std::vector<Answer> answers;
    std::string input;       // every answer, for the plain console
    std::string transcript;  // what the plain console writes for it
};

// A reign of the varied player, answer by answer, with the player's dice.
Plan plan_reign(uint32_t dice) {
    Plan plan;
    VariedPlayer player(dice, {1, 5, false});
    const Played p = play_with(
        SEED,
        [&](const std::string& s) {
            std::string a = player.answer(s);
            plan.answers.push_back({s.substr(s.size() > 80 ? s.size() - 80 : 0), a});
            return a;
        },
        [] { play(false); });
    plan.input = player.typed();
    plan.transcript = p.out;
    return plan;
}

// The first reign that lasts five years and buys on the exchange after the
// first of them.
Plan plan_reign() {
    for (uint32_t dice = 1;; ++dice) {
        Plan plan = plan_reign(dice);
        const std::size_t third = plan.transcript.size() / 3;
        if (count_of(plan.transcript, "-й год правления") == 5 &&
            plan.transcript.find("желаете купить: ", third) != std::string::npos &&
            plan.transcript.find("Нажмите любую клавишу...", third) != std::string::npos)
            return plan;
    }
}

// The keys a terminal sends for an answer: Enter ends a line, and the
// extended key the plain console reads as NUL and 'H' is Up.
std::string terminal_keys(const std::string& typed) {
    if (typed == std::string("\0H", 2)) return key::UP;
    std::string k = typed;
    if (!k.empty() && k.back() == '\n') k.back() = '\r';
    return k;
}

std::string keys_of(const Plan& plan, std::size_t from, std::size_t to) {
    std::string k;
    for (std::size_t a = from; a < to; ++a) k += terminal_keys(plan.answers[a].typed);
    return k;
}

// The journal's inputs for the first n answers: an extended key is two.
std::size_t records_of(const Plan& plan, std::size_t n) {
    std::size_t r = 0;
    for (std::size_t a = 0; a < n; ++a) r += plan.answers[a].typed == std::string("\0H", 2) ? 2 : 1;
    return r;
}

std::size_t lines_in(const std::string& path) {
    const std::string s = read_file(path);
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

// The first answer after the first third of the reign whose question ends so.
std::size_t answer_at(const Plan& plan, const std::string& prompt_end) {
    for (std::size_t a = plan.answers.size() / 3; a < plan.answers.size(); ++a)
        if (ends_with(plan.answers[a].prompt, prompt_end)) return a;
    return plan.answers.size();
}

std::vector<std::string> record_args(const std::string& file) {
    return {"--record", file, "--seed", std::to_string(SEED), "no"};
}

}  // namespace

TEST(JournalTerminal, KilledWhereverTheGameWaitsAndResumedTheScreenIsAsItWas) {
    TempDir dir;
    const Plan plan = plan_reign();
    ASSERT_EQ(count_of(plan.transcript, "-й год правления"), 5);
    struct Point {
        const char* name;
        std::size_t answer;
        bool half_typed;
    };
    const std::vector<Point> points = {
        {"the main menu", plan.answers.size() - 1, false},
        {"a y/n question", answer_at(plan, "(y/n)? "), false},
        {"a number line", answer_at(plan, "желаете купить: "), true},
        {"a key pause", answer_at(plan, "Нажмите любую клавишу..."), false},
        {"the exchange", answer_at(plan, "6. Выход с биржи."), false},
    };
    for (const Point& pt : points) {
        SCOPED_TRACE(pt.name);
        ASSERT_LT(pt.answer, plan.answers.size());
        const std::string f = dir.file(std::to_string(pt.answer));
        std::string screen;
        {
            Pty p(record_args(f));
            ASSERT_TRUE(p.wait_for("3. Выход."));
            p.send(keys_of(plan, 0, pt.answer));
            const std::size_t want = JournalHeader{}.lines() + records_of(plan, pt.answer);
            ASSERT_TRUE(p.wait_until([&] { return lines_in(f) == want && p.waiting_for_input(); }))
                << lines_in(f) << " of " << want << "\n"
                << p.screen_text();
            screen = p.game_screen_text();
            if (pt.half_typed) {
                p.send("12");
                ASSERT_TRUE(p.wait_until(
                    [&] { return p.game_screen_text() != screen && p.waiting_for_input(); }));
            }
            p.signal(SIGKILL);
            EXPECT_EQ(p.wait_exit().signal, SIGKILL);
            if (!pt.half_typed) {
                EXPECT_EQ(p.game_screen_text(), screen);
            }
        }
        Pty q({"--resume", f});
        EXPECT_TRUE(q.expect_screen(screen));
        q.send(keys_of(plan, pt.answer, plan.answers.size()));
        const PtyExit e = q.wait_exit();
        EXPECT_TRUE(e.exited && e.code == 0);
        EXPECT_TRUE(q.terminal_restored());
        const BinaryRun replayed = run_binary({"--replay", f, "--plain"}, "");
        EXPECT_EQ(replayed.out, plan.transcript);
    }
}

TEST(JournalTerminal, RecordedInTheTerminalReplayedInPlainText) {
    TempDir dir;
    const Plan plan = plan_reign();
    {
        Pty p(record_args(dir.file("j")));
        ASSERT_TRUE(p.wait_for("3. Выход."));
        p.send(keys_of(plan, 0, plan.answers.size()));
        const PtyExit e = p.wait_exit();
        EXPECT_TRUE(e.exited && e.code == 0);
    }
    EXPECT_TRUE(read_file(dir.file("j")).ends_with("\nend\n"));
    const BinaryRun replayed = run_binary({"--replay", dir.file("j"), "--plain"}, "");
    EXPECT_EQ(replayed.status, 0);
    EXPECT_EQ(replayed.out, plan.transcript);
    // And the plain console's own journal of the same keys is the same file.
    const BinaryRun plain =
        run_binary({"--record", dir.file("plain"), "--plain", "--seed", std::to_string(SEED), "no"},
                   plan.input);
    EXPECT_EQ(plain.out, plan.transcript);
    EXPECT_EQ(read_file(dir.file("plain")), read_file(dir.file("j")));
}

// On screen a replay goes at its pace and ends with a line that waits for a
// key; the journal is left as it was.
TEST(JournalTerminal, AReplayOnScreenWaitsForAKeyAtTheEnd) {
    TempDir dir;
    const Plan plan = plan_reign();
    const std::string f = dir.file("j");
    const BinaryRun part =
        run_binary({"--record", f, "--plain", "--seed", std::to_string(SEED), "no"},
                   plan.answers[0].typed + plan.answers[1].typed + plan.answers[2].typed);
    ASSERT_EQ(part.status, 0);
    const std::string journal = read_file(f);
    Pty p({"--replay", f, "--pace", "1"});
    EXPECT_TRUE(p.wait_for("Запись окончена. Нажмите любую клавишу..."));
    p.send(" ");
    const PtyExit e = p.wait_exit();
    EXPECT_TRUE(e.exited && e.code == 0);
    EXPECT_TRUE(p.terminal_restored());
    EXPECT_EQ(read_file(f), journal);
}
