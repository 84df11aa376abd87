// The command line and the choice of console: the terminal when standard input
// and output are a terminal that can be driven, the plain stream otherwise.
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/entry.h"
#include "console/journal.h"
#include "console/plain_console.h"
#include "console/signals.h"
#include "console/term_console.h"
#include "state/random.h"

const char* const KOROLEVSTVO_VERSION = "1.2.0";

static const char* const USAGE = "korolevstvo [--plain] [--seed N] [--help] [--version] [no]";

static void print_help() {
    std::printf(
        "Использование: %s\n"
        "\n"
        "Королевство: пошаговая игра, в которой Вы правите королевством до 50 лет.\n"
        "\n"
        "  --plain     простой текстовый режим: без управления экраном, для каналов,\n"
        "              сценариев и программ чтения с экрана\n"
        "  --seed N    начальное состояние генератора случайных чисел (0..4294967295),\n"
        "              чтобы партию можно было повторить; можно и --seed=N\n"
        "  --help      показать эту справку и выйти\n"
        "  --version   показать версию и выйти\n"
        "  no          не показывать заставку (слово пишется любыми буквами)\n"
        "\n"
        "Подробнее: man korolevstvo\n",
        USAGE);
}

static int usage_error(const std::string& what) {
    std::fprintf(stderr, "korolevstvo: %s\n", what.c_str());
    std::fprintf(stderr, "Использование: %s\n", USAGE);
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

// A decimal seed from 0 to 4294967295, digits only.
static bool parse_seed(std::string_view s, uint32_t* out) {
    if (s.empty() || s.size() > 10) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > 0xffffffffull) return false;
    *out = static_cast<uint32_t>(v);
    return true;
}

static int on_console(bool plain, const ConsoleBody& body);

int run(int argc, char** argv) {
    bool plain = false;
    bool seeded = false;
    uint32_t seed = 0;
    const char* first_arg = nullptr;
    JournalOptions journal;
    bool pace_given = false;
    for (int k = 1; k < argc; ++k) {
        const std::string_view a = argv[k];
        if (a == "--help") {
            print_help();
            return 0;
        }
        if (a == "--version") {
            std::printf("korolevstvo %s\n", KOROLEVSTVO_VERSION);
            return 0;
        }
        if (first_arg) continue;  // options stand before the game's own argument
        // ---- The journal's options ----
        const std::string_view name = a.substr(0, a.find('='));
        if (name == "--record" || name == "--resume" || name == "--replay" || name == "--pace") {
            std::string_view v;
            if (name.size() < a.size()) {
                v = a.substr(name.size() + 1);  // --record=FILE
            } else if (k + 1 < argc) {
                v = argv[++k];
            } else {
                return usage_error("после " + std::string(a) + " нужно значение");
            }
            if (name == "--pace") {
                uint32_t ms = 0;  // decimal digits, as a seed is written
                if (!parse_seed(v, &ms) || ms > 100000)
                    return usage_error("--pace: нужно число миллисекунд от 0 до 100000");
                journal.pace_ms = static_cast<int>(ms);
                pace_given = true;
                continue;
            }
            if (journal.mode != JournalMode::NONE)
                return usage_error("--record, --resume и --replay не сочетаются друг с другом");
            if (v.empty()) return usage_error("после " + std::string(name) + " нужно имя файла");
            journal.mode = name == "--record"   ? JournalMode::RECORD
                           : name == "--resume" ? JournalMode::RESUME
                                                : JournalMode::REPLAY;
            journal.file = std::string(v);
            continue;
        }
        // ---- end of the journal's options ----
        if (a == "--plain") {
            plain = true;
        } else if (a == "--seed" || a.rfind("--seed=", 0) == 0) {
            std::string_view v;
            if (a == "--seed") {
                if (k + 1 >= argc) return usage_error("после --seed нужно число");
                v = argv[++k];
            } else {
                v = a.substr(7);
            }
            if (!parse_seed(v, &seed))
                return usage_error("неверное начальное число: " + std::string(v));
            seeded = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error("неизвестный параметр: " + std::string(a));
        } else {
            first_arg = argv[k];
        }
    }

    const bool show_title = !(first_arg && strcasecmp(first_arg, "no") == 0);

    // ---- The journal: it sets the seed and the title itself ----
    if (pace_given && journal.mode != JournalMode::REPLAY)
        return usage_error("--pace задаётся только вместе с --replay");
    if ((journal.mode == JournalMode::RESUME || journal.mode == JournalMode::REPLAY) &&
        (seeded || first_arg))
        return usage_error(
            std::string(journal.mode == JournalMode::RESUME ? "--resume" : "--replay") +
            " не сочетается с --seed и no: они берутся из журнала");
    if (journal.mode != JournalMode::NONE)
        return run_journal(journal, {seeded, seed, show_title},
                           [plain](const ConsoleBody& body) { return on_console(plain, body); });

    if (seeded) {
        set_random_state(seed);
    } else {
        randomize();
    }
    return on_console(plain, [show_title](Console&, bool) { return play(show_title); });
}

// Chooses the console, runs body on it and closes it again.
static int on_console(bool plain, const ConsoleBody& body) {
    install_signal_handlers();

    Console* term = nullptr;
    if (!plain && isatty(STDOUT_FILENO)) {
        std::string why;
        if (!isatty(STDIN_FILENO)) {
            why = "стандартный ввод - не терминал";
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
