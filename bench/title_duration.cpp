// How long the title screen takes in a real terminal. The game runs in an 80x25
// pseudo-terminal and its output is read through libvterm until the credit line
// stands complete; the median of several runs is set against the title's pauses.
//
//     title_duration [PROGRAM] [RUNS]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/utf8.h"
#include "screens/screens.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ROWS = 25;
constexpr int COLS = 80;
constexpr int FRAMES = 22 + 26;  // the first word's frames, then the second's
constexpr int FRAME_MS = 20;
constexpr int TYPE_MS = 12;
constexpr int CREDIT_COL = 21;
constexpr int CREDIT_ROW = 22;
constexpr auto TIMEOUT = std::chrono::seconds(15);

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The characters of len cells of a row from column col (both from 1).
std::u32string cells(VTermScreen* vs, int row, int col, int len) {
    std::u32string s;
    for (int c = col; c < col + len; ++c) {
        VTermScreenCell cell;
        const VTermPos pos{row - 1, c - 1};
        if (!vterm_screen_get_cell(vs, pos, &cell)) return s;
        s += cell.chars[0] ? static_cast<char32_t>(cell.chars[0]) : U' ';
    }
    return s;
}

// Reads what the program writes, waiting at most until deadline; false at its end.
bool pump(int fd, VTerm* vt, Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    struct pollfd p {
        fd, POLLIN, 0
    };
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    vterm_input_write(vt, buf, static_cast<std::size_t>(n));
    return true;
}

// One run: the milliseconds from the start of the program to the arrival of
// the credit line's last character, or a negative number if it never came.
double one_run(const char* program, const std::u32string& credit) {
    struct winsize ws {};
    ws.ws_row = ROWS;
    ws.ws_col = COLS;
    int fd = -1;
    const Clock::time_point start = Clock::now();
    const pid_t pid = forkpty(&fd, nullptr, nullptr, &ws);
    if (pid < 0) return -1;
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        execl(program, program, "--seed", "1", static_cast<char*>(nullptr));
        _exit(127);
    }
    VTerm* vt = vterm_new(ROWS, COLS);
    vterm_set_utf8(vt, 1);
    VTermScreen* vs = vterm_obtain_screen(vt);
    vterm_screen_reset(vs, 1);

    double ms = -1;
    const Clock::time_point deadline = start + TIMEOUT;
    while (pump(fd, vt, deadline)) {
        if (cells(vs, CREDIT_ROW, CREDIT_COL, static_cast<int>(credit.size())) == credit) {
            ms = ms_since(start);
            break;
        }
    }
    // A key for the title, then the menu's item 3; read on until the program ends.
    if (write(fd, "x3", 2) != 2) kill(pid, SIGTERM);
    const Clock::time_point end_by = Clock::now() + std::chrono::seconds(5);
    while (pump(fd, vt, end_by)) {
    }
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    vterm_free(vt);
    close(fd);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const char* program = argc > 1 ? argv[1] : KOROLEVSTVO_BIN;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

    const std::u32string credit = utf8_decode(TITLE_CREDIT);
    const int typed = static_cast<int>(utf8_decode(TITLE_VERSION).size() + credit.size());
    const int pauses = FRAMES * FRAME_MS + typed * TYPE_MS;
    std::printf("title pauses: %d frames x %d ms + %d characters x %d ms = %d ms\n", FRAMES,
                FRAME_MS, typed, TYPE_MS, pauses);

    std::vector<double> times;
    for (int k = 1; k <= runs; ++k) {
        const double ms = one_run(program, credit);
        if (ms < 0) {
            std::printf("run %d: the credit line never appeared at row %d\n", k, CREDIT_ROW);
            return 1;
        }
        std::printf("run %d: %.1f ms\n", k, ms);
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    const double median = times.size() % 2
                              ? times[times.size() / 2]
                              : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    // The last character is followed by one more pause of its own, so a title
    // with no cost of drawing at all would read (pauses - 12) / pauses here.
    std::printf("median %.1f ms against %d ms of pauses: ratio %.3f\n", median, pauses,
                median / pauses);
    return 0;
}
