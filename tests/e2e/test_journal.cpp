// The journal in a real terminal: a recorded reign killed with SIGKILL where
// the game waits (a menu, a y/n question, a half-typed number, a key pause,
// the exchange) and resumed shows the same screen, and then ends as the run
// that was never killed; a run recorded here replays in the plain console as
// the plain console plays it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/vterm_harness.h"
#include "tests/support/harness.h"
#include "tests/support/journal_files.h"
#include "tests/support/run_binary.h"
#include "tests/support/varied_player.h"

namespace {

constexpr uint32_t SEED = 1000;

// One answer of the player: what the game had just written, and the keys.
struct Answer {
    std::string prompt;  // the end of the text before it
    std::string typed;   // as the plain console reads it
    int year = 0;        // the year of the reign it is given in (0: before the first)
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
            plan.answers.push_back(
                {s.substr(s.size() > 80 ? s.size() - 80 : 0), a, count_of(s, "-й год правления")});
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

namespace {

// The first answer given in that year of the reign.
std::size_t first_answer_in(const Plan& plan, int year) {
    for (std::size_t a = 0; a < plan.answers.size(); ++a)
        if (plan.answers[a].year >= year) return a;
    return plan.answers.size();
}

// The lines a journal holds once the game took the first n answers.
std::size_t journal_lines(const Plan& plan, std::size_t n) {
    return static_cast<std::size_t>(JournalHeader{}.lines()) + records_of(plan, n);
}

}  // namespace

// A journal removed during play is written out again at the next year's
// start (beside the file that took its name, if one did), and the player is
// told: on the row under the game's screen, over its last row until a key
// where the terminal has no row to spare, on standard error in plain text;
// the terminal console tells it once more as it ends. The journal replays
// the whole reign.
TEST(JournalTerminal, ARemovedJournalIsWrittenAgainAndToldWhereThePlayerLooks) {
    TempDir dir;
    const Plan plan = plan_reign();
    const std::size_t year_1 = first_answer_in(plan, 1), year_2 = first_answer_in(plan, 2);
    ASSERT_LT(year_2, plan.answers.size());
    struct Case {
        const char* name;
        int rows;
        bool plain;
        bool replaced;  // another file put at the name, not the journal removed
    };
    const Case cases[] = {
        {"a terminal with a row under the screen", 26, false, false},
        {"a terminal with no row to spare", 25, false, true},
        {"the plain console in a terminal", 25, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string f = dir.file("j");
        unlink(f.c_str());
        unlink((f + ".1").c_str());
        std::vector<std::string> args = record_args(f);
        if (c.plain) args.push_back("--plain");
        // Wide enough for the line on standard error to stand on one row.
        Pty p(args, 200, c.rows);
        ASSERT_TRUE(p.wait_for("3. Выход."));
        p.send(keys_of(plan, 0, year_1 + 1));
        ASSERT_TRUE(p.wait_until([&] {
            return lines_in(f) == journal_lines(plan, year_1 + 1) && p.waiting_for_input();
        }));
        if (c.replaced) {
            write_file(dir.file("other"), "other\n");
            ASSERT_EQ(rename(dir.file("other").c_str(), f.c_str()), 0);
        } else {
            ASSERT_EQ(unlink(f.c_str()), 0);
        }
        const std::string told =
            "korolevstvo: " + f +
            (c.replaced ? ": журнал удалён во время игры, а на его месте теперь другой файл; "
                          "журнал записан заново рядом: " +
                              f + ".1"
                        : ": журнал удалён во время игры и записан заново");
        // Up to the first question of the second year: the year's start saw it.
        p.send(keys_of(plan, year_1 + 1, year_2));
        if (c.rows == 26) {
            EXPECT_TRUE(p.expect_terminal_text(
                26, 61, "Журнал партии удалили во время игры: он записан заново."));
        } else if (c.plain) {
            EXPECT_TRUE(p.wait_for(told));
        } else {
            const std::string over =
                "Журнал удалили, на его месте другой файл: журнал записан рядом, в «j.1».";
            EXPECT_TRUE(p.expect_text(25, 1, over));
            EXPECT_TRUE(p.wait_until([&] { return p.waiting_for_input(); }));
            const std::string before = p.game_screen_text();
            // The next key gives the row back to the game.
            const std::string keys = keys_of(plan, year_2, year_2 + 1);
            p.send(keys.substr(0, 1));
            EXPECT_TRUE(p.wait_until([&] {
                return p.waiting_for_input() &&
                       p.game_screen_text().find(over) == std::string::npos;
            }));
            p.send(keys.substr(1));
        }
        EXPECT_TRUE(p.wait_until([&] { return p.waiting_for_input(); }));
        if (!c.plain) {
            EXPECT_EQ(p.screen_text().find(told), std::string::npos);  // not yet
        }
        p.send(keys_of(plan, c.rows == 25 && !c.plain ? year_2 + 1 : year_2, plan.answers.size()));
        const PtyExit e = p.wait_exit();
        EXPECT_TRUE(e.exited && e.code == 0);
        if (!c.plain) {
            EXPECT_TRUE(p.wait_for(told));
        }
        EXPECT_TRUE(p.terminal_restored());
        const std::string journal = c.replaced ? f + ".1" : f;
        EXPECT_EQ(run_binary({"--replay", journal, "--plain"}, "").out, plan.transcript);
        if (c.replaced) {
            EXPECT_EQ(read_file(f), "other\n");
        }
    }
}

namespace {

// A process other than the game that holds the journal's lock, as a frozen
// game would, and ignores what it is told to ignore.
struct Holder {
    pid_t pid = -1;
    ~Holder() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Starts a holder of the file's lock that ignores the signals given (and runs
// as another user, when uid is not -1); returns once it holds the lock.
void hold(Holder* h, const std::string& file, const std::vector<int>& ignored, uid_t uid) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    h->pid = fork();
    if (h->pid == 0) {
        // A game as the system names it, whom --take-over may end.
        prctl(PR_SET_NAME, "korolevstvo");
        for (const int sig : ignored) signal(sig, SIG_IGN);
        const int fd = open(file.c_str(), O_RDWR);
        if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
        if (uid != static_cast<uid_t>(-1) && setuid(uid) != 0) _exit(1);
        if (write(ready[1], "!", 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
}

// The status a holder ended with (128 + signal), or -1 while it runs.
int ended_with(Holder* h) {
    int st = 0;
    if (waitpid(h->pid, &st, 0) != h->pid) return -1;
    h->pid = -1;
    return WIFSIGNALED(st) ? 128 + WTERMSIG(st) : WEXITSTATUS(st);
}

}  // namespace

// A game whose connection went dead still holds its journal: another
// --resume names it and how to end it, and --resume --take-over ends it, by
// the hang-up, or SIGTERM a second later, or SIGKILL after three, and goes on
// from what it wrote. Only a game of the same user is ended.
TEST(JournalTerminal, AFrozenGameIsNamedAndTakenOver) {
    signal(SIGPIPE, SIG_IGN);
    TempDir dir;
    const Plan plan = plan_reign();
    const std::size_t mid = answer_at(plan, "(y/n)? ");
    ASSERT_LT(mid, plan.answers.size());
    const std::string f = dir.file("j");
    const std::string rest = [&] {
        std::string s;
        for (std::size_t a = mid; a < plan.answers.size(); ++a) s += plan.answers[a].typed;
        return s;
    }();
    const std::string hint =
        "; если она зависла или связь с ней оборвалась, завершите её и "
        "продолжите здесь: korolevstvo --resume " +
        f + " --take-over\n";

    // The game itself, waiting in a terminal, then stopped as well.
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "a stopped game" : "a game waiting for a dead terminal");
        unlink(f.c_str());
        Pty a(record_args(f));
        ASSERT_TRUE(a.wait_for("3. Выход."));
        a.send(keys_of(plan, 0, mid));
        ASSERT_TRUE(a.wait_until(
            [&] { return lines_in(f) == journal_lines(plan, mid) && a.waiting_for_input(); }));
        const std::string screen = a.game_screen_text();
        if (stopped) {
            a.signal(SIGSTOP);
            ASSERT_TRUE(a.wait_stopped());
        }
        const BinaryRun refused = run_binary({"--resume", f, "--plain"}, "");
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err.rfind("korolevstvo: " + f +
                                        ": журнал сейчас ведёт другая запущенная игра (процесс " +
                                        std::to_string(a.pid()) + ", запущенный ",
                                    0),
                  0u)
            << refused.err;
        EXPECT_TRUE(refused.err.ends_with(hint)) << refused.err;

        Pty c({"--resume", f, "--take-over"});
        EXPECT_TRUE(c.expect_screen(screen));
        const PtyExit old = a.wait_exit();
        EXPECT_TRUE(old.exited && old.code == 128 + SIGHUP) << old.code;
        c.send(keys_of(plan, mid, plan.answers.size()));
        const PtyExit e = c.wait_exit();
        EXPECT_TRUE(e.exited && e.code == 0);
        EXPECT_TRUE(c.terminal_restored());
        EXPECT_EQ(run_binary({"--replay", f, "--plain"}, "").out, plan.transcript);
    }

    // Other processes that hold it and will not end by the hang-up.
    struct Case {
        const char* name;
        std::vector<int> ignored;
        int ends_with;  // 128 + the signal that ends it
    };
    const std::vector<Case> cases = {
        {"a process deaf to the hang-up", {SIGHUP}, 128 + SIGTERM},
        {"a process deaf to the hang-up and SIGTERM", {SIGHUP, SIGTERM}, 128 + SIGKILL},
    };
    std::string part;
    for (std::size_t a = 0; a < mid; ++a) part += plan.answers[a].typed;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        unlink(f.c_str());
        ASSERT_EQ(run_binary({"--record", f, "--plain", "--seed", std::to_string(SEED), "no"}, part)
                      .status,
                  0);
        Holder h;
        hold(&h, f, k.ignored, static_cast<uid_t>(-1));
        const BinaryRun r = run_binary({"--resume", f, "--plain", "--take-over"}, rest);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ended_with(&h), k.ends_with);
        EXPECT_EQ(r.out.find("korolevstvo"), std::string::npos);
        EXPECT_EQ(run_binary({"--replay", f, "--plain"}, "").out, plan.transcript);
    }

    // A program that is not the game is never signalled: flock(1) holding
    // the journal for its child.
    {
        SCOPED_TRACE("flock");
        unlink(f.c_str());
        ASSERT_EQ(run_binary({"--record", f, "--plain", "--seed", std::to_string(SEED), "no"}, part)
                      .status,
                  0);
        Holder h;
        h.pid = fork();
        if (h.pid == 0) {
            setpgid(0, 0);
            execlp("flock", "flock", "-x", f.c_str(), "sleep", "100", static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(h.pid, h.pid);
        const int fd = open(f.c_str(), O_RDONLY);
        int tries = 0;
        while (flock(fd, LOCK_EX | LOCK_NB) == 0 && ++tries < 5000) {
            flock(fd, LOCK_UN);
            usleep(1000);
        }
        close(fd);
        ASSERT_LT(tries, 5000);
        const BinaryRun r = run_binary({"--resume", f, "--plain", "--take-over"}, rest);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("korolevstvo: " + f +
                                  ": журнал держит не игра, а программа «flock» (процесс " +
                                  std::to_string(h.pid) + ", запущенный ",
                              0),
                  0u)
            << r.err;
        EXPECT_EQ(kill(h.pid, 0), 0);  // left alone
        kill(-h.pid, SIGKILL);
    }

    // Another user's game is never ended (a holder of another user can only
    // be made by root).
    if (geteuid() == 0) {
        unlink(f.c_str());
        ASSERT_EQ(run_binary({"--record", f, "--plain", "--seed", std::to_string(SEED), "no"}, part)
                      .status,
                  0);
        Holder h;
        hold(&h, f, {}, 65534);
        const std::string before = read_file(f);
        const BinaryRun r = run_binary({"--resume", f, "--plain", "--take-over"}, rest);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(
            r.err.rfind("korolevstvo: " + f + ": журнал ведёт игра другого пользователя (процесс " +
                            std::to_string(h.pid) + ", запущенный ",
                        0),
            0u)
            << r.err;
        EXPECT_TRUE(r.err.ends_with("); --take-over завершает только свои игры\n")) << r.err;
        EXPECT_EQ(kill(h.pid, 0), 0);  // still there
        EXPECT_EQ(read_file(f), before);
    }
}

// During a replay on screen the keys are the replay's: Space pauses and goes
// on, + and - halve and double the pause, Right or Enter shows the next input
// at once, q, Esc or Ctrl-C ends it; anything else is dropped, and nothing
// typed is left for the last wait or for the shell.
TEST(JournalTerminal, TheReplaysKeysSteerIt) {
    TempDir dir;
    const Plan plan = plan_reign();
    const std::size_t inputs = 8;
    std::string typed;
    for (std::size_t a = 0; a < inputs; ++a) typed += plan.answers[a].typed;
    const std::string f = dir.file("j");
    ASSERT_EQ(
        run_binary({"--record", f, "--plain", "--seed", std::to_string(SEED), "no"}, typed).status,
        0);
    const std::string journal = read_file(f);
    // The last line of what the game wrote before the answer a.
    const auto asked = [&](std::size_t a) {
        std::string p = plan.answers[a].prompt;
        while (!p.empty() && (p.back() == '\n' || p.back() == ' ')) p.pop_back();
        return p.substr(p.rfind('\n') == std::string::npos ? 0 : p.rfind('\n') + 1);
    };
    const std::string over = "Запись окончена. Нажмите любую клавишу...";
    // Waits for the replay to stand still, and says whether it stands short
    // of the end.
    const auto short_of_end = [&](Pty& p) {
        return p.wait_until([&] { return p.waiting_for_input(); }) &&
               p.screen_text().find(over) == std::string::npos;
    };
    {
        Pty p({"--replay", f, "--pace", "100000"});
        ASSERT_TRUE(p.wait_for("3. Выход."));
        p.send(std::string("x") + key::RIGHT);  // x does nothing; Right: the first input
        EXPECT_TRUE(p.wait_for(asked(1)));
        p.send(key::ENTER);
        EXPECT_TRUE(p.wait_for(asked(2)));
        // Paused, even with no pause before each input, one step at a time;
        // the last row says so meanwhile.
        const std::string paused = "Пауза. Пробел — дальше, Enter — следующий ввод, q — конец.";
        p.send(" ++++++++++++++++++");
        EXPECT_TRUE(p.expect_text(25, 1, paused));
        p.send(key::RIGHT);
        EXPECT_TRUE(p.wait_for(asked(3)));
        EXPECT_TRUE(short_of_end(p));
        EXPECT_TRUE(p.expect_text(25, 1, paused));
        // The pause doubled back to its longest: going on, it waits again.
        p.send("------------------ ");
        EXPECT_TRUE(p.wait_until([&] {
            return p.took_typed() && p.game_screen_text().find("Пауза") == std::string::npos;
        }));
        p.send(key::RIGHT);
        EXPECT_TRUE(p.wait_for(asked(4)));
        EXPECT_TRUE(short_of_end(p));
        // Halved back to none: the rest at once, then the last line waits.
        p.send("++++++++++++++++++");
        EXPECT_TRUE(p.wait_for(over));
        EXPECT_TRUE(p.wait_until([&] { return p.waiting_for_input(); }));
        EXPECT_EQ(p.unread_input(), "");
        p.send(" ");
        const PtyExit e = p.wait_exit();
        EXPECT_TRUE(e.exited && e.code == 0);
        EXPECT_TRUE(p.terminal_restored());
    }
    struct Way {
        const char* name;
        std::string key;
        int status;
    };
    const Way ways[] = {{"q", "q", 0}, {"Esc", key::ESC, 0}, {"Ctrl-C", key::CTRL_C, 130}};
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        Pty p({"--replay", f, "--pace", "100000"});
        ASSERT_TRUE(p.wait_for("3. Выход."));
        p.send("abc" + w.key);
        const PtyExit e = p.wait_exit();
        EXPECT_TRUE(e.exited && e.code == w.status) << e.code;
        EXPECT_TRUE(p.terminal_restored());
        EXPECT_EQ(p.unread_input(), "");
    }
    EXPECT_EQ(read_file(f), journal);  // a replay only reads
}

// Two take-overs of one frozen game at once: one wins and plays on; the
// other names the winner, which holds the journal now, not the game that
// was ended.
TEST(JournalTerminal, TheLoserOfTwoTakeOversNamesTheWinner) {
    signal(SIGPIPE, SIG_IGN);
    TempDir dir;
    const std::string f = dir.file("j");
    ASSERT_EQ(
        run_binary({"--record", f, "--plain", "--seed", std::to_string(SEED), "no"}, "1").status,
        0);
    Holder old;
    hold(&old, f, {SIGHUP}, static_cast<uid_t>(-1));  // ends by SIGTERM, a second on
    struct Taker {
        pid_t pid = -1;
        int in = -1;
        std::string err;
    };
    Taker takers[2];
    for (int k = 0; k < 2; ++k) {
        Taker& t = takers[k];
        t.err = dir.file("err" + std::to_string(k));
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        t.pid = fork();
        if (t.pid == 0) {
            dup2(p[0], 0);
            close(p[1]);
            if (k == 1) close(takers[0].in);
            const int null = open("/dev/null", O_WRONLY);
            const int err = open(t.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(null, 1);
            dup2(err, 2);
            exec_binary({"--resume", f, "--plain", "--take-over"});
        }
        close(p[0]);
        t.in = p[1];  // held open: the winner waits for its input
    }
    EXPECT_EQ(ended_with(&old), 128 + SIGTERM);
    // The loser gives up within the take-over's five seconds.
    int loser = -1;
    for (int ms = 0; ms < Pty::limit_ms(10000) && loser < 0; ms += 10) {
        for (int k = 0; k < 2; ++k) {
            int st = 0;
            if (waitpid(takers[k].pid, &st, WNOHANG) == takers[k].pid) {
                EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 2);
                loser = k;
            }
        }
        usleep(10000);
    }
    ASSERT_GE(loser, 0);
    const Taker& winner = takers[1 - loser];
    EXPECT_EQ(kill(winner.pid, 0), 0);
    const std::string said = read_file(takers[loser].err);
    EXPECT_EQ(said.rfind("korolevstvo: " + f +
                             ": журнал уже перехватила другая запущенная игра (процесс " +
                             std::to_string(winner.pid) + ", запущенный ",
                         0),
              0u)
        << said;
    close(winner.in);
    int st = 0;
    waitpid(winner.pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    close(takers[loser].in);
}
