// The pseudo-terminal session of the benchmarks and the screen pictures: the
// program forked onto an 80x25 terminal, its output read with the moment it
// came, and fed (REP expanded) to libvterm once a burst is over.
#include "bench/pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "console/utf8.h"
#include "tests/pty/pty_start.h"
#include "tests/pty/vterm_cells.h"

// The list comes in by value, so sorting leaves the caller's order alone. An empty list gives 0,
// which also keeps n / 2 - 1 from wrapping below zero.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // Sorted 1 2 3 4 has n = 4 and gives (v[1] + v[2]) / 2 = 2.5; sorted 1 5 9 gives v[1] = 5.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

PtySession::PtySession(const std::vector<std::string>& argv) {
    // Everything the child needs is made before the fork.
    std::vector<std::string> env = pty_environment();
    // These pointers lead into the strings of env, so env must neither grow nor go away before
    // execve. The null at the end is how execve finds the end of the list.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& a : args) argp.push_back(a.data());
    argp.push_back(nullptr);

    // The emulator is given the address of master_, whose value is still -1 here; forkpty fills it
    // in below.
    vt_ = new_pty_vterm(ROWS, COLS, &master_);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);

    struct winsize ws {};
    ws.ws_row = ROWS;
    ws.ws_col = COLS;
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    // The child does nothing but execve. If that fails, _exit leaves without flushing stdio
    // buffers or running exit handlers copied from the parent.
    if (pid_ == 0) {
        execve(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    // With master_ at -1, sending and reading do nothing. Marking the child as reaped keeps
    // finish() from passing -1 to waitpid and kill, where it would mean any child and every
    // process.
    if (pid_ < 0) {
        master_ = -1;
        reaped_ = true;
    }
}

PtySession::~PtySession() {
    finish();
    vterm_free(vt_);
}

Clock::time_point PtySession::send(std::string_view keys) {
    const Clock::time_point t = Clock::now();
    if (master_ >= 0) {
        const ssize_t w = ::write(master_, keys.data(), keys.size());
        (void)w;
    }
    return t;
}

Burst PtySession::settle(int quiet_ms, int first_ms) {
    Burst b;
    const Clock::time_point give_up = Clock::now() + std::chrono::milliseconds(first_ms);
    const auto quiet = std::chrono::milliseconds(quiet_ms);
    char buf[8192];
    while (master_ >= 0) {
        // The deadline moves with the output: with quiet_ms 25, pieces at 10 ms and 30 ms end the
        // burst at 55 ms. first_ms bounds only the wait for the first piece, not the length of the
        // burst.
        const Clock::time_point until = b.any ? b.last + quiet : give_up;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) break;
        struct pollfd p {
            master_, POLLIN, 0
        };
        // The cast cuts fractions off, so 24.6 ms left counts as 24; the extra millisecond keeps
        // poll from waking before the quiet time is full.
        const int r = poll(&p, 1, static_cast<int>(left) + 1);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;  // the loop's head sees the time is up
        const Clock::time_point t = Clock::now();
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) break;  // the program has closed the terminal
        b.any = true;
        b.last = t;
        b.bytes += static_cast<std::size_t>(n);
        total_ += static_cast<std::size_t>(n);
        pending_.append(buf, static_cast<std::size_t>(n));
    }
    feed(pending_.data(), pending_.size());
    // The swap hands the burst over without a copy and leaves the previous one in pending_, hence
    // the clear. A silent wait empties last_burst_ too.
    last_burst_.swap(pending_);
    pending_.clear();
    return b;
}

// done() is asked only after a new piece has reached the screen, so a condition that already holds
// still needs more output to be noticed. *when is written only on success.
bool PtySession::read_until(const std::function<bool()>& done, int timeout_ms,
                            Clock::time_point* when) {
    const Clock::time_point give_up = Clock::now() + std::chrono::milliseconds(timeout_ms);
    char buf[8192];
    while (master_ >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now()).count();
        if (left <= 0) return false;
        struct pollfd p {
            master_, POLLIN, 0
        };
        const int r = poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;  // the loop's head sees the time is up
        // Taken before the read and the screen update, so neither counts in the reported moment.
        const Clock::time_point t = Clock::now();
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) return false;  // the program has closed the terminal
        total_ += static_cast<std::size_t>(n);
        feed(buf, static_cast<std::size_t>(n));
        if (done()) {
            *when = t;
            return true;
        }
    }
    return false;
}

void PtySession::feed(const char* bytes, std::size_t n) {
    // rep_ lives on between calls, carrying the filter's state from one piece of output to the
    // next.
    const std::string out = expand_rep(std::string_view(bytes, n), &rep_);
    if (!out.empty()) vterm_input_write(vt_, out.data(), out.size());
}

Cell PtySession::cell(int row, int col) const {
    const TermCell t = read_cell(vt_, row, col);
    Cell c;
    // Only the first code point of a cell is kept; an empty cell reads as a blank.
    c.ch = t.chars.empty() ? U' ' : t.chars[0];
    c.bold = t.bold;
    // The default colour counts as 7, the PC's light grey.
    c.indexed = !t.fg.direct;
    c.index = t.fg.index < 0 ? 7 : t.fg.index;
    c.r = t.fg.r;
    c.g = t.fg.g;
    c.b = t.fg.b;
    return c;
}
std::string PtySession::row_text(int row) const {
    std::u32string s;
    for (int c = 0; c < COLS; ++c) s += cell(row, c).ch;
    while (!s.empty() && s.back() == U' ') s.pop_back();
    std::string out;
    for (char32_t ch : s) out += utf8_encode(ch);
    return out;
}

// Rows are searched one at a time, so text wrapped onto the next row is not found.
bool PtySession::contains(std::string_view text) const {
    for (int r = 0; r < ROWS; ++r)
        if (row_text(r).find(text) != std::string::npos) return true;
    return false;
}

int PtySession::cursor_row() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row;
}

int PtySession::cursor_col() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col;
}

std::string PtySession::dump() const {
    std::string s;
    for (int r = 0; r < ROWS; ++r) {
        std::string row = row_text(r);
        // Width is counted in characters, not bytes: "Да" is 4 bytes but 2 columns, and gets 78
        // blanks.
        const std::size_t width = utf8_decode(row).size();
        s += row + std::string(width < COLS ? COLS - width : 0, ' ') + "|\n";
    }
    return s;
}

// May be called again, as the destructor does: once the child is reaped, the stored status is
// returned.
int PtySession::finish() {
    if (master_ >= 0) {
        close(master_);
        master_ = -1;
    }
    if (reaped_) return status_;
    const Clock::time_point give_up = Clock::now() + std::chrono::seconds(1);
    // WNOHANG gives 0 while the child still runs. After SIGKILL the blocking waitpid collects it,
    // so no zombie stays behind.
    while (waitpid(pid_, &status_, WNOHANG) == 0) {
        if (Clock::now() > give_up) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    reaped_ = true;
    return status_;
}
