// Many games at once: 200 copies of the real program in the plain console, each
// playing its own reign, must each write exactly what the same game writes alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/run_binary.h"
#include "tests/support/varied_player.h"

namespace {

constexpr int SESSIONS = 200;

struct Session {
    uint32_t seed;
    Reign reign;  // the game played in this process, typed input and all
};

// Several years of a reign for each session, some with two games or the rules.
std::vector<Session> plan_sessions() {
    std::vector<Session> v;
    for (int k = 0; k < SESSIONS; ++k) {
        const uint32_t seed = 1000 + 7919u * static_cast<uint32_t>(k);
        const ReignPlan plan{1 + (k % 4 == 0), 3 + k % 8, k % 10 == 0};
        v.push_back({seed, record_reign(seed, static_cast<uint32_t>(k) + 1, plan)});
    }
    return v;
}

std::vector<std::string> args_of(uint32_t seed) {
    return {"--plain", "--seed", std::to_string(seed), "no"};
}

struct Concurrent {
    std::string out;
    int status = -1;
};

// Starts every session before any of them gets its input, so that all of them
// run at the same time; each writes into its own file.
std::vector<Concurrent> run_all_at_once(const std::vector<Session>& sessions) {
    char tmpl[] = "/tmp/korolevstvo-load-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<pid_t> pids;
    std::vector<int> feeds;
    for (std::size_t k = 0; k < sessions.size(); ++k) {
        int in[2];
        if (pipe(in) != 0) break;
        const std::string out_path = dir + "/" + std::to_string(k);
        const pid_t pid = fork();
        if (pid == 0) {
            const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(in[0], 0);
            dup2(out, 1);
            dup2(out, 2);
            for (int fd : {in[0], in[1], out}) close(fd);
            for (int fd : feeds) close(fd);
            exec_binary(args_of(sessions[k].seed));
        }
        close(in[0]);
        pids.push_back(pid);
        feeds.push_back(in[1]);
    }
    // Every program is now waiting at its main menu. They get their input a
    // little at a time, in turn, so that all of them play at once.
    constexpr std::size_t CHUNK = 64;
    std::vector<std::size_t> done(feeds.size(), 0);
    for (bool left = true; left;) {
        left = false;
        for (std::size_t k = 0; k < feeds.size(); ++k) {
            const std::string& input = sessions[k].reign.input;
            if (feeds[k] < 0) continue;
            const std::size_t len = std::min(CHUNK, input.size() - done[k]);
            const ssize_t n = len ? write(feeds[k], input.data() + done[k], len) : 0;
            if (n > 0) done[k] += static_cast<std::size_t>(n);
            if (n <= 0 || done[k] == input.size()) {
                close(feeds[k]);
                feeds[k] = -1;
            } else {
                left = true;
            }
        }
    }
    std::vector<Concurrent> results(pids.size());
    for (std::size_t k = 0; k < pids.size(); ++k) {
        int st = 0;
        waitpid(pids[k], &st, 0);
        results[k].status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        const std::string path = dir + "/" + std::to_string(k);
        results[k].out = read_file(path);
        unlink(path.c_str());
    }
    rmdir(dir.c_str());
    return results;
}

}  // namespace

TEST(Load, TwoHundredGamesAtOnceEachWriteWhatTheyWriteAlone) {
    const std::vector<Session> sessions = plan_sessions();
    std::vector<BinaryRun> alone;
    int years = 0;
    for (const Session& s : sessions) {
        // The recorded input plays real reigns and leaves by the main menu's exit.
        ASSERT_EQ(s.reign.status, 0);
        ASSERT_TRUE(ends_with(s.reign.out, "3. Выход.\n")) << s.seed;
        years += count_of(s.reign.out, "Состояние Ваших дел на ");
        alone.push_back(run_binary(args_of(s.seed), s.reign.input));
        ASSERT_EQ(alone.back().status, 0) << s.seed;
        ASSERT_EQ(alone.back().out, s.reign.out)
            << "the program alone differs from the record, seed " << s.seed;
    }

    EXPECT_GE(years, 3 * SESSIONS);  // several years a session

    const std::vector<Concurrent> together = run_all_at_once(sessions);
    ASSERT_EQ(together.size(), sessions.size());
    for (std::size_t k = 0; k < sessions.size(); ++k) {
        EXPECT_EQ(together[k].status, 0) << "session " << k;
        EXPECT_TRUE(together[k].out == alone[k].out)
            << "session " << k << " (seed " << sessions[k].seed << ") differs from its run alone";
    }
}
