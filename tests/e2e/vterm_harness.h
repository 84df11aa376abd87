// End-to-end tests: the real program in a pseudo-terminal, its output read
// through libvterm as a terminal would show it, keys typed into it, and its
// end (status, CPU time, the terminal's mode afterwards) checked.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/pty/rep_filter.h"
#include "tests/pty/vterm_cells.h"

struct VTerm;
struct VTermScreen;
class TermCharset;

// What xterm sends for keys, for Pty::send.
namespace key {
inline constexpr const char* ENTER = "\r";
inline constexpr const char* BACKSPACE = "\x7f";
inline constexpr const char* TAB = "\t";
inline constexpr const char* ESC = "\x1b";
inline constexpr const char* CTRL_C = "\x03";
inline constexpr const char* CTRL_Z = "\x1a";
inline constexpr const char* UP = "\x1b[A";
inline constexpr const char* DOWN = "\x1b[B";
inline constexpr const char* RIGHT = "\x1b[C";
inline constexpr const char* LEFT = "\x1b[D";
inline constexpr const char* HOME = "\x1b[H";
inline constexpr const char* END = "\x1b[F";
inline constexpr const char* INS = "\x1b[2~";
inline constexpr const char* DEL = "\x1b[3~";
inline constexpr const char* PGUP = "\x1b[5~";
inline constexpr const char* PGDN = "\x1b[6~";
inline constexpr const char* F1 = "\x1bOP";
inline constexpr const char* F5 = "\x1b[15~";
inline constexpr const char* F10 = "\x1b[21~";
inline constexpr const char* F12 = "\x1b[24~";
}  // namespace key

// How the program ended.
struct PtyExit {
    bool exited = false;  // it ended within the wait
    int code = -1;        // its exit status, or 128 + the signal that killed it
    int signal = 0;       // the signal that killed it (0 when it exited)
    double cpu_ms = 0;    // CPU time it used in all, user and system
};

struct PtyOptions {
    // Changes to the fixed environment: "NAME=value" sets, a bare "NAME" removes.
    std::vector<std::string> env;
    // Starts the program with SIGHUP ignored, as nohup does.
    bool ignore_sighup = false;
    // A file the program reads as its standard input instead of the terminal
    // ("/dev/null": input at its end); its output still goes to the terminal.
    std::string stdin_file;
    // The terminal's character set when it is not UTF-8 ("KOI8-R", "CP1251"):
    // the program's output is read in it and the keys sent are written in it.
    std::string charset;
    // A program run in place of korolevstvo, with the args as its arguments
    // (a shell such as "/bin/sh" for tests of job control); the checks of its
    // end and stops then concern that program.
    std::string program;
};

// The colours a cell shows: palette indexes (0 black ... 7 light grey), -1
// for the terminal's default; bold apart, as the game's colours 8-15 are.
struct Colours {
    int fg = 7, bg = 0;
    bool bold = false;
};

// Cells of the game screen, rows and columns from 1: the whole 80x25 screen
// unless said otherwise.
struct Area {
    int row = 1, col = 1, width = 80, height = 25;
};

// The game's 80x25 screen inside a terminal of cols x rows: where it stands.
struct GameOrigin {
    int col, row;  // 0-based terminal cell of the game screen's top left
};

class Pty {
  public:
    // Starts the program with args in a terminal of cols x rows, in the fixed
    // environment of tests/pty/pty_start.h: TERM=xterm-256color, LANG=C.UTF-8,
    // PATH, and the sanitizers' options when set.
    explicit Pty(const std::vector<std::string>& args, int cols = 80, int rows = 25,
                 const PtyOptions& options = {});
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    // ---- Doing things to it ----

    // Types bytes as the terminal sends them: "\r" Enter, "\x7f" Backspace,
    // "\x1b" Esc, "\x1b[A" Up, "\x03" Ctrl-C, UTF-8 for Cyrillic letters.
    void send(std::string_view keys);
    // Sends a signal to the program itself (SIGTERM, SIGHUP, SIGCONT...).
    void signal(int sig);
    // Gives the terminal a new size: the program gets SIGWINCH.
    void resize(int cols, int rows);
    // Closes the terminal under the program, as a closed window does.
    void hang_up();
    // Waits for the program to end; exited is false after timeout_ms (the
    // program is then still running and is killed by the destructor).
    PtyExit wait_exit(int timeout_ms = default_timeout_ms());
    // Waits until the program has stopped (Ctrl-Z); signal(SIGCONT) goes on.
    [[nodiscard]] testing::AssertionResult wait_stopped(int timeout_ms = default_timeout_ms());
    // CPU time the program has used so far, in milliseconds (10 ms steps).
    double cpu_ms() const;
    pid_t pid() const { return game_; }

    // ---- Looking at it ----
    // Rows and columns count from 1. The game-screen checks look at the 80x25
    // screen where the program stands it (centred in a larger terminal); the
    // terminal checks at the whole terminal. Every check keeps reading the
    // program's output until the screen matches or the timeout passes, and
    // on failure shows the first differing row and the whole screen.
    //
    // Expected rows are given one per line, each ending in '|' (what stands
    // before it is the row's text, padded with blanks to the width):
    //     p.expect_rows(11, "                                1. Новая Игра.|\n");
    // A first empty line (after R"( ) is skipped. "|*N" in place of a row's
    // '|' stands for N rows alike: "|*20" after a blank row, twenty of them.

    // The whole 80x25 game screen (25 rows).
    [[nodiscard]] testing::AssertionResult expect_screen(std::string_view rows);
    // Rows first_row, first_row+1, ... of the game screen, whole rows.
    [[nodiscard]] testing::AssertionResult expect_rows(int first_row, std::string_view rows);
    // text at row, col of the game screen (gotoxy(col, row) puts it there).
    [[nodiscard]] testing::AssertionResult expect_text(int row, int col, std::string_view text);
    // Every cell of the area of the game screen in these colours.
    [[nodiscard]] testing::AssertionResult expect_colours(Colours want, Area area = {});
    // The cursor at row, col of the game screen.
    [[nodiscard]] testing::AssertionResult expect_cursor(int row, int col);
    // The whole terminal, every row.
    [[nodiscard]] testing::AssertionResult expect_terminal(std::string_view rows);
    // text at row, col of the terminal.
    [[nodiscard]] testing::AssertionResult expect_terminal_text(int row, int col,
                                                                std::string_view text);
    // text anywhere on the terminal.
    [[nodiscard]] testing::AssertionResult wait_for(std::string_view text);
    // Keeps reading the program's output until cond holds (a file the program
    // writes, the state it waits in), then takes what output is already there.
    [[nodiscard]] testing::AssertionResult wait_until(const std::function<bool()>& cond,
                                                      int timeout_ms = default_timeout_ms());
    // Whether the program is waiting for input (asleep in poll), so that all
    // it means to draw for now is written.
    bool waiting_for_input() const;
    // Whether the program has read every byte typed so far and waits for more:
    // what it did with them (kept or dropped) is done.
    bool took_typed() const;
    // The terminal given back, as after the program's end or while it is
    // stopped: its mode as before the program started (echo and canonical
    // mode on), the normal screen shown and the cursor visible.
    [[nodiscard]] testing::AssertionResult terminal_restored();
    // The cursor shown (or hidden, with false), as the terminal has it now.
    [[nodiscard]] testing::AssertionResult expect_cursor_shown(bool shown = true);
    // The terminal's mode as it is now (while the program runs, is stopped,
    // or after its end).
    struct termios terminal_mode() const;
    // What was typed and is still unread in the terminal (after the program's
    // end: what a shell would read next), taken out of it.
    std::string unread_input();

    // Every byte the program wrote, as it wrote them.
    const std::string& output() const { return raw_; }
    // What the terminal shows, each row ending in '|', ready to paste.
    std::string screen_text() const;
    // The same of the 80x25 game screen only.
    std::string game_screen_text() const;
    // One row of the terminal (1-based), trailing blanks cut.
    std::string terminal_row(int row) const;
    // A cell of the game screen (rows and columns from 1) as the terminal shows
    // it now, and where the cursor stands on it; no output is read for them.
    TermCell game_cell(int row, int col) const;
    void game_cursor(int* row, int* col) const;
    int cols() const { return cols_; }
    int rows() const { return rows_; }
    GameOrigin origin() const;

    static int default_timeout_ms();
    // A time limit the program must keep (such as ending within a second),
    // stretched where everything runs slower: sanitized builds and CI.
    static int limit_ms(int ms);

  private:
    // Reads output until check() holds; a failure (with no message) after timeout_ms.
    testing::AssertionResult pump_until(const std::function<bool()>& check, int timeout_ms);
    void pump(int timeout_ms);
    void read_output();
    void feed(const char* bytes, std::size_t n);
    void take_reports();
    std::u32string cells(int row, int col, int width) const;
    testing::AssertionResult compare_rows(int row0, int col0, int width,
                                          const std::vector<std::u32string>& want, bool game);
    std::string screen_dump(bool game) const;

    int master_ = -1;
    int slave_ = -1;  // kept open to read the terminal's mode after the end
    int reports_ = -1;
    pid_t shell_ = -1, game_ = -1;
    int cols_, rows_;
    struct termios initial_mode_ {};
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    bool altscreen_ = false;
    bool cursor_visible_ = true;
    bool stopped_ = false;
    PtyExit exit_;
    std::string raw_;
    std::unique_ptr<TermCharset> charset_;
    RepState rep_;

    friend struct PtyCallbacks;
};
