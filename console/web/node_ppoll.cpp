// emscripten's C library has no ppoll, which the plain console's wait uses to
// let the recorded signals in, and its poll fails on node's own files. Under
// node a read blocks by itself and no signal reaches the program, so every
// descriptor counts as ready at once and the read that follows does the
// waiting; with none to wait on, the time is taken as passed.
#include <poll.h>
#include <signal.h>
#include <time.h>

extern "C" int ppoll(struct pollfd* fds, nfds_t n, const struct timespec*, const sigset_t*) {
    for (nfds_t k = 0; k < n; ++k) fds[k].revents = static_cast<short>(fds[k].events & POLLIN);
    return static_cast<int>(n);
}
