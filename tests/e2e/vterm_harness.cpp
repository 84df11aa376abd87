// The pseudo-terminal harness: the program started under a small shell in its
// own session (harness_shell), its output taken from the terminal, REP
// expanded, into libvterm, which keeps the screen the checks read
// (harness_screen).
#include "tests/e2e/vterm_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tests/e2e/harness_charset.h"
#include "tests/e2e/harness_shell.h"
#include "tests/pty/proc_reader.h"
#include "tests/pty/pty_start.h"
#include "tests/support/sanitized.h"

namespace {

// The clock is monotonic, so a change of the system's date can neither cut a wait short nor
// stretch it. A reading of 3 s and 250000000 ns gives 3250.
long long now_ms() {
    struct timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

}  // namespace

// ---- libvterm's callbacks ----

struct PtyCallbacks {
    // libvterm calls this while feed() hands it output, and user is the Pty given to
    // vterm_screen_set_callbacks. Properties other than these two are accepted and dropped; 1
    // means handled.
    static int settermprop(VTermProp prop, VTermValue* val, void* user) {
        Pty* p = static_cast<Pty*>(user);
        if (prop == VTERM_PROP_ALTSCREEN) p->altscreen_ = val->boolean != 0;
        if (prop == VTERM_PROP_CURSORVISIBLE) p->cursor_visible_ = val->boolean != 0;
        return 1;
    }
};

// The fields go by position, with settermprop fourth. The table is static because libvterm keeps
// the pointer, not a copy.
static const VTermScreenCallbacks screen_callbacks = {
    nullptr, nullptr, nullptr, PtyCallbacks::settermprop, nullptr, nullptr, nullptr, nullptr};

int Pty::default_timeout_ms() {
    return std::getenv("CI") ? 20000 : 5000;
}

// The two factors multiply: 1000 ms becomes 5000 in a sanitized build, 3000 under CI and 15000
// with both.
int Pty::limit_ms(int ms) {
    if (SANITIZED) ms *= 5;
    return std::getenv("CI") ? ms * 3 : ms;
}

Pty::Pty(const std::vector<std::string>& args, int cols, int rows, const PtyOptions& options)
    : cols_(cols), rows_(rows), charset_(std::make_unique<TermCharset>(options.charset)) {
    if (!charset_->ok()) ADD_FAILURE() << "no conversion for " << options.charset;
    ShellStart start;
    start.argv = {options.program.empty() ? KOROLEVSTVO_BIN : options.program};
    start.argv.insert(start.argv.end(), args.begin(), args.end());
    start.envp = pty_environment(options.env);
    start.ignore_sighup = options.ignore_sighup;
    start.stdin_file = options.stdin_file;

    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    // The size is set as the pair is opened, so the program finds it right from its first look. On
    // failure the descriptors and pids are still -1 and vt_ is null, which the destructor checks
    // for.
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) {
        ADD_FAILURE() << "openpty: " << std::strerror(errno);
        return;
    }
    // Were the master inherited by the started program, closing it in hang_up() would not be the
    // last close, and no hangup would follow.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // Taken before the start, while no program has yet changed the mode.
    tcgetattr(slave_, &initial_mode_);
    std::string error;
    const ShellJob job = start_shell(master_, slave_, start, &error);
    // Stored before the error is looked at, so that the destructor can still end and reap whatever
    // did start.
    shell_ = job.shell;
    game_ = job.game;
    reports_ = job.reports;
    if (!error.empty()) {
        ADD_FAILURE() << error;
        return;
    }
    // read_output() reads until nothing is left and send() writes as much as fits; on a blocking
    // master both could hang.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);

    vt_ = new_pty_vterm(rows, cols, &master_);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    // Set before the reset, so that properties the reset announces already reach this object.
    vterm_screen_set_callbacks(screen_, &screen_callbacks, this);
    vterm_screen_reset(screen_, 1);
}

Pty::~Pty() {
    // The guard matters: kill() with pid 0 or -1 would signal a whole group or every process it
    // may reach. The descriptors are closed only further down, because wait_exit() still needs the
    // reports and the output.
    if (game_ > 0 && !exit_.exited) {
        kill(game_, SIGKILL);
        wait_exit(default_timeout_ms());
    }
    if (shell_ > 0) waitpid(shell_, nullptr, 0);
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    if (reports_ >= 0) close(reports_);
    if (vt_) vterm_free(vt_);
}

std::string Pty::unread_input() {
    // Read as a program in raw mode would, without waiting: in canonical mode
    // the terminal gives nothing of a line not yet ended.
    struct termios mode {};
    if (slave_ < 0 || tcgetattr(slave_, &mode) != 0) return "";
    struct termios raw = mode;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    // With both at 0 a read returns at once, giving 0 when the queue is empty, and this ends the
    // loop below.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    // TCSANOW leaves the queued input in place; TCSAFLUSH would discard the very bytes wanted
    // here.
    tcsetattr(slave_, TCSANOW, &raw);
    std::string unread;
    char buf[256];
    for (ssize_t n; (n = ::read(slave_, buf, sizeof buf)) > 0;)
        unread.append(buf, static_cast<std::size_t>(n));
    tcsetattr(slave_, TCSANOW, &mode);
    return unread;
}

// ---- Output into libvterm ----

void Pty::feed(const char* bytes, std::size_t n) {
    raw_.append(bytes, n);
    // rep_ lives on between calls because a read may end in the middle of an escape sequence.
    const std::string out = expand_rep(charset_->from_terminal({bytes, n}), &rep_);
    if (!out.empty()) vterm_input_write(vt_, out.data(), out.size());
    vterm_screen_flush_damage(screen_);
}

// Everything the terminal holds now.
void Pty::read_output() {
    if (master_ < 0) return;
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) break;
        feed(buf, static_cast<std::size_t>(n));
    }
}

// Takes the reports in order until none is left, so the latest one decides: a stop followed by a
// continue leaves stopped_ false. For an end by signal 9 the code is 137, as a shell gives it.
void Pty::take_reports() {
    ShellReport r{};
    while (reports_ >= 0 && read_shell_report(reports_, &r)) {
        if (r.kind == ShellReport::STOPPED) {
            stopped_ = true;
        } else if (r.kind == ShellReport::CONTINUED) {
            stopped_ = false;
        } else if (r.kind == ShellReport::ENDED) {
            exit_.exited = true;
            exit_.cpu_ms = static_cast<double>(r.cpu_us) / 1000.0;
            if (WIFSIGNALED(r.value)) {
                exit_.signal = WTERMSIG(r.value);
                exit_.code = 128 + exit_.signal;
            } else {
                exit_.code = WEXITSTATUS(r.value);
            }
        }
    }
}

// Reads whatever comes within timeout_ms (the first of the output or a report).
void Pty::pump(int timeout_ms) {
    // poll() skips negative descriptors, so after hang_up() the reports alone are watched.
    struct pollfd p[2] = {{master_, POLLIN, 0}, {reports_, POLLIN, 0}};
    // A negative timeout would make poll() wait for ever.
    const int r = poll(p, 2, timeout_ms < 0 ? 0 : timeout_ms);
    if (r <= 0) return;
    if (p[0].revents & POLLIN) read_output();
    if (p[1].revents) take_reports();
}

// The check comes before the deadline, so it runs at least once, even with a timeout of 0, and
// once more after the last pump.
testing::AssertionResult Pty::pump_until(const std::function<bool()>& check, int timeout_ms) {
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
        // The condition may depend on something that wakes no descriptor, such as a file, so it is
        // tried again at least about every 10 ms.
        pump(static_cast<int>(std::min<long long>(left, 10)));
    }
}

bool Pty::waiting_for_input() const {
    return proc_wchan(game_).find("poll") != std::string::npos;
}

bool Pty::took_typed() const {
    int waiting = -1;
    // An empty queue is not enough: the program may have read the last byte and still be working
    // on it, so it must also be asleep in poll.
    return ioctl(slave_, FIONREAD, &waiting) == 0 && waiting == 0 && waiting_for_input();
}

// ---- Doing things ----

void Pty::send(std::string_view typed) {
    const std::string in_charset = charset_->to_terminal(typed);
    std::string_view keys = in_charset;
    // The program's echo is read meanwhile, so a long text cannot jam both ways.
    while (!keys.empty() && master_ >= 0) {
        const ssize_t n = ::write(master_, keys.data(), keys.size());
        if (n > 0) {
            // A write may take only part of the text; the rest goes in the next round.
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
    // After the end has been reported the pid may belong to another process.
    if (game_ > 0 && !exit_.exited) kill(game_, sig);
}

void Pty::resize(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    // libvterm gets the new size first, so that what the program redraws on SIGWINCH lands on a
    // screen of that size.
    vterm_set_size(vt_, rows, cols);
    ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH to the program
}

void Pty::hang_up() {
    if (master_ >= 0) close(master_);
    // With -1 later reads return at once, send() does nothing and the destructor does not close
    // the descriptor twice.
    master_ = -1;
}

PtyExit Pty::wait_exit(int timeout_ms) {
    const long long end = now_ms() + timeout_ms;
    while (!exit_.exited) {
        const long long left = end - now_ms();
        if (left <= 0) return exit_;
        pump(static_cast<int>(left));
    }
    read_output();  // everything it wrote before it ended is in the terminal by now
    return exit_;
}

testing::AssertionResult Pty::wait_stopped(int timeout_ms) {
    // An end also stops the wait, so a program that exits instead of stopping fails at once and
    // not after the whole timeout.
    if (!pump_until([&] { return stopped_ || exit_.exited; }, timeout_ms) || !stopped_)
        return testing::AssertionFailure() << "the program did not stop";
    return testing::AssertionSuccess();
}

double Pty::cpu_ms() const {
    // An ended program is no longer there to be measured, so the figure from the shell's report is
    // used. A failed read for a running one gives 0.
    if (exit_.exited) return exit_.cpu_ms;
    ProcStat s;
    return read_proc_stat(game_, &s) ? ticks_to_ms(s.cpu_ticks()) : 0;
}
