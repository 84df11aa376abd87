// Start-up: from the exec of `korolevstvo no` in an 80x25 pseudo-terminal to
// the last byte of its main menu, against the floor program's exec to its one
// line drawn. The two are started in turn, so both meet the same machine.
//
//     startup [RUNS [PROGRAM [FLOOR]]]    (another build of the game, another floor)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/pty_session.h"

namespace {

constexpr int QUIET_MS = 150;  // nothing more for this long: the screen is drawn
constexpr int FIRST_MS = 5000;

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
    const std::vector<std::string> game = {argc > 2 ? argv[2] : KOROLEVSTVO_BIN, "no"};
    const std::vector<std::string> floor = {argc > 3 ? argv[3] : FLOOR_BIN};
    const char* menu_end = "3. Выход.";
    const char* floor_line = "нижняя граница";

    // Once each, untimed, so that neither pays alone for a cold cache.
    if (one_start(game, menu_end, "3") < 0 || one_start(floor, floor_line, "q") < 0) return 1;

    std::vector<double> g, f;
    for (int k = 0; k < runs; ++k) {
        const double tg = one_start(game, menu_end, "3");
        const double tf = one_start(floor, floor_line, "q");
        if (tg < 0 || tf < 0) return 1;
        g.push_back(tg);
        f.push_back(tf);
    }
    const double mg = median(g), mf = median(f);
    std::printf("exec to the main menu drawn (korolevstvo no): median %.2f ms of %d\n", mg, runs);
    std::printf("exec to the floor's line drawn:               median %.2f ms of %d\n", mf, runs);
    std::printf("start-up ratio %.2f (target: at most 1.25)\n", mg / mf);
    return 0;
}
