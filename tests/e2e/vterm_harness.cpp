// The pseudo-terminal harness: a small shell in its own session starts the
// program in the foreground and reports its stops and its end; the program's
// output goes through libvterm, which keeps the screen the checks read.
#include "tests/e2e/vterm_harness.h"

#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

// What the shell tells the harness about the program.
struct Report {
    enum Kind : int { STARTED, STOPPED, CONTINUED, ENDED } kind;
    int value;  // STARTED: the program's pid; ENDED: its wait status
    long cpu_us;
};

// A hang-up reaches the session's leader, the shell, which passes it on to the
// program as bash does: SIGHUP, and SIGCONT only to a stopped program (a
// continue sent to a running one can break a sanitizer's stop at exit). It is
// passed on from the handler itself (kill is async-signal-safe), so that no
// hang-up is lost between two waits.
volatile sig_atomic_t shell_got_hangup = 0;
volatile sig_atomic_t shell_game = 0;          // the program's process group
volatile sig_atomic_t shell_game_stopped = 0;  // the program is stopped
extern "C" void shell_hangup(int) {
    shell_got_hangup = 1;
    if (shell_game > 0) {
        kill(-shell_game, SIGHUP);
        if (shell_game_stopped) kill(-shell_game, SIGCONT);
    }
}

long long now_ms() {
    struct timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

std::string utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::string utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += utf8(c);
    return out;
}

std::u32string decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (i + len > s.size()) len = 1;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += cp;
        i += len;
    }
    return out;
}

// Expected rows: one per line, each ending in '|'; a first empty line and a
// last line of blanks (the closing )" of a raw literal) are skipped.
bool parse_rows(std::string_view text, std::vector<std::u32string>* rows, std::string* error) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        lines.push_back(text.substr(start, end - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    if (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
    if (!lines.empty() && lines.back().find_first_not_of(' ') == std::string_view::npos)
        lines.pop_back();
    for (std::string_view l : lines) {
        if (l.empty() || l.back() != '|') {
            *error = "an expected row does not end in '|': \"" + std::string(l) + "\"";
            return false;
        }
        rows->push_back(decode(l.substr(0, l.size() - 1)));
    }
    return true;
}

std::string show_row(const std::u32string& r) {
    const std::string row = utf8(r);
    return "|" + row + "|";
}

}  // namespace

// ---- libvterm's callbacks ----

struct PtyCallbacks {
    static int settermprop(VTermProp prop, VTermValue* val, void* user) {
        Pty* p = static_cast<Pty*>(user);
        if (prop == VTERM_PROP_ALTSCREEN) p->altscreen_ = val->boolean != 0;
        if (prop == VTERM_PROP_CURSORVISIBLE) p->cursor_visible_ = val->boolean != 0;
        return 1;
    }
    // Answers the terminal gives to the program's queries go back to it.
    static void output(const char* s, size_t len, void* user) {
        Pty* p = static_cast<Pty*>(user);
        if (p->master_ >= 0) {
            const ssize_t w = ::write(p->master_, s, len);
            (void)w;
        }
    }
};

static const VTermScreenCallbacks screen_callbacks = {
    nullptr, nullptr, nullptr, PtyCallbacks::settermprop, nullptr, nullptr, nullptr, nullptr};

int Pty::default_timeout_ms() {
    return std::getenv("CI") ? 20000 : 5000;
}

int Pty::limit_ms(int ms) {
#if defined(__SANITIZE_ADDRESS__)
    ms *= 5;
#endif
    return std::getenv("CI") ? ms * 3 : ms;
}

Pty::Pty(const std::vector<std::string>& args, int cols, int rows, const PtyOptions& options)
    : cols_(cols), rows_(rows) {
    // Everything the children need is made before the fork.
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "TERM=xterm-256color", "LANG=C.UTF-8"};
    for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
    for (const std::string& e : options.env) {
        const std::string name = e.substr(0, e.find('='));
        std::erase_if(env, [&](const std::string& x) {
            return x.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (e.find('=') != std::string::npos) env.push_back(e);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string bin = options.program.empty() ? KOROLEVSTVO_BIN : options.program;
    std::vector<std::string> argv_s = {bin};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);

    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) {
        ADD_FAILURE() << "openpty: " << std::strerror(errno);
        return;
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    tcgetattr(slave_, &initial_mode_);
    int pipefd[2];
    if (pipe2(pipefd, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }
    const bool ignore_hup = options.ignore_sighup;
    const std::string stdin_file = options.stdin_file;

    shell_ = fork();
    if (shell_ == 0) {
        // The shell: leads the session the terminal belongs to, and runs the
        // program as the foreground job in a group of its own, so that Ctrl-Z
        // really stops it.
        close(master_);  // or the terminal would outlive a hang-up
        close(pipefd[0]);
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        dup2(slave_, 0);
        dup2(slave_, 1);
        dup2(slave_, 2);
        sigset_t none;
        sigemptyset(&none);
        const pid_t game = fork();
        if (game == 0) {
            setpgid(0, 0);
            ::signal(SIGTTOU, SIG_IGN);
            tcsetpgrp(0, getpid());
            for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
            if (ignore_hup) ::signal(SIGHUP, SIG_IGN);
            if (!stdin_file.empty()) {
                const int in = open(stdin_file.c_str(), O_RDONLY);
                if (in < 0) _exit(126);
                dup2(in, 0);
                close(in);
            }
            sigprocmask(SIG_SETMASK, &none, nullptr);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        setpgid(game, game);
        shell_game = game;
        for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU}) ::signal(sig, SIG_IGN);
        // A hang-up reaches the session's leader; like a shell it passes it on.
        struct sigaction hup {};
        hup.sa_handler = shell_hangup;
        sigemptyset(&hup.sa_mask);
        sigaction(SIGHUP, &hup, nullptr);
        Report r{Report::STARTED, game, 0};
        ssize_t w = ::write(pipefd[1], &r, sizeof r);
        for (;;) {
            int st = 0;
            struct rusage ru {};
            const pid_t got = wait4(game, &st, WUNTRACED | WCONTINUED, &ru);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) _exit(1);
            if (WIFSTOPPED(st)) {
                shell_game_stopped = 1;
                // A hang-up that came while it was stopping: it must be woken for it.
                if (shell_got_hangup) kill(-game, SIGCONT);
                r = Report{Report::STOPPED, 0, 0};
            } else if (WIFCONTINUED(st)) {
                shell_game_stopped = 0;
                r = Report{Report::CONTINUED, 0, 0};
            } else {
                r = Report{Report::ENDED, st,
                           ru.ru_utime.tv_sec * 1000000L + ru.ru_utime.tv_usec +
                               ru.ru_stime.tv_sec * 1000000L + ru.ru_stime.tv_usec};
                w = ::write(pipefd[1], &r, sizeof r);
                (void)w;
                _exit(0);
            }
            w = ::write(pipefd[1], &r, sizeof r);
        }
    }
    close(pipefd[1]);
    reports_ = pipefd[0];
    if (shell_ < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return;
    }
    Report r{};
    if (::read(reports_, &r, sizeof r) == sizeof r && r.kind == Report::STARTED) game_ = r.value;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(reports_, F_SETFL, fcntl(reports_, F_GETFL) | O_NONBLOCK);

    if (!options.charset.empty()) {
        from_charset_ = iconv_open("UTF-8", options.charset.c_str());
        to_charset_ = iconv_open(options.charset.c_str(), "UTF-8");
        const void* failed = reinterpret_cast<void*>(-1);
        if (from_charset_ == failed || to_charset_ == failed) {
            ADD_FAILURE() << "no conversion for " << options.charset;
            if (from_charset_ != failed) iconv_close(static_cast<iconv_t>(from_charset_));
            if (to_charset_ != failed) iconv_close(static_cast<iconv_t>(to_charset_));
            from_charset_ = to_charset_ = nullptr;
        }
    }
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, PtyCallbacks::output, this);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_set_callbacks(screen_, &screen_callbacks, this);
    vterm_screen_reset(screen_, 1);
}

Pty::~Pty() {
    if (game_ > 0 && !exit_.exited) {
        kill(game_, SIGKILL);
        wait_exit(default_timeout_ms());
    }
    if (shell_ > 0) waitpid(shell_, nullptr, 0);
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    if (reports_ >= 0) close(reports_);
    if (vt_) vterm_free(vt_);
    if (from_charset_) iconv_close(static_cast<iconv_t>(from_charset_));
    if (to_charset_) iconv_close(static_cast<iconv_t>(to_charset_));
}

// ---- Output into libvterm ----

// Text from one character set to another; what cannot be converted stays as
// it was, byte for byte.
static std::string convert(void* cd, const char* bytes, std::size_t n) {
    std::string out;
    char* in = const_cast<char*>(bytes);
    std::size_t left = n;
    while (left > 0) {
        char buf[4096];
        char* o = buf;
        std::size_t room = sizeof buf;
        const std::size_t r = iconv(static_cast<iconv_t>(cd), &in, &left, &o, &room);
        out.append(buf, static_cast<std::size_t>(o - buf));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += *in++;
            --left;
        }
    }
    return out;
}

void Pty::feed(const char* bytes, std::size_t n) {
    raw_.append(bytes, n);
    if (from_charset_) {
        std::string text = convert(from_charset_, bytes, n);
        // C1 controls come only of text in the wrong set (UTF-8 read as a
        // single-byte one), and some of them crash libvterm 0.1.4: each is
        // shown as U+FFFD, so that a wrong screen fails its test.
        for (std::size_t k = 0; k + 1 < text.size(); ++k)
            if (text[k] == '\xC2' && static_cast<unsigned char>(text[k + 1]) >= 0x80 &&
                static_cast<unsigned char>(text[k + 1]) <= 0x9F)
                text.replace(k, 2, "\xEF\xBF\xBD");
        feed_utf8(text.data(), text.size());
    } else {
        feed_utf8(bytes, n);
    }
}

void Pty::feed_utf8(const char* bytes, std::size_t n) {
    std::string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        switch (esc_) {
            case Esc::GROUND:
                if (b == 0x1B) {
                    esc_ = Esc::ESC;
                    held_ = "\x1b";
                    continue;
                }
                out += static_cast<char>(b);
                if (utf8_left_ > 0 && (b & 0xC0) == 0x80) {
                    utf8_ += static_cast<char>(b);
                    if (--utf8_left_ == 0) last_char_ = utf8_;
                } else if (b >= 0xC0) {
                    utf8_ = static_cast<char>(b);
                    utf8_left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
                } else if (b >= 0x20 && b < 0x7F) {
                    last_char_ = std::string(1, static_cast<char>(b));
                    utf8_left_ = 0;
                }
                continue;
            case Esc::ESC:
                if (b == '[') {
                    esc_ = Esc::CSI;
                    held_ += '[';
                    continue;
                }
                out += held_;
                out += static_cast<char>(b);
                held_.clear();
                if (b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X') {
                    esc_ = Esc::STRING;
                } else if (b >= 0x20 && b <= 0x2F) {
                    esc_ = Esc::ESC_PASS;
                } else {
                    esc_ = Esc::GROUND;
                }
                continue;
            case Esc::ESC_PASS:
                out += static_cast<char>(b);
                if (b >= 0x30) esc_ = Esc::GROUND;
                continue;
            case Esc::CSI:
                if (b >= 0x40 && b <= 0x7E) {
                    const std::string params = held_.substr(2);
                    if (b == 'b' && params.find_first_not_of("0123456789") == std::string::npos) {
                        const int count = params.empty() ? 1 : std::atoi(params.c_str());
                        for (int k = 0; k < count && k < 10000; ++k) out += last_char_;
                    } else {
                        out += held_;
                        out += static_cast<char>(b);
                    }
                    held_.clear();
                    esc_ = Esc::GROUND;
                } else {
                    held_ += static_cast<char>(b);
                }
                continue;
            case Esc::STRING:
                out += static_cast<char>(b);
                if (b == 0x07) esc_ = Esc::GROUND;
                if (b == 0x1B) esc_ = Esc::STRING_ESC;
                continue;
            case Esc::STRING_ESC:
                out += static_cast<char>(b);
                esc_ = b == '\\' ? Esc::GROUND : Esc::STRING;
                continue;
        }
    }
    if (!out.empty()) vterm_input_write(vt_, out.data(), out.size());
    vterm_screen_flush_damage(screen_);
}

bool Pty::read_report() {
    Report r{};
    const ssize_t n = ::read(reports_, &r, sizeof r);
    if (n != sizeof r) return false;
    if (r.kind == Report::STOPPED) {
        stopped_ = true;
    } else if (r.kind == Report::CONTINUED) {
        stopped_ = false;
    } else if (r.kind == Report::ENDED) {
        exit_.exited = true;
        exit_.cpu_ms = static_cast<double>(r.cpu_us) / 1000.0;
        if (WIFSIGNALED(r.value)) {
            exit_.signal = WTERMSIG(r.value);
            exit_.code = 128 + exit_.signal;
        } else {
            exit_.code = WEXITSTATUS(r.value);
        }
    }
    return true;
}

void Pty::take_reports() {
    while (reports_ >= 0 && read_report()) {
    }
}

// Reads whatever comes within timeout_ms (the first of the output or a report).
void Pty::pump(int timeout_ms) {
    struct pollfd p[2] = {{master_, POLLIN, 0}, {reports_, POLLIN, 0}};
    const int r = poll(p, 2, timeout_ms < 0 ? 0 : timeout_ms);
    if (r <= 0) return;
    if (master_ >= 0 && (p[0].revents & POLLIN)) {
        char buf[8192];
        for (;;) {
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) break;
            feed(buf, static_cast<std::size_t>(n));
        }
    }
    if (p[1].revents) take_reports();
}

template <typename Check>
testing::AssertionResult Pty::pump_until(Check check, int timeout_ms) {
    const long long end = now_ms() + timeout_ms;
    for (;;) {
        if (check()) return testing::AssertionSuccess();
        const long long left = end - now_ms();
        if (left <= 0) return testing::AssertionFailure();
        pump(static_cast<int>(left));
    }
}

testing::AssertionResult Pty::wait_until(const std::function<bool()>& cond, int timeout_ms) {
    const long long end = now_ms() + timeout_ms;
    for (;;) {
        if (cond()) {
            pump(0);
            return testing::AssertionSuccess();
        }
        const long long left = end - now_ms();
        if (left <= 0) return testing::AssertionFailure() << "the condition did not come true";
        pump(static_cast<int>(std::min<long long>(left, 10)));
    }
}

bool Pty::waiting_for_input() const {
    std::ifstream f("/proc/" + std::to_string(game_) + "/wchan");
    std::string wchan;
    f >> wchan;
    return wchan.find("poll") != std::string::npos;
}

// ---- Doing things ----

void Pty::send(std::string_view typed) {
    const std::string in_charset =
        to_charset_ ? convert(to_charset_, typed.data(), typed.size()) : std::string(typed);
    std::string_view keys = in_charset;
    // The program's echo is read meanwhile, so a long text cannot jam both ways.
    while (!keys.empty() && master_ >= 0) {
        const ssize_t n = ::write(master_, keys.data(), keys.size());
        if (n > 0) {
            keys.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            ADD_FAILURE() << "writing to the terminal: " << std::strerror(errno);
            return;
        }
        struct pollfd p = {master_, POLLIN | POLLOUT, 0};
        poll(&p, 1, 100);
        if (p.revents & POLLIN) pump(0);
    }
}

void Pty::signal(int sig) {
    // A continued program is no longer stopped, whenever the shell's report of
    // it comes: a later wait_stopped waits for a stop of its own.
    if (sig == SIGCONT) stopped_ = false;
    if (game_ > 0 && !exit_.exited) kill(game_, sig);
}

void Pty::resize(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    vterm_set_size(vt_, rows, cols);
    ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH to the program
}

void Pty::hang_up() {
    if (master_ >= 0) close(master_);
    master_ = -1;
}

PtyExit Pty::wait_exit(int timeout_ms) {
    const long long end = now_ms() + timeout_ms;
    while (!exit_.exited) {
        const long long left = end - now_ms();
        if (left <= 0) return exit_;
        pump(static_cast<int>(left));
    }
    // Everything it wrote before it ended is in the terminal by now.
    if (master_ >= 0) {
        char buf[8192];
        for (;;) {
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) break;
            feed(buf, static_cast<std::size_t>(n));
        }
    }
    return exit_;
}

testing::AssertionResult Pty::wait_stopped(int timeout_ms) {
    if (!pump_until([&] { return stopped_ || exit_.exited; }, timeout_ms) || !stopped_)
        return testing::AssertionFailure() << "the program did not stop";
    return testing::AssertionSuccess();
}

double Pty::cpu_ms() const {
    if (exit_.exited) return exit_.cpu_ms;
    std::ifstream f("/proc/" + std::to_string(game_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The fields after the command's closing parenthesis: state is the 3rd,
    // utime and stime the 14th and 15th of the line.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream in(stat.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int k = 3; k <= 15 && in >> field; ++k) {
        if (k == 14) utime = std::atoll(field.c_str());
        if (k == 15) stime = std::atoll(field.c_str());
    }
    return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// ---- Looking ----

GameOrigin Pty::origin() const {
    const int c = cols_ > 80 ? (cols_ - 80) / 2 : 0;
    const int r = rows_ > 25 ? (rows_ - 25) / 2 : 0;
    return GameOrigin{c, r};
}

// The characters of width cells of a row from col, 0-based; blanks for cells
// outside the terminal.
std::u32string Pty::cells(int row, int col, int width) const {
    std::u32string s;
    for (int c = col; c < col + width; ++c) {
        VTermScreenCell cell{};
        if (row < 0 || row >= rows_ || c < 0 || c >= cols_ ||
            !vterm_screen_get_cell(screen_, VTermPos{row, c}, &cell)) {
            s += U' ';
            continue;
        }
        if (cell.chars[0] == 0xFFFFFFFFu) continue;  // the right half of a wide character
        if (cell.chars[0] == 0) {
            s += U' ';
            continue;
        }
        for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k]; ++k) s += cell.chars[k];
    }
    return s;
}

std::string Pty::terminal_row(int row) const {
    std::u32string s = cells(row - 1, 0, cols_);
    while (!s.empty() && s.back() == U' ') s.pop_back();
    return utf8(s);
}

std::string Pty::screen_text() const {
    std::string s;
    for (int r = 0; r < rows_; ++r) s += utf8(cells(r, 0, cols_)) + "|\n";
    return s;
}

std::string Pty::game_screen_text() const {
    const GameOrigin o = origin();
    std::string s;
    for (int r = 0; r < 25; ++r) s += utf8(cells(o.row + r, o.col, 80)) + "|\n";
    return s;
}

testing::AssertionResult Pty::compare_rows(int row0, int col0, int width,
                                           const std::vector<std::u32string>& want, bool game) {
    std::vector<std::u32string> padded = want;
    for (std::u32string& w : padded)
        if (static_cast<int>(w.size()) < width)
            w.append(static_cast<std::size_t>(width) - w.size(), U' ');
    auto matches = [&] {
        for (std::size_t k = 0; k < padded.size(); ++k)
            if (cells(row0 + static_cast<int>(k), col0, width) != padded[k]) return false;
        return true;
    };
    if (pump_until(matches, default_timeout_ms())) return testing::AssertionSuccess();
    testing::AssertionResult fail = testing::AssertionFailure();
    const GameOrigin o = game ? origin() : GameOrigin{0, 0};
    for (std::size_t k = 0; k < padded.size(); ++k) {
        const int r = row0 + static_cast<int>(k);
        const std::u32string got = cells(r, col0, width);
        if (got != padded[k]) {
            fail << (game ? "game screen row " : "terminal row ") << r - o.row + 1
                 << ", from column " << col0 - o.col + 1
                 << ", differs:\n  expected: " << show_row(padded[k])
                 << "\n  actual:   " << show_row(got) << "\n";
            break;
        }
    }
    if (game) {
        fail << "The game screen (from column " << o.col + 1 << ", row " << o.row + 1 << " of the "
             << cols_ << "x" << rows_ << " terminal):\nR\"(\n"
             << game_screen_text() << ")\"";
    } else {
        fail << "The terminal (" << cols_ << "x" << rows_ << "):\nR\"(\n" << screen_text() << ")\"";
    }
    return fail;
}

testing::AssertionResult Pty::expect_screen(std::string_view rows) {
    std::vector<std::u32string> want;
    std::string error;
    if (!parse_rows(rows, &want, &error)) return testing::AssertionFailure() << error;
    if (want.size() != 25)
        return testing::AssertionFailure()
               << "a whole game screen has 25 rows, not " << want.size();
    const GameOrigin o = origin();
    return compare_rows(o.row, o.col, 80, want, true);
}

testing::AssertionResult Pty::expect_rows(int first_row, std::string_view rows) {
    std::vector<std::u32string> want;
    std::string error;
    if (!parse_rows(rows, &want, &error)) return testing::AssertionFailure() << error;
    const GameOrigin o = origin();
    return compare_rows(o.row + first_row - 1, o.col, 80, want, true);
}

testing::AssertionResult Pty::expect_text(int row, int col, std::string_view text) {
    const std::u32string t = decode(text);
    const GameOrigin o = origin();
    return compare_rows(o.row + row - 1, o.col + col - 1, static_cast<int>(t.size()), {t}, true);
}

testing::AssertionResult Pty::expect_terminal(std::string_view rows) {
    std::vector<std::u32string> want;
    std::string error;
    if (!parse_rows(rows, &want, &error)) return testing::AssertionFailure() << error;
    if (static_cast<int>(want.size()) != rows_)
        return testing::AssertionFailure()
               << "the terminal has " << rows_ << " rows, not " << want.size();
    return compare_rows(0, 0, cols_, want, false);
}

testing::AssertionResult Pty::expect_terminal_text(int row, int col, std::string_view text) {
    const std::u32string t = decode(text);
    return compare_rows(row - 1, col - 1, static_cast<int>(t.size()), {t}, false);
}

testing::AssertionResult Pty::expect_cursor(int row, int col) {
    const GameOrigin o = origin();
    VTermPos pos{};
    auto at = [&] {
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos.row == o.row + row - 1 && pos.col == o.col + col - 1;
    };
    if (pump_until(at, default_timeout_ms())) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "the cursor stands at game row " << pos.row - o.row + 1 << ", column "
           << pos.col - o.col + 1 << ", not at row " << row << ", column " << col << "\nR\"(\n"
           << screen_text() << ")\"";
}

testing::AssertionResult Pty::wait_for(std::string_view text) {
    const std::u32string t = decode(text);
    auto found = [&] {
        for (int r = 0; r < rows_; ++r)
            if (cells(r, 0, cols_).find(t) != std::u32string::npos) return true;
        return false;
    };
    if (pump_until(found, default_timeout_ms())) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << text << "\" is nowhere on the terminal:\nR\"(\n"
                                       << screen_text() << ")\"";
}

testing::AssertionResult Pty::terminal_restored() {
    struct termios now {};
    if (tcgetattr(slave_, &now) != 0)
        return testing::AssertionFailure()
               << "the terminal's mode cannot be read: " << std::strerror(errno);
    testing::AssertionResult fail = testing::AssertionFailure();
    bool bad = false;
    if (!(now.c_lflag & ECHO) || !(now.c_lflag & ICANON)) {
        fail << "echo " << ((now.c_lflag & ECHO) ? "on" : "off") << ", canonical mode "
             << ((now.c_lflag & ICANON) ? "on" : "off") << "; ";
        bad = true;
    }
    if (now.c_lflag != initial_mode_.c_lflag || now.c_iflag != initial_mode_.c_iflag ||
        now.c_oflag != initial_mode_.c_oflag || now.c_cflag != initial_mode_.c_cflag ||
        std::memcmp(now.c_cc, initial_mode_.c_cc, sizeof now.c_cc) != 0) {
        char flags[200];
        std::snprintf(flags, sizeof flags,
                      "mode changed: lflag %o -> %o, iflag %o -> %o, oflag %o -> %o; ",
                      initial_mode_.c_lflag, now.c_lflag, initial_mode_.c_iflag, now.c_iflag,
                      initial_mode_.c_oflag, now.c_oflag);
        fail << flags;
        bad = true;
    }
    // The last output may reach the terminal a moment after the program ended.
    (void)pump_until([&] { return !altscreen_ && cursor_visible_; }, default_timeout_ms());
    if (altscreen_) {
        fail << "the alternate screen is still shown; ";
        bad = true;
    }
    if (!cursor_visible_) {
        fail << "the cursor is hidden; ";
        bad = true;
    }
    if (bad) return fail;
    return testing::AssertionSuccess();
}

testing::AssertionResult Pty::expect_cursor_shown(bool shown) {
    if (pump_until([&] { return cursor_visible_ == shown; }, default_timeout_ms()))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "the cursor is " << (cursor_visible_ ? "shown" : "hidden") << ":\nR\"(\n"
           << screen_text() << ")\"";
}

struct termios Pty::terminal_mode() const {
    struct termios now {};
    tcgetattr(slave_, &now);
    return now;
}
