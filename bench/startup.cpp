// Start-up: from the exec of `korolevstvo no` in an 80x25 pseudo-terminal to
// the last byte of its main menu, for each build of the game, against the
// floor program's exec to its one line drawn; and, to read beside it, against
// the page floor's exec to a whole screen of text drawn, as the game's menu
// fills the screen. They are started in turn, so all meet the same machine.
//
//     startup [RUNS [PROGRAM...]]    (other builds of the game)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/programs.h"
#include "bench/pty_session.h"

namespace {

constexpr int QUIET_MS = 150;  // nothing more for this long: the screen is drawn
constexpr int FIRST_MS = 5000;
constexpr double TARGET = 1.10;

// One start: the milliseconds from the fork to the last byte of the first
// screen, or a negative number when the screen is not the one expected.
double one_start(const std::vector<std::string>& argv, const char* shows, const char* quit) {
    PtySession s(argv);
    const Burst b = s.settle(QUIET_MS, FIRST_MS);
    const bool drawn = b.any && s.contains(shows);
    if (!drawn)
        std::printf("%s: no \"%s\" on the screen:\n%s", argv[0].c_str(), shows, s.dump().c_str());
    s.send(quit);
    s.settle(50, 2000);
    s.finish();
    return drawn ? ms_between(s.started(), b.last) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::vector<Program> programs = programs_to_measure(argc, argv, 2);
    const std::vector<std::string> floor = {FLOOR_BIN};
    const std::vector<std::string> page_floor = {FLOOR_BIN, "page"};
    const char* menu_end = "3. Выход.";
    const char* floor_line = "нижняя граница";
    const char* floor_page = "нижняя граница страницы";

    // Once each, untimed, so that none pays alone for a cold cache.
    for (const Program& p : programs)
        if (one_start({p.path, "no"}, menu_end, "3") < 0) return 1;
    if (one_start(floor, floor_line, "q") < 0 || one_start(page_floor, floor_page, "q") < 0)
        return 1;

    std::vector<std::vector<double>> g(programs.size());
    std::vector<double> f, fp;
    for (int k = 0; k < runs; ++k) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const double t = one_start({programs[p].path, "no"}, menu_end, "3");
            if (t < 0) return 1;
            g[p].push_back(t);
        }
        const double tf = one_start(floor, floor_line, "q");
        const double tp = one_start(page_floor, floor_page, "q");
        if (tf < 0 || tp < 0) return 1;
        f.push_back(tf);
        fp.push_back(tp);
    }
    const double mf = median(f), mp = median(fp);
    std::printf("exec to the floor's line drawn:        median %.2f ms of %d\n", mf, runs);
    std::printf("exec to the page floor's screen drawn: median %.2f ms of %d\n", mp, runs);
    for (std::size_t p = 0; p < programs.size(); ++p) {
        const double mg = median(g[p]);
        std::printf(
            "exec to the main menu drawn, %s: median %.2f ms, ratio %.2f (target: at most "
            "%.2f); %.2f to the page floor\n",
            programs[p].name.c_str(), mg, mg / mf, TARGET, mg / mp);
    }
    return 0;
}
