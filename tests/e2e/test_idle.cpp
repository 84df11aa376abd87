// Many players at once, each at the main menu in a terminal of their own:
// while they think, the programs must use no CPU at all, and then each one
// ends cleanly on its own key.
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/vterm_harness.h"
#include "tests/pty/proc_reader.h"

namespace {

constexpr int SESSIONS = 100;

// User and system time of a process in clock ticks, or -1.
long long cpu_ticks(pid_t pid) {
    ProcStat s;
    return read_proc_stat(pid, &s) ? s.cpu_ticks() : -1;
}

// How often a process has gone to sleep and been woken again (its voluntary
// context switches): a program that waits truly sleeps once.
long long wakeups(pid_t pid) {
    return proc_number(pid, "status", "voluntary_ctxt_switches");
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
