// The terminal console end to end: the real program in a pseudo-terminal, its
// screen read as a terminal shows it, its end and the terminal it leaves.
#include <signal.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "console/utf8.h"
#include "tests/e2e/game_steps.h"
#include "tests/e2e/vterm_harness.h"

namespace {

const std::vector<std::string> NO_TITLE = {"--seed", "1", "no"};

// The number in "(в казне - 8990 руб.)" on the terminal, or -1.
long treasury_in_prompt(const Pty& p) {
    const std::string marker = "(в казне - ";
    for (int r = 1; r <= p.rows(); ++r) {
        const std::string row = p.terminal_row(r);
        const std::size_t at = row.find(marker);
        if (at != std::string::npos) return std::stol(row.substr(at + marker.size()));
    }
    return -1;
}

}  // namespace

TEST(TerminalScreen, MainMenuAtColumn33OnRows11To13) {
    Pty p(NO_TITLE);
    ASSERT_TRUE(p.expect_screen(R"(
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                1. Новая Игра.                                  |
                                2. Помощь.                                      |
                                3. Выход.                                       |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
)"));
    EXPECT_TRUE(p.expect_cursor(13, 42));  // just after "3. Выход."
}

TEST(TerminalScreen, CentredInALargerTerminal) {
    Pty p(NO_TITLE, 100, 30);
    // The 80x25 screen stands from column 11, row 3 of the terminal.
    EXPECT_EQ(p.origin().col, 10);
    EXPECT_EQ(p.origin().row, 2);
    ASSERT_TRUE(p.expect_terminal_text(13, 43, "1. Новая Игра."));
    EXPECT_TRUE(p.expect_terminal_text(14, 43, "2. Помощь."));
    EXPECT_TRUE(p.expect_terminal_text(15, 43, "3. Выход."));
    EXPECT_TRUE(p.expect_terminal_text(13, 1, std::string(42, ' ')));
    EXPECT_TRUE(menu_shown(p));
}

// Light grey on black fills the whole 80x25 screen, blank cells too: at the
// menu and under the status table, and centred in a larger terminal.
TEST(TerminalScreen, LightGreyOnBlackFillsTheGameScreen) {
    const Colours light_grey{7, 0};
    {
        Pty p({"--seed", "41", "no"});  // no event before the grain in year 1
        ASSERT_TRUE(menu_shown(p));
        EXPECT_TRUE(p.expect_colours(light_grey));
        p.send("1");
        ASSERT_TRUE(p.wait_for("Желаете торговать на бирже (y/n)? "));
        EXPECT_TRUE(p.expect_colours(light_grey));
    }
    Pty p(NO_TITLE, 100, 30);
    ASSERT_TRUE(menu_shown(p));
    EXPECT_TRUE(p.expect_colours(light_grey));
}

// NO_COLOR set and not empty: the terminal's own colours, no colour and no
// background set anywhere (no SGR 30-49 in the bytes), the game's bold kept;
// set but empty, it counts as not set.
TEST(TerminalScreen, NoColorLeavesTheTerminalsOwnColours) {
    // An SGR sequence that sets a colour: a parameter from 30 to 49, or 38/48 with more.
    const auto sets_colour = [](const std::string& out) {
        for (std::size_t at = out.find("\x1b["); at != std::string::npos;
             at = out.find("\x1b[", at + 2)) {
            std::size_t end = at + 2;
            while (end < out.size() &&
                   (std::isdigit(static_cast<unsigned char>(out[end])) || out[end] == ';'))
                ++end;
            if (end >= out.size() || out[end] != 'm') continue;
            std::string params = out.substr(at + 2, end - at - 2);
            for (std::size_t p = 0; p <= params.size();) {
                const std::size_t semi = std::min(params.find(';', p), params.size());
                const int n = semi > p ? std::stoi(params.substr(p, semi - p)) : 0;
                if (n >= 30 && n <= 49) return true;
                p = semi + 1;
            }
        }
        return false;
    };
    for (const std::string value : {"1", ""}) {
        SCOPED_TRACE("NO_COLOR=" + value);
        PtyOptions o;
        o.env = {"NO_COLOR=" + value};
        Pty p({"--seed", "41", "no"}, 80, 25, o);
        ASSERT_TRUE(menu_shown(p));
        p.send("1");
        ASSERT_TRUE(p.wait_for("Желаете торговать на бирже (y/n)? "));
        EXPECT_EQ(sets_colour(p.output()), value.empty());
        // The terminal's default colours, on text and blank alike.
        for (const TermCell& cell : {p.game_cell(1, 1), p.game_cell(25, 80)}) {
            EXPECT_EQ(cell.fg.index == -1 && !cell.fg.direct, !value.empty());
            EXPECT_EQ(cell.bg.index == -1 && !cell.bg.direct, !value.empty());
        }
    }
}

TEST(TerminalScreen, ExitItemLeavesTheTerminalAsFound) {
    Pty p(NO_TITLE);
    ASSERT_TRUE(menu_shown(p));
    EXPECT_TRUE(quits_from_menu(p));
    EXPECT_TRUE(p.expect_terminal_text(11, 33, "              "));  // the normal screen again
}

TEST(TerminalScreen, SmallTerminalShowsNoticeUntilLargeEnough) {
    Pty p(NO_TITLE, 60, 20);
    ASSERT_TRUE(p.wait_for("Окно терминала слишком маленькое:"));
    ASSERT_TRUE(p.wait_for("нужно не меньше 80×25 символов, сейчас 60×20."));
    ASSERT_TRUE(p.wait_for("Увеличьте окно или запустите игру с --plain."));
    p.resize(80, 25);
    ASSERT_TRUE(menu_shown(p));
    p.resize(79, 30);
    ASSERT_TRUE(p.wait_for(
        "Окно терминала слишком маленькое: нужно не меньше 80×25 символов, сейчас 79×30."));
    p.resize(100, 30);
    ASSERT_TRUE(p.expect_terminal_text(13, 43, "1. Новая Игра."));
    // Keys typed under the notice are dropped: the player cannot see what they answer.
    p.resize(80, 24);
    ASSERT_TRUE(p.wait_for("сейчас 80×24."));
    p.send("1");
    ASSERT_TRUE(p.wait_until([&] { return p.took_typed(); }));
    p.resize(80, 25);
    ASSERT_TRUE(menu_shown(p));
    p.send("2");
    EXPECT_TRUE(p.wait_for("Нехитрые правила игры"));
}

// At the first start in a window too small, the keys pressed under the notice
// do not use up the title's key wait: had they been kept, "x" would have
// ended the title and "3" left the program.
TEST(TerminalScreen, KeysUnderTheNoticeAtTheStartLeaveTheTitleWaiting) {
    Pty p({"--seed", "1"}, 80, 24);
    ASSERT_TRUE(p.wait_for("сейчас 80×24."));
    p.send("x3");
    ASSERT_TRUE(p.wait_until([&] { return p.took_typed(); }));
    p.resize(80, 25);
    ASSERT_TRUE(p.wait_for("Королевство: издание 2026 года для современных терминалов"));
    p.send(" ");
    ASSERT_TRUE(menu_shown(p));
    p.send("2");
    EXPECT_TRUE(p.wait_for("Нехитрые правила игры"));
}

TEST(TerminalSignals, CtrlCAtTheMenuEndsWithStatus130) {
    Pty p(NO_TITLE);
    ASSERT_TRUE(menu_shown(p));
    p.send(key::CTRL_C);
    const PtyExit e = p.wait_exit(Pty::limit_ms(1000));
    ASSERT_TRUE(e.exited) << "still running a second after Ctrl-C";
    EXPECT_EQ(e.code, 130);
    EXPECT_EQ(e.signal, 0);  // it left by its own exit, not killed
    EXPECT_TRUE(p.terminal_restored());
}

TEST(TerminalSignals, HangUpEndsTheProgramWithinASecond) {
    for (const bool nohup : {false, true}) {
        SCOPED_TRACE(nohup ? "SIGHUP ignored" : "SIGHUP");
        PtyOptions o;
        o.ignore_sighup = nohup;
        Pty p(NO_TITLE, 80, 25, o);
        ASSERT_TRUE(menu_shown(p));
        const double cpu_before = p.cpu_ms();
        p.hang_up();
        const PtyExit e = p.wait_exit(Pty::limit_ms(1000));
        ASSERT_TRUE(e.exited) << "still running a second after the hang-up";
        // The failed read or the SIGHUP, whichever it meets first, ends it:
        // the terminal gone is a hang-up either way.
        EXPECT_EQ(e.code, 128 + SIGHUP);
        EXPECT_EQ(e.signal, 0);
        // Waiting used no CPU; ending takes a few milliseconds, not a spin.
        EXPECT_LT(e.cpu_ms - cpu_before, 100.0);
    }
}

TEST(TerminalGame, KeyOneBeginsYearOne) {
    struct Case {
        const char* seed;
        const char* text;
    };
    for (const Case c : {Case{"41", "Желаете торговать на бирже (y/n)? "},
                         Case{"5", "Вашему государству объявлена экономическая блокада!"}}) {
        SCOPED_TRACE(c.seed);
        Pty p({"--seed", c.seed, "no"});
        ASSERT_TRUE(menu_shown(p));
        p.send("1");
        EXPECT_TRUE(p.wait_for(c.text));
    }
}

TEST(TerminalGame, NumberLineEditedWithBackspace) {
    Pty p({"--seed", "41", "no"});
    ASSERT_TRUE(menu_shown(p));
    p.send("1");
    ASSERT_TRUE(p.wait_for("Желаете торговать на бирже (y/n)? "));
    p.send("n");
    ASSERT_TRUE(p.wait_for("Желаете сами распределить расход зерна (y/n): "));
    p.send("n");
    ASSERT_TRUE(p.wait_for("Будете править в следующем году (y/n)? "));
    p.send("y");
    ASSERT_TRUE(p.wait_for("Будете устраивать Новогодний Бал (y/n)? "));
    p.send("y");
    ASSERT_TRUE(p.wait_for("руб.): "));
    const long treasury = treasury_in_prompt(p);
    ASSERT_GT(treasury, 10);
    const std::string prompt =
        "Сколько даете на бал (в казне - " + std::to_string(treasury) + " руб.): ";
    p.send("12");
    ASSERT_TRUE(p.wait_for(prompt + "12"));
    p.send(key::BACKSPACE);  // takes the 2 back and blanks its cell
    ASSERT_TRUE(p.wait_for(prompt + "1 "));
    // Cursor and function keys, and a lone Esc, are no part of a number.
    p.send(key::LEFT);
    p.send(key::F5);
    p.send(key::ESC);
    p.send("0");
    ASSERT_TRUE(p.wait_for(prompt + "10"));
    p.send(key::ENTER);
    // Enter ends the line; the answer stands at the start of the next row.
    ASSERT_TRUE(p.wait_for("Придворные благодарят Вас."));
    int row = 1;
    while (row < p.rows() && p.terminal_row(row) != prompt + "10") ++row;
    EXPECT_TRUE(p.expect_terminal_text(row + 1, 1, "Придворные благодарят Вас."));
    // The next year's report shows the treasury 10 roubles lighter.
    p.send(" ");
    EXPECT_TRUE(p.wait_for("Наличность в казне: " + std::to_string(treasury - 10) + " руб."));
}

TEST(TerminalFallback, PlainModeAtTheEndOfInputExitsAtOnce) {
    struct Case {
        std::vector<std::string> args;
        const char* note;  // on standard error, the terminal too
    };
    const Case cases[] = {
        {{"--seed", "1", "no"}, "стандартный ввод — не терминал; включён простой режим (--plain)"},
        {{"--plain", "--seed", "1", "no"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        PtyOptions o;
        o.stdin_file = "/dev/null";
        Pty p(c.args, 80, 25, o);
        const PtyExit e = p.wait_exit(Pty::limit_ms(1000));
        ASSERT_TRUE(e.exited);
        EXPECT_EQ(e.code, 0);
        EXPECT_TRUE(p.wait_for("3. Выход."));
        if (c.note) {
            EXPECT_TRUE(p.wait_for(c.note));
        }
        EXPECT_EQ(p.output().find('\x1b'), std::string::npos) << "escape sequences in plain mode";
        EXPECT_TRUE(p.terminal_restored());
    }
}

TEST(TerminalFallback, PlainModeWhenTheTerminalCannotBeDriven) {
    struct Case {
        std::string env;
        std::string why;
    };
    const Case cases[] = {
        {"TERM", "переменная TERM не задана"},
        {"TERM=dumb", "терминал «dumb» не умеет перемещать курсор"},
        {"TERM=foobar", "терминала «foobar» нет в базе terminfo"},
        {"TERM=no-such-terminal", "терминала «no-such-terminal» нет в базе terminfo"},
        // Only a name too long to read is cut short.
        {"TERM=" + std::string(60, 'x'),
         "терминала «" + std::string(39, 'x') + "…» нет в базе terminfo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        PtyOptions o;
        o.env = {c.env};
        Pty p(NO_TITLE, 80, 25, o);
        // The whole note from the first row, running on to the next where it is longer.
        const std::u32string note =
            utf8_decode("korolevstvo: " + c.why + "; включён простой режим (--plain)");
        EXPECT_TRUE(p.wait_for("3. Выход."));
        std::string shown = p.terminal_row(1);
        if (note.size() > 80)
            shown += std::string(80 - utf8_decode(shown).size(), ' ') + p.terminal_row(2);
        EXPECT_EQ(utf8_decode(shown), note);
        EXPECT_TRUE(quits_from_menu(p));
    }
}

TEST(TerminalSignals, CtrlZGivesTheTerminalBackAndContinueRedraws) {
    Pty p({"--seed", "41", "no"});
    ASSERT_TRUE(menu_shown(p));
    p.send("1");
    ASSERT_TRUE(p.wait_for("Желаете торговать на бирже (y/n)? "));
    const std::string before = p.screen_text();
    p.send(key::CTRL_Z);
    ASSERT_TRUE(p.wait_stopped());
    EXPECT_TRUE(p.terminal_restored());
    p.signal(SIGCONT);
    ASSERT_TRUE(p.wait_for("Желаете торговать на бирже (y/n)? "));
    EXPECT_EQ(p.screen_text(), before);
    p.send("n");  // the question still answers
    EXPECT_TRUE(p.wait_for("Желаете торговать на бирже (y/n)? НЕТ"));
}

TEST(TerminalSignals, TermAndCtrlCEndAtOnceEvenDuringTheTitle) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int sig;  // 0: Ctrl-C typed
        int status;
    };
    const Case cases[] = {
        {"SIGTERM at the menu", NO_TITLE, SIGTERM, 128 + SIGTERM},
        {"SIGHUP at the menu", NO_TITLE, SIGHUP, 128 + SIGHUP},
        {"Ctrl-C in the title's pauses", {"--seed", "1"}, 0, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pty p(c.args);
        ASSERT_TRUE(p.wait_for(c.sig ? "1. Новая Игра." : "▄"));
        if (c.sig) {
            p.signal(c.sig);
        } else {
            p.send(key::CTRL_C);
        }
        const PtyExit e = p.wait_exit(Pty::limit_ms(1000));
        ASSERT_TRUE(e.exited) << "still running a second later";
        EXPECT_EQ(e.code, c.status);
        EXPECT_EQ(e.signal, 0);
        EXPECT_TRUE(p.terminal_restored());
    }
}

TEST(TerminalSignals, CrashRestoresTheTerminal) {
    for (const int sig : {SIGSEGV, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS}) {
        SCOPED_TRACE(sig);
        Pty p(NO_TITLE);
        ASSERT_TRUE(menu_shown(p));
        p.signal(sig);
        const PtyExit e = p.wait_exit();
        ASSERT_TRUE(e.exited);
        EXPECT_NE(e.code, 0);  // the crash stands (a sanitizer may report it its own way)
        EXPECT_TRUE(p.terminal_restored());
    }
}

TEST(TerminalScreen, ResizeRecentresWithNothingLost) {
    Pty p({"--seed", "41", "no"});
    ASSERT_TRUE(menu_shown(p));
    p.send("1");
    ASSERT_TRUE(p.wait_for("Желаете торговать на бирже (y/n)? "));
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) rows.push_back(p.terminal_row(r));
    p.resize(120, 40);
    // The game's screen now stands from column 21, row 8 of the terminal.
    ASSERT_TRUE(
        p.expect_terminal_text(7 + 2, 20 + 20, "Состояние Ваших дел на 1-й год правления."));
    for (int r = 1; r <= 25; ++r) EXPECT_TRUE(p.expect_text(r, 1, rows[r - 1])) << r;
    p.resize(80, 25);
    for (int r = 1; r <= 25; ++r) EXPECT_TRUE(p.expect_terminal_text(r, 1, rows[r - 1])) << r;
    p.send("n");
    EXPECT_TRUE(p.wait_for("Желаете торговать на бирже (y/n)? НЕТ"));
}

TEST(TerminalLocale, EachCharacterSetShowsTheSameTexts) {
    // The legacy sets are made here, into a locale directory of the test's own.
    char dir[] = "/tmp/korolevstvo-locales-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    struct Case {
        const char* lang;
        const char* charset;  // made with localedef when not empty
        const char* frame;    // the status table's top, as the set can show it
    };
    const Case cases[] = {
        {"C", "", "╔════════════════╤════════════╗"},
        {"ru_RU.KOI8-R", "KOI8-R", "╔════════════════╤════════════╗"},
        {"ru_RU.CP1251", "CP1251", "+================+============+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        if (*c.charset) {
            const std::string make = std::string("localedef -f ") + c.charset + " -i ru_RU " + dir +
                                     "/" + c.lang + " 2>/dev/null";
            if (std::system(make.c_str()) != 0) {
                ADD_FAILURE() << "localedef cannot make " << c.lang;
                continue;
            }
        }
        PtyOptions o;
        o.env = {std::string("LANG=") + c.lang, std::string("LOCPATH=") + dir};
        o.charset = c.charset;
        Pty p({"--seed", "41", "no"}, 80, 25, o);
        ASSERT_TRUE(menu_shown(p));
        p.send("1");
        EXPECT_TRUE(p.wait_for("Состояние Ваших дел на 1-й год правления."));
        EXPECT_TRUE(p.wait_for(c.frame));
        if (*c.charset) {
            EXPECT_EQ(p.output().find("Состояние"), std::string::npos) << "UTF-8 was written";
        }
    }
    std::filesystem::remove_all(dir);
}
