// Faults met end to end at every kind of prompt (a menu, a y/n question, a
// number line, a key pause): Ctrl-C, the ending signals, the window closed,
// Ctrl-Z and continue, resizes, and the plain console's input running out.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/utf8.h"
#include "tests/e2e/game_steps.h"
#include "tests/e2e/vterm_harness.h"
#include "tests/pty/proc_reader.h"

namespace {

// How long "at once" may take: a second from the fault to the program's end,
// stretched where everything runs slower.
int at_once_ms() {
    return Pty::limit_ms(1000);
}

// Starts the program and brings it to the prompt.
testing::AssertionResult reach(Pty& p, const Prompt& at) {
    testing::AssertionResult r = menu_shown(p);
    if (r) r = walk(p, at.way);
    if (r && *at.typed) {
        p.send(at.typed);
        r = p.wait_for(at.cursor_after);
    }
    return r;
}

std::size_t chars(std::string_view utf8) {
    return utf8_decode(utf8).size();
}

struct Cell {
    int row = 0, col = 0;
};

// The cell right after the last showing of text on the 80x25 terminal.
Cell cell_after(const Pty& p, std::string_view text) {
    std::string_view trimmed = text;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
    for (int r = p.rows(); r >= 1; --r) {
        const std::string row = p.terminal_row(r);
        const std::size_t at = row.rfind(trimmed);
        if (at != std::string::npos)
            return Cell{r, static_cast<int>(chars(row.substr(0, at)) + chars(text)) + 1};
    }
    return Cell{};
}

// The options for a program whose terminal is closed under it. The harness's
// shell passes the hang-up on as SIGHUP and then SIGCONT; in a sanitized
// build a SIGCONT that comes while LeakSanitizer stops the program at its
// exit takes back the tracer's SIGSTOP and leaves both waiting for ever. The
// leak check is no part of these tests, so it is left out of them.
PtyOptions window_closed_options(bool ignore_sighup) {
    PtyOptions o;
    o.ignore_sighup = ignore_sighup;
    const char* asan = std::getenv("ASAN_OPTIONS");
    o.env = {std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
             "detect_leaks=0"};
    return o;
}

// For a failure: whether a program that did not end at once ended later, or
// what it is doing.
std::string late_end(Pty& p) {
    ProcStat stat;
    const char state = read_proc_stat(p.pid(), &stat) ? stat.state : '?';
    const PtyExit e = p.wait_exit();
    if (!e.exited) return std::string("it never ended; its state is ") + state;
    return "it ended only later, with status " + std::to_string(e.code) + ", having used " +
           std::to_string(e.cpu_ms) + " ms of CPU in all";
}

// The program left by its own way out with the terminal as it found it: the
// mode of the terminal, the normal screen (with nothing of the game on it)
// and a visible cursor.
void expect_clean_end(Pty& p, const PtyExit& e, int status) {
    ASSERT_TRUE(e.exited) << "still running " << at_once_ms()
                          << " ms after the fault: " << late_end(p);
    EXPECT_EQ(e.code, status);
    EXPECT_EQ(e.signal, 0) << "killed by the signal instead of leaving by its exit";
    EXPECT_TRUE(p.terminal_restored());
    for (int r = 1; r <= p.rows(); ++r) EXPECT_EQ(p.terminal_row(r), "") << "row " << r;
}

// The game's 80x25 screen (as screen_text gives it) centred in a larger terminal.
std::string centred(const std::string& screen, int cols, int rows) {
    const int left = (cols - 80) / 2, top = (rows - 25) / 2;
    const std::string blank_row = std::string(static_cast<std::size_t>(cols), ' ') + "|\n";
    std::string out;
    for (int r = 0; r < top; ++r) out += blank_row;
    std::size_t start = 0;
    for (int r = 0; r < 25; ++r) {
        const std::size_t bar = screen.find("|\n", start);
        out += std::string(static_cast<std::size_t>(left), ' ') +
               screen.substr(start, bar - start) +
               std::string(static_cast<std::size_t>(cols - 80 - left), ' ') + "|\n";
        start = bar + 2;
    }
    for (int r = top + 25; r < rows; ++r) out += blank_row;
    return out;
}

}  // namespace

TEST(FaultCtrlC, EndsAtOnceWithStatus130AtEveryPrompt) {
    for (const Prompt& at : prompts()) {
        SCOPED_TRACE(at.kind);
        Pty p({"--seed", at.seed, "no"});
        ASSERT_TRUE(reach(p, at));
        p.send(key::CTRL_C);
        expect_clean_end(p, p.wait_exit(at_once_ms()), 130);
    }
}

// Every signal that would end the program by default and can be caught ends
// it by its own way out, the terminal given back, with status 128 + signal.
TEST(FaultSignals, EndingSignalsEndAtOnceAtEveryPrompt) {
    const int ending[] = {SIGTERM,   SIGHUP,  SIGUSR1,  SIGUSR2,      SIGALRM,
                          SIGVTALRM, SIGPROF, SIGXCPU,  SIGXFSZ,      SIGPOLL,
                          SIGSTKFLT, SIGPWR,  SIGRTMIN, SIGRTMIN + 5, SIGRTMAX};
    for (const int sig : ending) {
        for (const Prompt& at : prompts()) {
            SCOPED_TRACE(std::string(strsignal(sig)) + " at " + at.kind);
            Pty p({"--seed", at.seed, "no"});
            ASSERT_TRUE(reach(p, at));
            p.signal(sig);
            expect_clean_end(p, p.wait_exit(at_once_ms()), 128 + sig);
        }
    }
}

// The signals of a fault of the program itself, and SIGQUIT, cannot wait for
// the way out: the terminal is given back in the handler, and the signal
// ends the program as it would have.
TEST(FaultSignals, CrashSignalsGiveTheTerminalBackAtEveryPrompt) {
    for (const int sig : {SIGQUIT, SIGTRAP, SIGSYS}) {
        for (const Prompt& at : prompts()) {
            SCOPED_TRACE(std::string(strsignal(sig)) + " at " + at.kind);
            Pty p({"--seed", at.seed, "no"});
            ASSERT_TRUE(reach(p, at));
            p.signal(sig);
            const PtyExit e = p.wait_exit(at_once_ms());
            ASSERT_TRUE(e.exited) << late_end(p);
            EXPECT_EQ(e.signal, sig);
            EXPECT_TRUE(p.terminal_restored());
        }
    }
}

// The window closed: the terminal is gone, so only the end and the CPU it
// took are left to see.
TEST(FaultWindowClosed, GoneWithinASecondUsingNoCpuAtEveryPrompt) {
    for (const bool nohup : {false, true}) {
        for (const Prompt& at : prompts()) {
            SCOPED_TRACE(std::string(nohup ? "under nohup, " : "") + "at " + at.kind);
            Pty p({"--seed", at.seed, "no"}, 80, 25, window_closed_options(nohup));
            ASSERT_TRUE(reach(p, at));
            const double cpu_before = p.cpu_ms();
            p.hang_up();
            const PtyExit e = p.wait_exit(at_once_ms());
            ASSERT_TRUE(e.exited) << "still running a second after the window closed: "
                                  << late_end(p);
            EXPECT_EQ(e.signal, 0);
            // The failed read or the SIGHUP, whichever it meets first, ends
            // it: the terminal gone is a hang-up either way.
            EXPECT_EQ(e.code, 128 + SIGHUP);
            EXPECT_LT(e.cpu_ms - cpu_before, 50.0);
        }
    }
}

// The plain console on a terminal: its input, too, ends only by a hang-up,
// and a signal ends it with the terminal given back, in the middle of a
// number as at a key (both read raw).
TEST(FaultPlainOnATerminal, HangUpAndSignalsAtAKeyAndAtANumber) {
    struct Way {
        const char* what;
        std::vector<Step> steps;
    };
    const Way ways[] = {
        {"a y/n question", {{"1", "Желаете торговать на бирже (y/n)? "}}},
        {"a half-typed number",
         {{"1", "Желаете торговать на бирже (y/n)? "},
          {"n", "Желаете сами распределить расход зерна (y/n): "},
          {"y", "Укажите расход зерна на еду: "},
          {"60", "Укажите расход зерна на еду: 60"}}},
    };
    struct Fault {
        const char* what;
        int sig;  // 0: the window closed
        bool nohup;
        int status;
        bool killed;  // ended by the signal itself, as a crash is
    };
    const Fault faults[] = {
        {"the window closed", 0, false, 128 + SIGHUP, false},
        {"the window closed under nohup", 0, true, 128 + SIGHUP, false},
        {"SIGTERM", SIGTERM, false, 128 + SIGTERM, false},
        {"SIGUSR1", SIGUSR1, false, 128 + SIGUSR1, false},
        {"SIGQUIT", SIGQUIT, false, 128 + SIGQUIT, true},
    };
    for (const Way& way : ways) {
        for (const Fault& f : faults) {
            SCOPED_TRACE(std::string(f.what) + " at " + way.what);
            Pty p({"--plain", "--seed", "41", "no"}, 80, 60, window_closed_options(f.nohup));
            ASSERT_TRUE(p.wait_for("3. Выход."));
            ASSERT_TRUE(walk(p, way.steps));
            if (f.sig) {
                p.signal(f.sig);
            } else {
                p.hang_up();
            }
            const PtyExit e = p.wait_exit(at_once_ms());
            ASSERT_TRUE(e.exited) << late_end(p);
            EXPECT_EQ(e.code, f.status);
            EXPECT_EQ(e.signal, f.killed ? f.sig : 0);
            if (f.sig) {
                EXPECT_TRUE(p.terminal_restored());
            }
        }
    }
}

TEST(FaultWindowClosed, WhileStoppedByCtrlZ) {
    const Prompt& at = prompts()[1];  // a y/n question
    Pty p({"--seed", at.seed, "no"}, 80, 25, window_closed_options(false));
    ASSERT_TRUE(reach(p, at));
    p.send(key::CTRL_Z);
    ASSERT_TRUE(p.wait_stopped());
    const double cpu_before = p.cpu_ms();
    p.hang_up();  // the session's leader wakes the stopped job with SIGHUP and SIGCONT
    const PtyExit e = p.wait_exit(at_once_ms());
    ASSERT_TRUE(e.exited) << "still there a second after the window closed: " << late_end(p);
    EXPECT_EQ(e.code, 128 + SIGHUP);
    EXPECT_EQ(e.signal, 0);
    EXPECT_LT(e.cpu_ms - cpu_before, 50.0);
}

TEST(FaultSuspend, ContinueRedrawsTheSameScreenAndThePromptAnswers) {
    for (const Prompt& at : prompts()) {
        SCOPED_TRACE(at.kind);
        Pty p({"--seed", at.seed, "no"});
        ASSERT_TRUE(reach(p, at));
        const std::string before = p.screen_text();
        const Cell cursor = cell_after(p, at.cursor_after);
        ASSERT_GT(cursor.row, 0);
        ASSERT_TRUE(p.expect_cursor(cursor.row, cursor.col));

        p.send(key::CTRL_Z);
        ASSERT_TRUE(p.wait_stopped());
        EXPECT_TRUE(p.terminal_restored());  // the shell has its terminal meanwhile
        EXPECT_NE(p.screen_text(), before);

        p.signal(SIGCONT);
        EXPECT_TRUE(p.expect_terminal(before));
        EXPECT_TRUE(p.expect_cursor(cursor.row, cursor.col));
        EXPECT_TRUE(walk(p, at.answer));
    }
}

TEST(FaultResize, LargerThenTooSmallThenBackWithNothingLost) {
    // What a 60x20 terminal shows in place of the game.
    const char* const NOTICE = R"(
                                                            |*8
             Окно терминала слишком маленькое:              |
       нужно не меньше 80×25 символов, сейчас 60×20.        |
        Увеличьте окно или запустите игру с --plain.        |
                                                            |*9
)";
    for (const Prompt& at : prompts()) {
        SCOPED_TRACE(at.kind);
        Pty p({"--seed", at.seed, "no"});
        ASSERT_TRUE(reach(p, at));
        const std::string before = p.screen_text();
        const Cell cursor = cell_after(p, at.cursor_after);
        ASSERT_GT(cursor.row, 0);

        p.resize(120, 40);
        EXPECT_TRUE(p.expect_terminal(centred(before, 120, 40)));
        EXPECT_TRUE(p.expect_cursor(cursor.row, cursor.col));  // on the game's screen

        p.resize(60, 20);
        EXPECT_TRUE(p.expect_terminal(NOTICE));
        // What is typed under the notice is dropped: the prompt's own answer
        // changes nothing.
        p.send(at.answer.front().keys);
        ASSERT_TRUE(p.wait_until([&] { return p.took_typed(); }));

        p.resize(80, 25);
        EXPECT_TRUE(p.expect_terminal(before));
        EXPECT_TRUE(p.expect_cursor(cursor.row, cursor.col));
        EXPECT_TRUE(walk(p, at.answer));
    }
}

// The notice hides the cursor; it is shown again at every prompt once the
// game is back, whether the terminal was too small from the start or shrank
// and grew again, and after a stop and a continue as well.
TEST(FaultResize, CursorShownAtEveryPromptAfterTheNotice) {
    for (const Prompt& at : prompts()) {
        SCOPED_TRACE(at.kind);
        Pty p({"--seed", at.seed, "no"}, 79, 24);
        ASSERT_TRUE(p.wait_for("сейчас 79×24."));
        EXPECT_TRUE(p.expect_cursor_shown(false));
        p.resize(80, 25);
        ASSERT_TRUE(reach(p, at));
        const Cell cursor = cell_after(p, at.cursor_after);
        ASSERT_GT(cursor.row, 0);
        EXPECT_TRUE(p.expect_cursor(cursor.row, cursor.col));
        EXPECT_TRUE(p.expect_cursor_shown());

        p.resize(60, 20);
        ASSERT_TRUE(p.wait_for("сейчас 60×20."));
        EXPECT_TRUE(p.expect_cursor_shown(false));
        p.resize(80, 25);
        EXPECT_TRUE(p.expect_cursor(cursor.row, cursor.col));
        EXPECT_TRUE(p.expect_cursor_shown());

        p.send(key::CTRL_Z);
        ASSERT_TRUE(p.wait_stopped());
        p.signal(SIGCONT);
        EXPECT_TRUE(p.expect_cursor(cursor.row, cursor.col));
        EXPECT_TRUE(p.expect_cursor_shown());
        // And at the prompts that follow.
        for (const Step& s : at.answer) {
            p.send(s.keys);
            ASSERT_TRUE(p.wait_for(s.shown));
            EXPECT_TRUE(p.expect_cursor_shown());
        }
    }
}

// The plain console's input at its end: from /dev/null at the menu, from a
// pipe closed after one key at the first question, and from a file that ends
// in the middle of a number (the last line, without its line feed, is still a
// number; the next read meets the end). Standard output stays the terminal,
// which the program must leave as it is, whether it was told --plain or chose
// the plain console itself.
TEST(FaultPlainInput, EndOfInputExitsAtOnceWithTheTerminalUntouched) {
    char file[] = "/tmp/korolevstvo-faults-XXXXXX";
    const int fd = mkstemp(file);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "1ny60", 5), 5);
    close(fd);

    enum class From { DEV_NULL, PIPE, REGULAR_FILE };
    struct Case {
        const char* what;
        From from;
        const char* earlier;    // shown on the way
        const char* last_text;  // the last the program shows before its end
    };
    const Case cases[] = {
        {"/dev/null", From::DEV_NULL, "1. Новая Игра.", "3. Выход."},
        {"a closed pipe", From::PIPE, "Состояние Ваших дел на 1-й год правления.",
         "Желаете торговать на бирже (y/n)? "},
        {"a file ending in a number", From::REGULAR_FILE, "Укажите расход зерна на еду: 60",
         "Укажите расход зерна на посев: "},
    };
    const char* const note = "стандартный ввод — не терминал; включён простой режим (--plain)";
    for (const bool told : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (told ? " with --plain" : " without --plain"));
            int pipefd[2] = {-1, -1};
            PtyOptions o;
            if (c.from == From::PIPE) {
                // One key, then the writer is gone; the program opens the pipe
                // again through the descriptor this process holds.
                ASSERT_EQ(pipe2(pipefd, O_CLOEXEC), 0);
                ASSERT_EQ(write(pipefd[1], "1", 1), 1);
                close(pipefd[1]);
                o.stdin_file = "/proc/self/fd/" + std::to_string(pipefd[0]);
            } else {
                o.stdin_file = c.from == From::REGULAR_FILE ? file : "/dev/null";
            }
            std::vector<std::string> args = {"--seed", "41", "no"};
            if (told) args.insert(args.begin(), "--plain");
            Pty p(args, 80, 60, o);  // tall enough that nothing scrolls away
            if (pipefd[0] >= 0) close(pipefd[0]);
            const PtyExit e = p.wait_exit(at_once_ms());
            ASSERT_TRUE(e.exited);
            EXPECT_EQ(e.code, 0);
            EXPECT_EQ(e.signal, 0);
            EXPECT_TRUE(p.wait_for(c.earlier));
            EXPECT_TRUE(p.wait_for(c.last_text));
            EXPECT_TRUE(p.terminal_restored());
            EXPECT_EQ(p.output().find('\x1b'), std::string::npos) << "escape sequences";
            // Plain lines from the first column: no cursor addressing.
            const int first = told ? 1 : 2;
            if (told) {
                EXPECT_EQ(p.screen_text().find("простой режим"), std::string::npos);
            } else {
                EXPECT_TRUE(p.expect_terminal_text(1, 1, "korolevstvo: " + std::string(note)));
            }
            EXPECT_TRUE(p.expect_terminal_text(first, 1, "1. Новая Игра."));
            EXPECT_TRUE(p.expect_terminal_text(first + 2, 1, "3. Выход."));
            const Cell last = cell_after(p, c.last_text);
            EXPECT_EQ(last.col, static_cast<int>(chars(c.last_text)) + 1);
            // The last line ended: the shell's prompt starts a line of its own.
            EXPECT_TRUE(p.output().ends_with(std::string(c.last_text) + "\r\n"))
                << "the output ends in \""
                << p.output().substr(p.output().size() > 20 ? p.output().size() - 20 : 0) << "\"";
        }
    }
    std::remove(file);
}
