// Many sessions at once: the sum of the proportional set size (Pss of
// /proc/PID/smaps_rollup: each page shared by n processes counts 1/n to each)
// of 100 sessions of `korolevstvo no` waiting at the main menu, each in its own
// 80x25 pseudo-terminal, for each build of the game, against 100 floor
// programs waiting for a key. It is what a machine's memory pays for them.
//
//     sessions [COUNT [PROGRAM...]]    (other builds of the game)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/proc_figures.h"
#include "bench/programs.h"
#include "bench/pty_session.h"

namespace {

constexpr double TARGET = 1.25;

// Starts count sessions of argv, waits until each shows its first screen, and
// gives the sum of their Pss in kB (-1 if a screen did not come).
long pss_sum(const std::vector<std::string>& argv, int count, const char* shows, const char* quit) {
    std::vector<std::unique_ptr<PtySession>> all;
    for (int k = 0; k < count; ++k) all.push_back(std::make_unique<PtySession>(argv));
    long sum = 0;
    for (auto& s : all) {
        for (int tries = 0; tries < 50 && !s->contains(shows); ++tries) s->settle(30, 2000);
        if (!s->contains(shows)) {
            std::printf("%s: no \"%s\" on the screen:\n%s", argv[0].c_str(), shows,
                        s->dump().c_str());
            return -1;
        }
    }
    for (auto& s : all) sum += proc_kb(s->pid(), "smaps_rollup", "Pss");
    for (auto& s : all) s->send(quit);
    for (auto& s : all) s->finish();
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    // A binary just built still has pages waiting to be written to disk, and
    // those count as the private dirty memory of the process that maps them.
    sync();
    const std::vector<Program> programs = programs_to_measure(argc, argv, 2);
    const long floor = pss_sum({FLOOR_BIN}, count, "нижняя граница", "q");
    if (floor <= 0) return 1;
    std::printf("Pss of %d floor programs waiting: %ld kB (%ld kB each)\n", count, floor,
                floor / count);
    for (const Program& p : programs) {
        const long sum = pss_sum({p.path, "no"}, count, "3. Выход.", "3");
        if (sum <= 0) return 1;
        std::printf(
            "Pss of %d sessions at the main menu, %s: %ld kB (%ld kB each), ratio %.2f "
            "(target: at most %.2f)\n",
            count, p.name.c_str(), sum, sum / count,
            static_cast<double>(sum) / static_cast<double>(floor), TARGET);
    }
    return 0;
}
