// The command line and the choice of console: the terminal when standard input
// and output are a terminal that can be driven, the plain stream otherwise.
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/entry.h"
#include "console/plain_console.h"
#include "console/signals.h"
#include "console/term_console.h"
#include "state/random.h"

const char* const KOROLEVSTVO_VERSION = "1.2.0";

// Shared by the help text and the usage error, so a new option needs its place here as well as its
// own line in print_help.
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

// Goes to standard error and gives status 2, while --help prints to standard output and gives 0.
static int usage_error(const std::string& what) {
    std::fprintf(stderr, "korolevstvo: %s\n", what.c_str());
    std::fprintf(stderr, "Использование: %s\n", USAGE);
    return 2;
}

// The game on the plain console: standard input and output through buffers
// of their own.
static int play_plain(bool show_title) {
    FdSink out(STDOUT_FILENO);
    // Both buffers are declared before the console that works on them, so they are destroyed after
    // it.
    FdSource in(STDIN_FILENO);
    const bool in_tty = isatty(STDIN_FILENO) != 0;
    PlainConsole plain_con(in, out, !in_tty, in_tty ? STDIN_FILENO : -1);
    set_console(&plain_con);
    // play catches GameExit and turns it into a status, so a game broken off that way still
    // reaches the flush and restore below.
    const int status = play(show_title);
    out.flush();
    plain_con.restore();
    return status;
}

// A decimal seed from 0 to 4294967295, digits only.
static bool parse_seed(std::string_view s, uint32_t* out) {
    // Ten digits are the length of 4294967295. The limit also keeps v at 9999999999 or less, so
    // the 64-bit sum cannot overflow. Leading zeros count towards the length.
    if (s.empty() || s.size() > 10) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    // Ten digits can still exceed 32 bits: 4294967296 is refused here, and *out keeps its old
    // value.
    if (v > 0xffffffffull) return false;
    *out = static_cast<uint32_t>(v);
    return true;
}

int run(int argc, char** argv) {
    bool plain = false;
    // Kept apart from seed because 0 is itself a valid seed.
    bool seeded = false;
    uint32_t seed = 0;
    const char* first_arg = nullptr;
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
        // Once the word is found, later arguments are passed over, unknown options too; only
        // --help and --version, tested above, still work.
        if (first_arg) continue;  // options stand before the game's own argument
        if (a == "--plain") {
            plain = true;
        } else if (a == "--seed" || a.rfind("--seed=", 0) == 0) {
            std::string_view v;
            if (a == "--seed") {
                if (k + 1 >= argc) return usage_error("после --seed нужно число");
                // The next argument is taken whatever it looks like, so "--seed --help" is refused
                // as a bad number.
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

    if (seeded) {
        set_random_state(seed);
    } else {
        randomize();
    }
    const bool show_title = !(first_arg && strcasecmp(first_arg, "no") == 0);

    install_signal_handlers();

    Console* term = nullptr;
    // With output not a terminal, the plain console is taken without a message.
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
        status = play(show_title);
        close_terminal_console();
    } else {
        status = play_plain(show_title);
    }
    // The console set before is closed or destroyed by now, so the global pointer must not keep
    // it.
    set_console(nullptr);
    return status;
}
