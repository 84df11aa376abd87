// A recording run killed at random instants of a long reign and resumed each
// time, with the rest of the player's input, ends with the same journal and
// the same transcript as the run that was never killed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/journal_files.h"
#include "tests/support/run_binary.h"
#include "tests/support/varied_player.h"

namespace {

// The program with its standard input on a pipe the test writes into, its
// output thrown away.
struct Running {
    pid_t pid = -1;
    int in = -1;
};

Running start(const std::vector<std::string>& args, const std::string& err_file = "/dev/null") {
    int p[2];
    if (pipe(p) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(p[0], 0);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, 2);
        close(p[0]);
        close(p[1]);
        close(null);
        exec_binary(args);
    }
    close(p[0]);
    return {pid, p[1]};
}

void sleep_us(long us) {
    const struct timespec ts = {us / 1000000, (us % 1000000) * 1000};
    nanosleep(&ts, nullptr);
}

}  // namespace

TEST(JournalKills, KilledAtRandomAndResumedTheReignEndsAsIfNeverKilled) {
    signal(SIGPIPE, SIG_IGN);
    TempDir dir;
    uint32_t seed = 0;
    const Reign reign = fifty_year_reign(&seed);
    const std::vector<std::string> plain = {"--plain", "--seed", std::to_string(seed), "no"};
    const BinaryRun whole_run = run_binary(plain, reign.input);
    std::vector<std::string> rec = plain;
    rec.insert(rec.begin(), {"--record", dir.file("whole")});
    ASSERT_EQ(run_binary(rec, reign.input).status, 0);
    const std::string whole = read_file(dir.file("whole"));
    const Journal whole_j = parse_or_empty(whole);
    ASSERT_TRUE(whole_j.ended);
    ASSERT_EQ(plain_bytes(whole_j), reign.input);  // each input is one record
    ASSERT_GT(count_of(whole_run.out, "-й год правления"), 45);

    std::mt19937 dice(12345);
    constexpr int TRIALS = 24;
    int kills = 0;
    for (int trial = 0; trial < TRIALS; ++trial) {
        const std::string f = dir.file("j" + std::to_string(trial));
        std::vector<std::string> args = rec;
        args[1] = f;
        const int kills_here = 1 + static_cast<int>(dice() % 4);
        for (int run = 0;; ++run) {
            const Journal now = parse_or_empty(read_file(f));
            const std::string rest =
                run == 0 ? reign.input : plain_bytes(whole_j, now.records.size());
            if (run > 0) args = {"--resume", f, "--plain"};
            Running p = start(args);
            ASSERT_GT(p.pid, 0);
            if (run < kills_here) {
                // Some input, a moment, then SIGKILL wherever the program stands;
                // never before the journal has its header. The input is cut
                // short of the last key, the menu's exit, so the game cannot
                // end by itself before the kill, however slow the kill comes.
                const std::size_t n = dice() % rest.size();
                if (write(p.in, rest.data(), n) < 0) {
                }
                if (run == 0)
                    while (read_file(f).size() < 40) sleep_us(200);
                sleep_us(static_cast<long>(dice() % 20000));
                kill(p.pid, SIGKILL);
                close(p.in);
                int st = 0;
                waitpid(p.pid, &st, 0);
                ASSERT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) << trial << " run " << run;
                ++kills;
                continue;
            }
            ASSERT_EQ(write(p.in, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
            close(p.in);
            int st = 0;
            waitpid(p.pid, &st, 0);
            ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << trial << " run " << run;
            break;
        }
        ASSERT_EQ(read_file(f), whole) << trial;
        const BinaryRun replayed = run_binary({"--replay", f, "--plain"}, "");
        ASSERT_EQ(replayed.out, whole_run.out) << trial;
    }
    EXPECT_GE(kills, TRIALS);
}

// While one game keeps a journal, a second --resume of it is refused, and the
// file stays as the first game keeps it.
TEST(JournalKills, ASecondResumeWhileTheFirstRunsIsRefused) {
    signal(SIGPIPE, SIG_IGN);
    TempDir dir;
    const std::string f = dir.file("j");
    Running first = start({"--record", f, "--plain", "--seed", "5", "no"});
    ASSERT_GT(first.pid, 0);
    // The lock is taken before the file has its name: until then it is missing.
    BinaryRun second;
    for (int k = 0; k < 2000; ++k) {
        second = run_binary({"--resume", f, "--plain"}, "");
        if (second.err.find("ведёт другая") != std::string::npos) break;
        sleep_us(1000);
    }
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.err.rfind("korolevstvo: " + f +
                                   ": журнал сейчас ведёт другая запущенная игра (процесс " +
                                   std::to_string(first.pid) + ", запущенный ",
                               0),
              0u)
        << second.err;
    const std::string kept = read_file(f);
    ASSERT_EQ(write(first.in, "1", 1), 1);
    close(first.in);
    int st = 0;
    waitpid(first.pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    EXPECT_EQ(read_file(f), kept + "k 49\n");
}

namespace {

// Waits until the condition holds, for a few seconds at most.
bool eventually(const std::function<bool()>& holds) {
    for (int k = 0; k < 10000; ++k) {
        if (holds()) return true;
        sleep_us(1000);
    }
    return holds();
}

// Where the file's first n lines end.
std::size_t lines_end(const std::string& s, std::size_t n) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < n && at != std::string::npos; ++k) at = s.find('\n', at) + 1;
    return at;
}

}  // namespace

// A journal emptied, written over in place, removed or moved while the game
// runs: at the next year's start the game writes it out again (or follows
// it), and says so; killed after that, the reign resumes from it and ends as
// the reign that was never touched.
TEST(JournalKills, AJournalChangedUnderTheGameIsWrittenAgain) {
    signal(SIGPIPE, SIG_IGN);
    TempDir dir;
    uint32_t seed = 0;
    const Reign reign = fifty_year_reign(&seed);
    const std::vector<std::string> plain = {"--plain", "--seed", std::to_string(seed), "no"};
    const BinaryRun whole_run = run_binary(plain, reign.input);
    std::vector<std::string> rec = plain;
    rec.insert(rec.begin(), {"--record", dir.file("whole")});
    ASSERT_EQ(run_binary(rec, reign.input).status, 0);
    const std::string whole = read_file(dir.file("whole"));
    const Journal whole_j = parse_or_empty(whole);
    ASSERT_TRUE(whole_j.ended);
    ASSERT_GT(count_of(whole_run.out, "-й год правления"), 10);
    const std::string header = journal_header(seed);
    const auto header_lines =
        static_cast<std::size_t>(std::count(header.begin(), header.end(), '\n'));
    const std::size_t records = whole_j.records.size();
    // The input of the first n records, and the journal that holds them.
    const auto input_to = [&](std::size_t n) {
        const std::string all = plain_bytes(whole_j);
        return all.substr(0, all.size() - plain_bytes(whole_j, n).size());
    };
    const auto journal_to = [&](std::size_t n) {
        return whole.substr(0, lines_end(whole, header_lines + n));
    };
    const std::size_t first = records / 3, second = 2 * records / 3;

    struct Case {
        const char* name;
        std::function<void(const std::string& f)> act;
        std::string resumed;  // where the journal is found afterwards, beside f
        std::string told;     // what standard error says of it
    };
    const std::vector<Case> cases = {
        {"emptied", [](const std::string& f) { ASSERT_EQ(truncate(f.c_str(), 0), 0); }, "",
         ": журнал изменён во время игры и записан заново"},
        {"written over with an older copy",
         [&](const std::string& f) { write_file(f, journal_to(first / 2)); }, "",
         ": журнал изменён во время игры и записан заново"},
        {"removed", [](const std::string& f) { ASSERT_EQ(unlink(f.c_str()), 0); }, "",
         ": журнал удалён во время игры и записан заново"},
        {"removed, another file at its name",
         [](const std::string& f) {
             ASSERT_EQ(unlink(f.c_str()), 0);
             write_file(f, "other\n");
         },
         ".1",
         ": журнал удалён во время игры, а на его месте теперь другой файл; журнал записан "
         "заново рядом: "},
        {"moved",
         [](const std::string& f) { ASSERT_EQ(rename(f.c_str(), (f + ".moved").c_str()), 0); },
         ".moved",
         ": журнал больше не лежит под этим именем, но не удалён; партия пишется в него там, "
         "где он теперь\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string f = dir.file(std::string("j-") + std::to_string(&c - cases.data()));
        const std::string err = f + ".err";
        Running p = start({"--record", f, "--plain", "--seed", std::to_string(seed), "no"}, err);
        ASSERT_GT(p.pid, 0);
        const std::string to_first = input_to(first);
        ASSERT_EQ(write(p.in, to_first.data(), to_first.size()),
                  static_cast<ssize_t>(to_first.size()));
        ASSERT_TRUE(eventually([&] { return read_file(f) == journal_to(first); }));
        c.act(f);
        const std::string more = input_to(second).substr(to_first.size());
        ASSERT_EQ(write(p.in, more.data(), more.size()), static_cast<ssize_t>(more.size()));
        const std::string at = f + c.resumed;
        // A year began meanwhile: the journal stands whole again.
        EXPECT_TRUE(eventually([&] { return read_file(at) == journal_to(second); }));
        kill(p.pid, SIGKILL);
        close(p.in);
        waitpid(p.pid, nullptr, 0);
        const std::string said = read_file(err);
        EXPECT_EQ(said.rfind("korolevstvo: " + f + c.told, 0), 0u) << said;
        if (c.resumed == ".1") {
            EXPECT_NE(said.find(at), std::string::npos) << said;
        }
        if (c.resumed == ".1") {
            EXPECT_EQ(read_file(f), "other\n");  // left alone
        }

        const BinaryRun rest =
            run_binary({"--resume", at, "--plain"}, plain_bytes(whole_j, second));
        EXPECT_EQ(rest.status, 0) << rest.err;
        EXPECT_EQ(read_file(at), whole);
        EXPECT_EQ(run_binary({"--replay", at, "--plain"}, "").out, whole_run.out);
    }
}
