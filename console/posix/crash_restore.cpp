// The terminal given back after a crash: the mode and the sequences are kept
// in plain arrays, since a handler may call nothing that allocates.
#include "console/posix/crash_restore.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace {

// SIGTRAP and SIGSYS come from an instruction or a call of the program itself
// (a breakpoint, a call a filter forbids): like a fault, they cannot wait for
// the read loop, and a blocked one kills at once.
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
                                 SIGILL,  SIGTRAP, SIGSYS, SIGQUIT};
constexpr std::size_t N_SIGNALS = sizeof CRASH_SIGNALS / sizeof CRASH_SIGNALS[0];
struct termios crash_mode;  // the terminal's mode as the console found it
volatile std::sig_atomic_t crash_have_mode = 0;
char crash_seq[256];  // the terminal's exit sequences
std::size_t crash_seq_len = 0;
struct sigaction crash_old[N_SIGNALS];
bool armed = false;

// The action in place before is taken back, so the signal raised again here
// takes effect, under it, when this handler returns.
extern "C" void restore_on_crash(int sig) {
    if (crash_have_mode) tcsetattr(STDIN_FILENO, TCSANOW, &crash_mode);
    if (crash_seq_len > 0) {
        const ssize_t w = ::write(STDOUT_FILENO, crash_seq, crash_seq_len);
        (void)w;
    }
    for (std::size_t k = 0; k < N_SIGNALS; ++k)
        if (CRASH_SIGNALS[k] == sig) sigaction(sig, &crash_old[k], nullptr);
    raise(sig);
}

}  // namespace

void arm_crash_restore(const struct termios* mode, std::string_view exit_sequences) {
    disarm_crash_restore();
    crash_seq_len = std::min(exit_sequences.size(), sizeof crash_seq - 1);
    std::memcpy(crash_seq, exit_sequences.data(), crash_seq_len);
    if (mode) crash_mode = *mode;
    crash_have_mode = mode ? 1 : 0;
    struct sigaction sa {};
    sa.sa_handler = restore_on_crash;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    for (std::size_t k = 0; k < N_SIGNALS; ++k) sigaction(CRASH_SIGNALS[k], &sa, &crash_old[k]);
    armed = true;
}

void disarm_crash_restore() {
    crash_have_mode = 0;
    if (!armed) return;
    armed = false;
    for (std::size_t k = 0; k < N_SIGNALS; ++k) sigaction(CRASH_SIGNALS[k], &crash_old[k], nullptr);
}
