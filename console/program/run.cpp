// The command line and the choice of console: the terminal when standard input
// and output are a terminal that can be driven, the plain stream otherwise.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/chronicle/chronicle_mode.h"
#include "console/console.h"
#include "console/journal/journal.h"
#include "console/plain/plain_console.h"
#include "console/plain/terminal_charset.h"
#include "console/posix/signals.h"
#include "console/posix/standard_fds.h"
#include "console/posix/system_error.h"
#include "console/program/command_line.h"
#include "console/program/entry.h"
#include "console/terminal_console.h"
#include "console/version.h"
#include "reign/game.h"
#include "state/random.h"

// A usage error: the reason on one line, then where to read more; status 2.
static int usage_error(const std::string& what) {
    std::fprintf(stderr, "korolevstvo: %s\nПодробнее: korolevstvo --help\n", what.c_str());
    return 2;
}

// Whether a descriptor leads to a pipe or a socket, whose reader can go away.
static bool has_reader(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

// The game on the plain console: standard input and output through buffers
// of their own. Output that cannot be written ends the game: quietly when
// nobody reads it any more, with one line on standard error otherwise.
// On a terminal, the text goes out and the keys come in in the terminal's
// character set; into a pipe or a file it stays UTF-8.
static int play_plain(const ConsoleBody& body) {
    FdSink out(STDOUT_FILENO);
    FdSource in(STDIN_FILENO);
    if (has_reader(STDOUT_FILENO)) in.watch_reader(STDOUT_FILENO);
    const bool in_tty = isatty(STDIN_FILENO) != 0;
    const bool out_tty = isatty(STDOUT_FILENO) != 0;
    const std::string charset = in_tty || out_tty ? terminal_charset() : "";
    CharsetConverter conv(charset.empty() ? "UTF-8" : charset);
    CharsetSink out_in_charset(out, conv);
    ByteSink& sink = !charset.empty() && out_tty ? static_cast<ByteSink&>(out_in_charset) : out;
    PlainConsole plain_con(in, sink, !in_tty, in_tty ? STDIN_FILENO : -1);
    if (!charset.empty() && in_tty) plain_con.set_charset(&conv);
    if (in_tty) in.set_stops(plain_con.stops());
    set_console(&plain_con);
    int status = body(plain_con, false);
    plain_con.restore();
    if (!out.flush() && (status == 0 || status == out.failure())) status = out.failure();
    if (status == EXIT_WRITE_FAILED && out.error() != 0)
        std::fprintf(stderr, "korolevstvo: не удаётся писать в стандартный вывод (%s)\n",
                     system_error_words(out.error()).c_str());
    return status;
}

static int on_console(bool plain, const ConsoleBody& body);

int run(int argc, char** argv) {
    // Before anything is opened: a journal must never take the place of a
    // standard descriptor the program was started without.
    open_standard_descriptors();
    const CommandLine cl = parse_command_line(std::vector<std::string_view>(argv + 1, argv + argc));
    if (!cl.error.empty()) return usage_error(cl.error);
    const Options& opt = cl.options;
    if (opt.action == Options::Action::HELP) {
        std::fputs(help_text().c_str(), stdout);
        return 0;
    }
    if (opt.action == Options::Action::VERSION) {
        std::printf("korolevstvo %s\n", KOROLEVSTVO_VERSION);
        return 0;
    }

    if (opt.chronicle_file) return run_chronicle(*opt.chronicle_file, opt.svg_file);

    const bool show_title = !skips_title(opt);

    // A journal sets the seed and the title itself.
    if (opt.journal != JournalMode::NONE) {
        JournalOptions journal;
        journal.mode = opt.journal;
        journal.file = opt.journal_file;
        if (opt.pace_ms) journal.pace_ms = *opt.pace_ms;
        journal.take_over = opt.take_over;
        return run_journal(journal, {opt.seed.has_value(), opt.seed.value_or(0), show_title},
                           [&opt](const ConsoleBody& body) { return on_console(opt.plain, body); });
    }

    if (opt.seed) {
        set_random_state(*opt.seed);
    } else {
        randomize();
    }
    return on_console(opt.plain, [show_title](Console&, bool) { return play(show_title); });
}

// Chooses the console, runs body on it and closes it again.
static int on_console(bool plain, const ConsoleBody& body) {
    install_signal_handlers();

    // The plain console chosen by itself is told on standard error, so that a
    // player whose screen stays blank (the output sent to a file) knows why.
    Console* term = nullptr;
    if (!plain) {
        std::string why;
        if (!isatty(STDOUT_FILENO)) {
            why = "стандартный вывод — не терминал";
        } else if (!isatty(STDIN_FILENO)) {
            why = "стандартный ввод — не терминал";
        } else {
            term = open_terminal_console(&why);
        }
        if (!term)
            std::fprintf(stderr, "korolevstvo: %s; включён простой режим (--plain)\n", why.c_str());
    }

    int status = 0;
    if (term) {
        set_console(term);
        status = body(*term, true);
        close_terminal_console();
    } else {
        status = play_plain(body);
    }
    set_console(nullptr);
    return status;
}
