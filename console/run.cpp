// The command line and the choice of console: the terminal when standard input
// and output are a terminal that can be driven, the plain stream otherwise.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line.h"
#include "console/console.h"
#include "console/entry.h"
#include "console/journal.h"
#include "console/plain_console.h"
#include "console/signals.h"
#include "console/term_console.h"
#include "console/version.h"
#include "state/random.h"

const char* const KOROLEVSTVO_VERSION = KOROLEVSTVO_VERSION_FULL;

// A usage error: the reason on one line, then where to read more; status 2.
static int usage_error(const std::string& what) {
    std::fprintf(stderr, "korolevstvo: %s\nПодробнее: korolevstvo --help\n", what.c_str());
    return 2;
}

// Standard output for the plain console, buffered here and written to the file
// descriptor with write(2). The standard streams are not used, so that their
// setting up is not paid for at every start, the terminal's too. A failed write
// (nobody reads us any more) makes the stream bad, and every later one fails.
namespace {
class FdOutBuf : public std::streambuf {
  public:
    explicit FdOutBuf(int fd) : fd_(fd) { setp(buf_, buf_ + sizeof buf_); }
    ~FdOutBuf() override { sync(); }

  protected:
    int_type overflow(int_type c) override {
        if (write_out() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return write_out(); }

  private:
    // Writes out what is buffered, all of it: a write broken off by a signal,
    // or writing only a part, goes on with the rest.
    int write_out() {
        const char* p = pbase();
        std::size_t left = static_cast<std::size_t>(pptr() - pbase());
        setp(buf_, buf_ + sizeof buf_);
        while (left > 0 && !failed_) {
            const ssize_t n = ::write(fd_, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failed_ = true;
                break;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        return failed_ ? -1 : 0;
    }

    int fd_;
    bool failed_ = false;
    char buf_[8192];
};
}  // namespace

static int on_console(bool plain, const ConsoleBody& body);

int run(int argc, char** argv) {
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

    const bool show_title = !skips_title(opt);

    // A journal sets the seed and the title itself.
    if (opt.journal != Options::Journal::NONE) {
        JournalOptions journal;
        journal.mode = opt.journal == Options::Journal::RECORD   ? JournalMode::RECORD
                       : opt.journal == Options::Journal::RESUME ? JournalMode::RESUME
                                                                 : JournalMode::REPLAY;
        journal.file = opt.journal_file;
        if (opt.pace_ms) journal.pace_ms = *opt.pace_ms;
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
        FdOutBuf out_buf(STDOUT_FILENO);
        std::ostream out(&out_buf);
        FdSource in(STDIN_FILENO);
        const bool in_tty = isatty(STDIN_FILENO) != 0;
        PlainConsole plain_con(in, out, !in_tty, in_tty ? STDIN_FILENO : -1);
        set_console(&plain_con);
        status = body(plain_con, false);
        out.flush();
        plain_con.restore();
    }
    set_console(nullptr);
    return status;
}
