// What real terminals and shells showed: the plain console stopped and
// continued under an interactive POSIX shell and bash, the screen left clean
// on terminals without an alternate screen, a Tab in a number line, and the
// plain console's last line ended.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/game_steps.h"
#include "tests/e2e/vterm_harness.h"
#include "tests/pty/proc_reader.h"

namespace {

// Waits until the terminal's mode has canonical mode and echo as wanted.
testing::AssertionResult mode_becomes(Pty& p, bool cooked) {
    for (int waited = 0; waited < Pty::default_timeout_ms(); ++waited) {
        const struct termios m = p.terminal_mode();
        if (((m.c_lflag & ICANON) != 0) == cooked && ((m.c_lflag & ECHO) != 0) == cooked)
            return testing::AssertionSuccess();
        usleep(1000);
    }
    const struct termios m = p.terminal_mode();
    return testing::AssertionFailure() << "canonical mode " << ((m.c_lflag & ICANON) ? "on" : "off")
                                       << ", echo " << ((m.c_lflag & ECHO) ? "on" : "off");
}

// The whole terminal blank, every row.
testing::AssertionResult terminal_blank(Pty& p) {
    std::string rows;
    for (int r = 0; r < p.rows(); ++r)
        rows += std::string(static_cast<std::size_t>(p.cols()), ' ') + "|\n";
    return p.expect_terminal(rows);
}

// The shells the job-control tests run under: a POSIX shell (dash on Debian),
// which leaves the terminal's mode as a stopped job left it, and bash, which
// gives it its own.
struct Shell {
    const char* program;
    std::vector<std::string> args;
};
const Shell SHELLS[] = {
    {"/bin/sh", {"-i"}},
    {"/bin/bash", {"--norc", "--noprofile", "--noediting", "-i"}},
};

PtyOptions shell_options(const Shell& sh) {
    PtyOptions o;
    o.program = sh.program;
    o.env = {"PS1=[$?]$ "};  // each prompt shows the status of the job before it
    return o;
}

// The pid of the shell's one child, or 0.
pid_t only_child(pid_t shell) {
    const std::vector<pid_t> children = proc_children(shell);
    return children.empty() ? 0 : children.front();
}

// The last row of the terminal that holds text (its trailing blanks are not
// part of the row), or 0.
int last_row_with(Pty& p, std::string_view text) {
    for (int r = p.rows(); r >= 1; --r)
        if (p.terminal_row(r).find(text) != std::string::npos) return r;
    return 0;
}

}  // namespace

// The plain console on a terminal under a job-control shell, stopped by
// Ctrl-Z at a question and in the middle of a number. While stopped the shell
// has the terminal in the mode it was found in (a shell such as dash puts
// nothing back itself), and nothing typed for the game reaches the shell.
// After "fg" the question is asked again on a line of its own, below the
// shell's lines, with what was typed of the answer (a digit typed just before
// the Ctrl-Z too); the keys are taken at once, unechoed, whatever mode the
// shell gave the terminal meanwhile (bash gives its own), and the answer goes
// on: Backspace takes back what was typed before the stop as well.
TEST(PlainOnATerminal, StoppedByCtrlZUnderAShellThenContinuedByFg) {
    struct Case {
        const char* what;
        std::vector<Step> way;
        const char* before_stop;  // sent with the Ctrl-Z: typed, perhaps not yet read
        const char* asked_again;  // the row written again after "fg"
        std::vector<Step> after;  // typed then, and what each brings
        const char* answered;     // the row asked again, once answered
    };
    const std::string rubout = std::string(key::BACKSPACE) + "00\r";
    const Case cases[] = {
        {"a y/n question",
         {{"1", "Желаете торговать на бирже (y/n)? "}},
         "",
         "Желаете торговать на бирже (y/n)?",
         {{"n", "Желаете сами распределить расход зерна (y/n): "}},
         "Желаете торговать на бирже (y/n)? НЕТ"},
        {"a half-typed number",
         {{"1", "Желаете торговать на бирже (y/n)? "},
          {"n", "Желаете сами распределить расход зерна (y/n): "},
          {"y", "Укажите расход зерна на еду: "},
          {"6", "Укажите расход зерна на еду: 6"}},
         "0",
         "Укажите расход зерна на еду: 60",
         {{rubout.c_str(), "Укажите расход зерна на посев: "},
          {"100\r", "Оставшийся запас в амбарах: 300 тонн."}},
         "Укажите расход зерна на еду: 600"},
    };
    for (const Case& c : cases) {
        for (const Shell& sh : SHELLS) {
            SCOPED_TRACE(std::string(sh.program) + " at " + c.what);
            if (access(sh.program, X_OK) != 0) GTEST_SKIP() << sh.program << " is not installed";
            Pty p(sh.args, 80, 25, shell_options(sh));
            ASSERT_TRUE(p.wait_for("[0]$ "));
            p.send(std::string(KOROLEVSTVO_BIN) + " --plain --seed 41 no\r");
            ASSERT_TRUE(p.wait_for("3. Выход."));
            ASSERT_TRUE(walk(p, c.way));
            ASSERT_TRUE(mode_becomes(p, false));  // the reads' raw mode

            p.send(std::string(c.before_stop) + key::CTRL_Z);
            ASSERT_TRUE(p.wait_for("Stopped"));
            EXPECT_TRUE(p.terminal_restored());  // what the player types is seen again

            p.send("fg\r");
            EXPECT_TRUE(mode_becomes(p, false));
            ASSERT_TRUE(p.wait_until([&] {
                return last_row_with(p, c.asked_again) > last_row_with(p, "Stopped");
            })) << p.screen_text();
            EXPECT_EQ(p.screen_text().find("not found"), std::string::npos) << p.screen_text();
            ASSERT_TRUE(walk(p, c.after));
            const int again = last_row_with(p, c.asked_again);
            EXPECT_GT(again, last_row_with(p, "Stopped"));
            EXPECT_EQ(p.terminal_row(again), c.answered) << p.screen_text();

            p.send(key::CTRL_C);
            ASSERT_TRUE(p.wait_for("[130]$ "));  // the shell has the terminal again
            EXPECT_TRUE(p.terminal_restored());
            p.send("exit\r");
            EXPECT_TRUE(p.wait_exit().exited);
        }
    }
}

// The terminal console stopped from outside (SIGSTOP, no Ctrl-Z it could meet
// first) and brought back with "fg": its keys are read at once again.
TEST(TerminalOnAShell, StoppedFromOutsideThenFg) {
    for (const Shell& sh : SHELLS) {
        SCOPED_TRACE(sh.program);
        if (access(sh.program, X_OK) != 0) GTEST_SKIP() << sh.program << " is not installed";
        Pty p(sh.args, 80, 25, shell_options(sh));
        ASSERT_TRUE(p.wait_for("[0]$ "));
        p.send(std::string(KOROLEVSTVO_BIN) + " --seed 41 no\r");
        ASSERT_TRUE(menu_shown(p));
        const std::string menu = p.screen_text();
        const pid_t game = only_child(p.pid());
        ASSERT_GT(game, 0);
        kill(game, SIGSTOP);
        ASSERT_TRUE(p.wait_for("Stopped"));

        // A line feed: under dash the terminal is still in the game's mode,
        // where Enter's carriage return is no line end.
        p.send("fg\n");
        ASSERT_TRUE(p.expect_terminal(menu));  // drawn again: the game has the terminal
        EXPECT_TRUE(mode_becomes(p, false));
        p.send("1");  // taken at once
        EXPECT_TRUE(p.wait_for("Состояние Ваших дел на 1-й год правления."));

        p.send(key::CTRL_C);
        ASSERT_TRUE(p.wait_for("[130]$ "));
        EXPECT_TRUE(p.terminal_restored());
        p.send("exit\r");
        EXPECT_TRUE(p.wait_exit().exited);
    }
}

// On a terminal that keeps what was drawn (no alternate screen), the shell
// comes back on a clean screen with the cursor at its top, however the game
// ends.
TEST(TerminalWithoutAlternateScreen, TheShellComesBackOnACleanScreen) {
    struct Ending {
        const char* what;
        std::vector<Step> way;
        int status;
    };
    const Ending endings[] = {
        {"the menu's exit", {{"3", ""}}, 0},
        {"Ctrl-C at a question",
         {{"1", "Желаете торговать на бирже (y/n)? "}, {key::CTRL_C, ""}},
         130},
        {"SIGTERM at a number line",
         {{"1", "Желаете торговать на бирже (y/n)? "},
          {"n", "Желаете сами распределить расход зерна (y/n): "},
          {"y", "Укажите расход зерна на еду: "}},
         128 + SIGTERM},
    };
    for (const char* term : {"TERM=vt220", "TERM=linux"}) {
        for (const Ending& end : endings) {
            SCOPED_TRACE(std::string(term) + ", " + end.what);
            PtyOptions o;
            o.env = {term};
            Pty p({"--seed", "41", "no"}, 80, 25, o);
            ASSERT_TRUE(menu_shown(p));
            ASSERT_TRUE(walk(p, end.way));
            if (end.status == 128 + SIGTERM) p.signal(SIGTERM);
            const PtyExit e = p.wait_exit();
            ASSERT_TRUE(e.exited);
            EXPECT_EQ(e.code, end.status);
            EXPECT_TRUE(p.terminal_restored());
            EXPECT_TRUE(terminal_blank(p));
            EXPECT_TRUE(p.expect_cursor(1, 1));
        }
    }
}

// The number line is edited the same way in both consoles: a Tab parts words
// as a blank does and is shown as one, so two amounts on one line answer two
// prompts; Backspace takes back a character, Ctrl-U the line, Ctrl-W the last
// word; cursor and function keys, Esc and Ctrl-D are passed over.
TEST(NumberLine, EditedTheSameWayInBothConsoles) {
    struct Line {
        std::string typed;
        const char* shown;
    };
    const Line lines[] = {
        {"600\t100", "600 100"},
        {"\t600\t\t100\t", " 600  100 "},
        {"600 \t100", "600  100"},
        {"6000\x7f 100", "600 100"},
        {"99 88\x15"
         "600 100",
         "600 100"},
        {"600 5 55\x17\x17"
         "100",
         "600 100"},
        {"600 55  \x17"
         "100",
         "600 100"},
        {"\x17\x15\x7f"
         "600 100",
         "600 100"},
        {std::string(key::LEFT) + "600" + key::HOME + key::F5 + " 1" + key::DEL + "00", "600 100"},
        {"\x04"
         "600\x04 100",
         "600 100"},
        {std::string("600 ") + key::ESC + "100", "600 100"},
    };
    const std::vector<Step> way = {{"1", "Желаете торговать на бирже (y/n)? "},
                                   {"n", "Желаете сами распределить расход зерна (y/n): "},
                                   {"y", "Укажите расход зерна на еду: "}};
    for (const bool plain : {false, true}) {
        for (const Line& l : lines) {
            SCOPED_TRACE(std::string(plain ? "plain, " : "terminal, ") + "\"" + l.shown + "\"");
            std::vector<std::string> args = {"--seed", "41", "no"};
            if (plain) args.insert(args.begin(), "--plain");
            Pty p(args, 80, 25);
            ASSERT_TRUE(p.wait_for("3. Выход."));
            ASSERT_TRUE(walk(p, way));
            p.send(l.typed);
            EXPECT_TRUE(p.wait_for(std::string("Укажите расход зерна на еду: ") + l.shown));
            p.send(key::ENTER);
            // The sowing takes the second word: nothing more is typed.
            EXPECT_TRUE(p.wait_for("Оставшийся запас в амбарах: 300 тонн."));
            p.send(key::CTRL_C);
            EXPECT_TRUE(p.wait_exit().exited);
        }
    }
}

// The plain console's echo on a terminal shows what the game takes: a wide
// character is taken back by both its columns, and Backspace goes back over
// the right margin to the row above.
TEST(NumberLine, ThePlainEchoShowsWhatTheGameTakes) {
    const std::string prompt = "Укажите расход зерна на еду: ";
    const std::vector<Step> way = {{"1", "Желаете торговать на бирже (y/n)? "},
                                   {"n", "Желаете сами распределить расход зерна (y/n): "},
                                   {"y", "Укажите расход зерна на еду: "}};
    struct Case {
        const char* name;
        std::string typed;
        std::string row, next_row;  // the prompt's row and the one under it, as shown
    };
    const std::string digits = "123456789012345678901234567890123456789012345678901234567890";
    const Case cases[] = {
        {"wide characters",
         "5абв中文\x7f\x7f\x7f\x7f\x7f"
         "700",
         prompt + "5700", ""},
        {"a wide character at the margin",
         std::string(50, '1') + "中\x7f"
                                "2",
         prompt + std::string(50, '1') + "2", ""},
        {"across the right margin", digits + std::string(15, '\x7f'), prompt + digits.substr(0, 45),
         ""},
        {"back to the margin and on",
         digits + std::string(9, '\x7f') +
             "x\x7f"
             "ab",
         prompt + digits.substr(0, 51), "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pty p({"--plain", "--seed", "41", "no"}, 80, 25);
        ASSERT_TRUE(p.wait_for("3. Выход."));
        ASSERT_TRUE(walk(p, way));
        p.send(c.typed);
        // The prompt's row and the one under it.
        const auto rows = [&] {
            for (int r = 1; r <= p.rows(); ++r)
                if (p.terminal_row(r).starts_with("Укажите расход зерна на еду:"))
                    return p.terminal_row(r) + "\n" + (r < p.rows() ? p.terminal_row(r + 1) : "");
            return std::string();
        };
        const std::string want = c.row + "\n" + c.next_row;
        EXPECT_TRUE(p.wait_until([&] { return p.took_typed() && rows() == want; }))
            << rows() << "\n"
            << p.screen_text();
        p.send(key::CTRL_C);
        EXPECT_TRUE(p.wait_exit().exited);
    }
}

// The plain console ends its last line, so the shell's prompt starts a line of
// its own: at Ctrl-C and at the menu's exit (the end of input is a fault test's).
TEST(PlainOnATerminal, TheLastLineIsEnded) {
    struct Case {
        const char* what;
        std::vector<Step> keys;
        const char* last;  // the last text written before the line end
        int status;
    };
    const Case cases[] = {
        {"Ctrl-C",
         {{"1", "Желаете торговать на бирже (y/n)? "}, {key::CTRL_C, ""}},
         "Желаете торговать на бирже (y/n)? ",
         130},
        {"the menu's exit", {{"3", ""}}, "3. Выход.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pty p({"--plain", "--seed", "41", "no"}, 80, 60);
        ASSERT_TRUE(p.wait_for("3. Выход."));
        ASSERT_TRUE(walk(p, c.keys));
        const PtyExit e = p.wait_exit();
        ASSERT_TRUE(e.exited);
        EXPECT_EQ(e.code, c.status);
        EXPECT_TRUE(p.output().ends_with(std::string(c.last) + "\r\n"))
            << "the output ends in \""
            << p.output().substr(p.output().size() > 20 ? p.output().size() - 20 : 0) << "\"";
        EXPECT_TRUE(p.terminal_restored());
    }
}
