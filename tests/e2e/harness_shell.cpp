// The job-control shell of the pseudo-terminal harness, in a forked child:
// only what a child of a threaded program may call, and signals passed on as
// a shell passes them.
#include "tests/e2e/harness_shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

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

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

void report(int fd, const ShellReport& r) {
    const ssize_t w = ::write(fd, &r, sizeof r);
    (void)w;
}

// The shell's own life, in the child: never returns.
[[noreturn]] void run_shell(int slave, int report_fd, char** argv, char** envp, bool ignore_hup,
                            const char* stdin_file) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    sigset_t none;
    sigemptyset(&none);
    const pid_t game = fork();
    if (game == 0) {
        setpgid(0, 0);
        ::signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(0, getpid());
        for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
        if (ignore_hup) ::signal(SIGHUP, SIG_IGN);
        if (*stdin_file) {
            const int in = open(stdin_file, O_RDONLY);
            if (in < 0) _exit(126);
            dup2(in, 0);
            close(in);
        }
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(argv[0], argv, envp);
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
    report(report_fd, ShellReport{ShellReport::STARTED, game, 0});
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
            report(report_fd, ShellReport{ShellReport::STOPPED, 0, 0});
        } else if (WIFCONTINUED(st)) {
            shell_game_stopped = 0;
            report(report_fd, ShellReport{ShellReport::CONTINUED, 0, 0});
        } else {
            report(report_fd, ShellReport{ShellReport::ENDED, st,
                                          ru.ru_utime.tv_sec * 1000000L + ru.ru_utime.tv_usec +
                                              ru.ru_stime.tv_sec * 1000000L + ru.ru_stime.tv_usec});
            _exit(0);
        }
    }
}

}  // namespace

ShellJob start_shell(int master, int slave, const ShellStart& start, std::string* error) {
    // Everything the children need is made before the fork.
    std::vector<std::string> argv_s = start.argv, envp_s = start.envp;
    std::vector<char*> argv = pointers(argv_s), envp = pointers(envp_s);
    ShellJob job;
    int pipefd[2];
    if (pipe2(pipefd, O_CLOEXEC) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return job;
    }
    job.shell = fork();
    if (job.shell == 0) {
        close(master);  // or the terminal would outlive a hang-up
        close(pipefd[0]);
        run_shell(slave, pipefd[1], argv.data(), envp.data(), start.ignore_sighup,
                  start.stdin_file.c_str());
    }
    close(pipefd[1]);
    job.reports = pipefd[0];
    if (job.shell < 0) {
        *error = std::string("fork: ") + std::strerror(errno);
        return job;
    }
    ShellReport r{};
    if (::read(job.reports, &r, sizeof r) == sizeof r && r.kind == ShellReport::STARTED)
        job.game = r.value;
    fcntl(job.reports, F_SETFL, fcntl(job.reports, F_GETFL) | O_NONBLOCK);
    return job;
}

bool read_shell_report(int fd, ShellReport* report) {
    return ::read(fd, report, sizeof *report) == sizeof *report;
}
