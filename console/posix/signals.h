// Signals: the handlers only record what arrived; the console's waits see the
// record and leave by the normal exit path, which restores the terminal once.
#pragma once

#include <csignal>

// Installs the recording handlers for SIGINT, SIGTERM, SIGHUP, SIGTSTP,
// SIGWINCH and SIGCONT, ignores SIGPIPE, and blocks the recorded signals
// everywhere but inside wait_fd, so none is lost between a check and a wait.
void install_signal_handlers();

// Waits until fd is readable or has hung up (1), ms milliseconds have passed
// (0; ms < 0 waits without end) or a signal arrived (-1). fd < 0 only sleeps.
// With events_wanted false the wait notices only a hang-up of fd.
int wait_fd(int fd, int ms, bool events_wanted = true);

// The signal that asks the program to end (SIGINT, SIGTERM, SIGHUP), or 0.
int pending_exit_signal();
// Whether a suspend (Ctrl-Z) or a window resize came since the last call.
bool take_suspend();
bool take_resize();

// Stops the process as the default SIGTSTP would, and returns once continued.
void suspend_self();

// Throws GameExit{128 + signal} when an ending signal has arrived.
void check_exit_signal();
