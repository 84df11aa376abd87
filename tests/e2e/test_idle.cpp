// Many players at once, each at the main menu in a terminal of their own:
// while they think, the programs must use no CPU at all, and then each one
// ends cleanly on its own key.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/vterm_harness.h"

namespace {

constexpr int SESSIONS = 100;

// User and system time of a process in clock ticks, from /proc.
long long cpu_ticks(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // After the command's closing parenthesis: the state is field 3, utime
    // and stime fields 14 and 15.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream in(stat.substr(close + 2));
    std::string field;
    long long ticks = 0;
    for (int k = 3; k <= 15 && in >> field; ++k)
        if (k == 14 || k == 15) ticks += std::atoll(field.c_str());
    return ticks;
}

// How often a process has gone to sleep and been woken again (its voluntary
// context switches), from /proc: a program that waits truly sleeps once.
long long wakeups(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    const std::string field = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(f, line);)
        if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + field.size());
    return -1;
}

}  // namespace

TEST(IdleSessions, AHundredAtTheMenuUseNoCpuAndEndCleanly) {
    std::vector<std::unique_ptr<Pty>> sessions;
    for (int k = 0; k < SESSIONS; ++k)
        sessions.push_back(
            std::make_unique<Pty>(std::vector<std::string>{"--seed", std::to_string(k), "no"}));
    for (int k = 0; k < SESSIONS; ++k)
        ASSERT_TRUE(sessions[k]->expect_text(13, 33, "3. Выход.")) << "session " << k;

    // Every one of them is waiting for a key now; over two seconds of it a
    // program that spins would gather ticks, and one that polls wake-ups.
    std::vector<long long> ticks(SESSIONS), woken(SESSIONS);
    for (int k = 0; k < SESSIONS; ++k) {
        ticks[k] = cpu_ticks(sessions[k]->pid());
        woken[k] = wakeups(sessions[k]->pid());
        ASSERT_GE(ticks[k], 0);
        ASSERT_GE(woken[k], 0);
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    for (int k = 0; k < SESSIONS; ++k) {
        const pid_t pid = sessions[k]->pid();
        EXPECT_LE(cpu_ticks(pid) - ticks[k], 1) << "session " << k << " used CPU while it waited";
        EXPECT_LE(wakeups(pid) - woken[k], 1) << "session " << k << " woke up while it waited";
    }

    for (auto& p : sessions) p->send("3");
    for (int k = 0; k < SESSIONS; ++k) {
        const PtyExit e = sessions[k]->wait_exit();
        ASSERT_TRUE(e.exited) << "session " << k;
        EXPECT_EQ(e.code, 0) << "session " << k;
        EXPECT_TRUE(sessions[k]->terminal_restored()) << "session " << k;
    }
}
