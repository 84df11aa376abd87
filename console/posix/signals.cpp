// Recording signal handlers and the one wait that lets them in.
#include "console/posix/signals.h"

#include <poll.h>
#include <signal.h>
#include <time.h>

#include <cerrno>

#include "console/console.h"

static volatile std::sig_atomic_t exit_signal = 0;
static volatile std::sig_atomic_t suspend_flag = 0;
static volatile std::sig_atomic_t resize_flag = 0;
static volatile std::sig_atomic_t continue_flag = 0;
static sigset_t wait_mask;  // the mask inside wait_fd: everything recorded unblocked
static bool installed = false;

extern "C" void record_signal(int sig) {
    switch (sig) {
        case SIGTSTP:
            suspend_flag = 1;
            break;
        case SIGCONT:
            continue_flag = 1;
            resize_flag = 1;  // after a stop from outside the screen must be drawn again
            break;
        case SIGWINCH:
            resize_flag = 1;
            break;
        default:
            if (!exit_signal) exit_signal = sig;
            break;
    }
}

namespace {

// The ending signals besides the real-time ones. SIGINT and SIGTERM are
// caught even when ignored at start: the player's Ctrl-C must always work.
constexpr int ALWAYS_CAUGHT[] = {SIGINT, SIGTERM};
constexpr int ENDING[] = {SIGHUP,  SIGUSR1, SIGUSR2, SIGALRM,   SIGVTALRM, SIGPROF,
                          SIGXCPU, SIGXFSZ, SIGPOLL, SIGSTKFLT, SIGPWR};
constexpr int STEERING[] = {SIGTSTP, SIGWINCH, SIGCONT};

}  // namespace

void install_signal_handlers() {
    if (installed) return;
    installed = true;
    struct sigaction sa {};
    sa.sa_handler = record_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a wait must wake up
    sigset_t block;
    sigemptyset(&block);
    const auto record = [&](int sig, bool even_if_ignored) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if (!even_if_ignored && old.sa_handler == SIG_IGN) return;
        sigaction(sig, &sa, nullptr);
        sigaddset(&block, sig);
    };
    for (int sig : ALWAYS_CAUGHT) record(sig, true);
    for (int sig : STEERING) record(sig, true);
    // A hang-up ignored by nohup stays ignored; the end of input ends us then.
    for (int sig : ENDING) record(sig, false);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) record(sig, false);
    signal(SIGPIPE, SIG_IGN);
    sigprocmask(SIG_BLOCK, &block, &wait_mask);
    // Inside the wait exactly the recorded signals come in.
    for (int sig = 1; sig < NSIG; ++sig)
        if (sigismember(&block, sig) == 1) sigdelset(&wait_mask, sig);
}

int wait_fd(int fd, int ms, bool events_wanted, int watched) {
    if (exit_signal || suspend_flag || resize_flag) return -1;
    struct pollfd p[2]{};
    nfds_t n = 0;
    if (fd >= 0) {
        p[n].fd = fd;
        p[n].events = events_wanted ? POLLIN : 0;
        ++n;
    }
    if (watched >= 0) {
        p[n].fd = watched;
        p[n].events = 0;  // only its error or hang-up: the reader has gone
        ++n;
    }
    struct timespec ts {};
    if (ms >= 0) {
        ts.tv_sec = ms / 1000;
        ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    }
    const int r =
        ppoll(n > 0 ? p : nullptr, n, ms >= 0 ? &ts : nullptr, installed ? &wait_mask : nullptr);
    if (r < 0) return errno == EINTR ? -1 : 1;  // any other failure reads as the end
    if (r == 0) return 0;
    if (watched >= 0 && (p[n - 1].revents & (POLLERR | POLLHUP)) != 0) return 2;
    return 1;
}

bool take_suspend() {
    const bool f = suspend_flag != 0;
    suspend_flag = 0;
    return f;
}

bool take_resize() {
    const bool f = resize_flag != 0;
    resize_flag = 0;
    return f;
}

bool take_continue() {
    const bool f = continue_flag != 0;
    continue_flag = 0;
    return f;
}

bool suspend_self() {
    // Let the stop through with its default action, then take it back.
    struct sigaction dfl {
    }, old{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &old);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(SIGTSTP);
    sigprocmask(SIG_BLOCK, &only, nullptr);
    sigaction(SIGTSTP, &old, nullptr);
    // The SIGCONT that ended the stop waits, blocked: it is taken here, so
    // that the caller, which knows it was continued, is not told again.
    sigset_t cont;
    sigemptyset(&cont);
    sigaddset(&cont, SIGCONT);
    const struct timespec none {};
    return sigtimedwait(&cont, nullptr, &none) == SIGCONT;
}

void check_exit_signal() {
    if (exit_signal) throw GameExit{128 + exit_signal};
}
