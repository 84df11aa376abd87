// Signals: the handlers only record what arrived; the console's waits see the
// record and leave by the normal exit path, which restores the terminal once.
#pragma once

#include <csignal>

// The exit statuses of the ends that are not the game's own choice.
constexpr int EXIT_HANG_UP = 128 + SIGHUP;       // the terminal has gone, with or without SIGHUP
constexpr int EXIT_READER_GONE = 128 + SIGPIPE;  // nobody reads standard output any more
constexpr int EXIT_WRITE_FAILED = 1;             // standard output could not be written

// Installs the recording handlers for the signals that end the program
// (SIGINT, SIGTERM, SIGHUP, and every other one that can be caught, does not
// come from the program's own faults, and by default would end it with the
// terminal left as it stands: SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
// SIGXCPU, SIGXFSZ, SIGPOLL, SIGSTKFLT, SIGPWR and the real-time ones), for
// SIGTSTP, SIGWINCH and SIGCONT; ignores SIGPIPE; and
// blocks the recorded signals everywhere but inside wait_fd, so none is lost
// between a check and a wait. An ending signal other than SIGINT and SIGTERM
// that was ignored at start (as nohup ignores SIGHUP) stays ignored.
void install_signal_handlers();

// Waits until fd is readable or has hung up (1), ms milliseconds have passed
// (0; ms < 0 waits without end) or a signal arrived (-1). fd < 0 only sleeps.
// With events_wanted false the wait notices only a hang-up of fd. watched,
// when not -1, is an output whose reader is watched: its going ends the wait (2).
int wait_fd(int fd, int ms, bool events_wanted = true, int watched = -1);

// Whether a suspend (Ctrl-Z), a window resize (a continue counts as one, as
// the screen must be drawn again) or a continue came since the last call.
bool take_suspend();
bool take_resize();
bool take_continue();

// Stops the process as the default SIGTSTP would, and returns once continued
// (true), taking the continue with it; false when no stop took place (as for
// a process group that no shell would ever continue).
bool suspend_self();

// Throws GameExit{128 + signal} when an ending signal has arrived.
void check_exit_signal();
