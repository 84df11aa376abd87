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
static sigset_t wait_mask;  // the mask inside wait_fd: everything recorded unblocked
static bool installed = false;

extern "C" void record_signal(int sig) {
    switch (sig) {
        case SIGTSTP:
            suspend_flag = 1;
            break;
        case SIGWINCH:
        case SIGCONT:  // after a stop from outside the screen must be drawn again
            resize_flag = 1;
            break;
        default:
            if (!exit_signal) exit_signal = sig;
            break;
    }
}

void install_signal_handlers() {
    if (installed) return;
    installed = true;
    struct sigaction sa {};
    sa.sa_handler = record_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a wait must wake up
    const int recorded[] = {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH, SIGCONT};
    sigset_t block;
    sigemptyset(&block);
    for (int sig : recorded) {
        // A hang-up ignored by nohup stays ignored; the end of input ends us then.
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if (sig == SIGHUP && old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &sa, nullptr);
        sigaddset(&block, sig);
    }
    signal(SIGPIPE, SIG_IGN);
    sigprocmask(SIG_BLOCK, &block, &wait_mask);
    sigdelset(&wait_mask, SIGINT);
    sigdelset(&wait_mask, SIGTERM);
    sigdelset(&wait_mask, SIGHUP);
    sigdelset(&wait_mask, SIGTSTP);
    sigdelset(&wait_mask, SIGWINCH);
    sigdelset(&wait_mask, SIGCONT);
}

int wait_fd(int fd, int ms, bool events_wanted) {
    if (exit_signal || suspend_flag || resize_flag) return -1;
    struct pollfd p {};
    p.fd = fd;
    p.events = events_wanted ? POLLIN : 0;
    struct timespec ts {};
    if (ms >= 0) {
        ts.tv_sec = ms / 1000;
        ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    }
    const int r = ppoll(fd >= 0 ? &p : nullptr, fd >= 0 ? 1 : 0, ms >= 0 ? &ts : nullptr,
                        installed ? &wait_mask : nullptr);
    if (r < 0) return errno == EINTR ? -1 : 1;  // any other failure reads as the end
    if (r == 0) return 0;
    return 1;
}

int pending_exit_signal() {
    return exit_signal;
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

void suspend_self() {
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
}

void check_exit_signal() {
    if (exit_signal) throw GameExit{128 + exit_signal};
}
