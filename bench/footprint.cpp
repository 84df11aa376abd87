// Footprint: the memory of `korolevstvo no` waiting at its main menu in an
// 80x25 pseudo-terminal, for each build of the game, against the floor program
// waiting for a key: resident memory (VmRSS) and the memory the process shares
// with no other (Private_Dirty); and the CPU ticks each uses over five seconds
// of waiting.
//
//     footprint [SECONDS [PROGRAM...]]    (other builds of the game)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/proc_figures.h"
#include "bench/programs.h"
#include "bench/pty_session.h"

namespace {

constexpr double TARGET = 1.25;

struct Figures {
    long rss, anon, file, hwm, dirty;
};

Figures memory(pid_t pid) {
    return {proc_kb(pid, "status", "VmRSS"), proc_kb(pid, "status", "RssAnon"),
            proc_kb(pid, "status", "RssFile"), proc_kb(pid, "status", "VmHWM"),
            proc_kb(pid, "smaps_rollup", "Private_Dirty")};
}

void print(const char* name, const Figures& m) {
    std::printf(
        "%s: resident %ld kB (%ld kB anonymous, %ld kB of files), peak %ld kB, "
        "private dirty %ld kB\n",
        name, m.rss, m.anon, m.file, m.hwm, m.dirty);
}

double ratio(long a, long b) {
    return static_cast<double>(a) / static_cast<double>(b);
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // A binary just built still has pages waiting to be written to disk, and
    // those count as the private dirty memory of the process that maps them.
    sync();
    const std::vector<Program> programs = programs_to_measure(argc, argv, 2);
    std::vector<std::unique_ptr<PtySession>> games;
    for (const Program& p : programs)
        games.push_back(std::make_unique<PtySession>(std::vector<std::string>{p.path, "no"}));
    PtySession floor({FLOOR_BIN});
    for (auto& g : games) g->settle(300, 5000);
    floor.settle(300, 5000);
    for (auto& g : games) {
        if (!g->contains("3. Выход.")) {
            std::printf("a screen is not the one expected:\n%s", g->dump().c_str());
            return 1;
        }
    }
    if (!floor.contains("нижняя граница")) {
        std::printf("the floor's screen is not the one expected:\n%s", floor.dump().c_str());
        return 1;
    }

    const Figures f = memory(floor.pid());
    print("the floor waiting for a key", f);
    for (std::size_t k = 0; k < games.size(); ++k) {
        const Figures g = memory(games[k]->pid());
        print(("at the main menu, " + programs[k].name).c_str(), g);
        std::printf("  ratios: resident %.2f, private dirty %.2f (targets: at most %.2f)\n",
                    ratio(g.rss, f.rss), ratio(g.dirty, f.dirty), TARGET);
    }

    std::vector<long> before;
    for (auto& g : games) before.push_back(cpu_ticks(g->pid()));
    const long f0 = cpu_ticks(floor.pid());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    std::printf("CPU over %d s of waiting, in ticks of 1/%ld s (target 0): the floor %ld", seconds,
                sysconf(_SC_CLK_TCK), cpu_ticks(floor.pid()) - f0);
    for (std::size_t k = 0; k < games.size(); ++k)
        std::printf(", %s %ld", programs[k].name.c_str(), cpu_ticks(games[k]->pid()) - before[k]);
    std::printf("\n");

    for (auto& g : games) g->send("3");
    floor.send("q");
    for (auto& g : games) g->settle(50, 2000);
    floor.settle(50, 2000);
    return 0;
}
