// A program in an 80x25 pseudo-terminal for the benchmarks and the screen
// pictures: keys typed into it, its output timed as it arrives, counted, and
// kept as a screen by libvterm.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/pty/rep_filter.h"

struct VTerm;
struct VTermScreen;

using Clock = std::chrono::steady_clock;

// Milliseconds from a to b.
inline double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The median of a list of figures (the list is sorted on the way).
double median(std::vector<double> v);

// One burst of output: what a program writes in answer to a key, up to the
// point where it falls quiet.
struct Burst {
    bool any = false;        // something came at all
    Clock::time_point last;  // when the last of it arrived
    std::size_t bytes = 0;
};

// One cell of the screen as the terminal shows it.
struct Cell {
    char32_t ch = U' ';
    uint8_t r = 0, g = 0, b = 0;  // the foreground colour
    bool indexed = false;         // the colour is one of the 16 of the palette
    int index = 7;                // which, when indexed (the default one counts as 7)
    bool bold = false;
};

class PtySession {
  public:
    static constexpr int ROWS = 25;
    static constexpr int COLS = 80;

    // Starts argv[0] with the rest of argv in an 80x25 pseudo-terminal, in
    // the fixed environment of tests/pty/pty_start.h (TERM=xterm-256color,
    // LANG=C.UTF-8). started() is the moment just before the program was forked.
    explicit PtySession(const std::vector<std::string>& argv);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    pid_t pid() const { return pid_; }
    Clock::time_point started() const { return started_; }

    // Types bytes as the terminal sends them; returns the moment just before.
    Clock::time_point send(std::string_view keys);
    // Reads output until nothing more comes for quiet_ms, waiting at most
    // first_ms for the first of it. The screen is brought up to date after
    // the burst, so that keeping it costs the timing nothing.
    Burst settle(int quiet_ms, int first_ms);
    // Reads output as it comes, each piece into the screen at once, until
    // done() holds; when, the moment the piece that made it hold arrived.
    // False if the program fell silent for good or timeout_ms passed first.
    bool read_until(const std::function<bool()>& done, int timeout_ms, Clock::time_point* when);
    // The bytes of the last burst, as the program wrote them.
    const std::string& last_burst() const { return last_burst_; }
    // All bytes the program has written so far.
    std::size_t total_bytes() const { return total_; }

    Cell cell(int row, int col) const;  // 0-based
    // A row's characters as UTF-8, trailing blanks cut (0-based).
    std::string row_text(int row) const;
    // Where the text stands on the screen, or false.
    bool contains(std::string_view text) const;
    int cursor_row() const;
    int cursor_col() const;
    // The screen as text, each row ending in '|'.
    std::string dump() const;

    // Ends the program: the terminal is closed under it, then it is killed
    // if it has not ended within a second; returns its wait status.
    int finish();

  private:
    void feed(const char* bytes, std::size_t n);

    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    Clock::time_point started_;
    std::size_t total_ = 0;
    std::string pending_;  // output of a burst not yet given to libvterm
    std::string last_burst_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;

    RepState rep_;  // REP expanded before libvterm sees it
};
