// How long the title screen takes in a real terminal. The game runs in an 80x25
// pseudo-terminal and its output is read through libvterm until the credit line
// stands complete; the median of several runs is set against the title's pauses.
//
//     title_duration [PROGRAM] [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/pty_session.h"
#include "console/utf8.h"
#include "screens/screens.h"
#include "screens/title_timing.h"

namespace {

constexpr int TIMEOUT_MS = 15000;

// One run: the milliseconds from the start of the program to the arrival of
// the credit line's last character, or a negative number if it never came.
double one_run(const char* program, const std::u32string& credit) {
    PtySession s({program, "--seed", "1"});
    const auto credit_shown = [&] {
        for (std::size_t k = 0; k < credit.size(); ++k)
            if (s.cell(title::CREDIT_ROW - 1, title::CREDIT_COL - 1 + static_cast<int>(k)).ch !=
                credit[k])
                return false;
        return true;
    };
    Clock::time_point at;
    const bool shown = s.read_until(credit_shown, TIMEOUT_MS, &at);
    // A key for the title, then the menu's item 3; read on until the program ends.
    s.send("x3");
    s.settle(200, 5000);
    return shown ? ms_between(s.started(), at) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const char* program = argc > 1 ? argv[1] : KOROLEVSTVO_BIN;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

    const std::u32string credit = utf8_decode(TITLE_CREDIT);
    const int typed = static_cast<int>(utf8_decode(TITLE_VERSION).size() + credit.size());
    const int pauses = title::FRAMES * title::FRAME_MS + typed * title::TYPE_MS;
    std::printf("title pauses: %d frames x %d ms + %d characters x %d ms = %d ms\n", title::FRAMES,
                title::FRAME_MS, typed, title::TYPE_MS, pauses);

    std::vector<double> times;
    for (int k = 1; k <= runs; ++k) {
        const double ms = one_run(program, credit);
        if (ms < 0) {
            std::printf("run %d: the credit line never appeared at row %d\n", k, title::CREDIT_ROW);
            return 1;
        }
        std::printf("run %d: %.1f ms\n", k, ms);
        times.push_back(ms);
    }
    // The last character is followed by one more pause of its own, so a title
    // with no cost of drawing at all would read (pauses - 12) / pauses here.
    const double m = median(times);
    std::printf("median %.1f ms against %d ms of pauses: ratio %.3f\n", m, pauses, m / pauses);
    return 0;
}
