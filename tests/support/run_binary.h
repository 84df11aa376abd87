// Runs the real program with arguments and standard input, and collects its
// standard output, standard error and exit status.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/sanitized.h"

struct BinaryRun {
    std::string out, err;
    // The exit status, or 128 + signal; -1 when the program was still running
    // at the deadline and was killed, which no test expects of it.
    int status = -1;
    bool timed_out = false;
    long elapsed_ms = 0;  // from the start to the end of the program
};

// How long a run may take: far more than any run of the game needs, and more
// again where everything is slower, in sanitized builds and on CI.
inline int binary_deadline_ms() {
    return SANITIZED || std::getenv("CI") ? 60000 : 20000;
}

// In a child process: becomes the program with these arguments (status 127
// when it cannot be started).
[[noreturn]] inline void exec_binary(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string bin = KOROLEVSTVO_BIN;
    argv.push_back(bin.data());
    std::vector<std::string> a = args;
    for (std::string& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    _exit(127);
}

// Starts the program in a child process, standard input from input_file (""
// for /dev/null), its output and errors thrown away, env added to its
// environment; gives the child's process id.
inline pid_t start_binary_quietly(const std::vector<std::string>& args,
                                  const std::string& input_file = "",
                                  const std::vector<std::string>& env = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        const int in = input_file.empty() ? null : open(input_file.c_str(), O_RDONLY);
        dup2(in, 0);
        dup2(null, 1);
        dup2(null, 2);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        exec_binary(args);
    }
    return pid;
}

// Runs the program on input. Past deadline_ms the program is killed and the
// run fails (timed_out, status -1), so that a program that hangs fails its test
// instead of holding it up. in_child, when given, runs in the child just before
// the program starts (to close a descriptor, or set a limit).
inline BinaryRun run_binary(const std::vector<std::string>& args, const std::string& input,
                            const std::vector<std::string>& env = {},
                            int deadline_ms = binary_deadline_ms(),
                            const std::function<void()>& in_child = {}) {
    using std::chrono::steady_clock;
    const steady_clock::time_point start = steady_clock::now();
    const steady_clock::time_point deadline = start + std::chrono::milliseconds(deadline_ms);
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        if (in_child) in_child();
        exec_binary(args);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    signal(SIGPIPE, SIG_IGN);
    std::size_t written = 0;
    if (input.empty()) {
        close(in[1]);
        in[1] = -1;
    }
    BinaryRun r;
    bool out_open = true, err_open = true;
    while (out_open || err_open) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now())
                .count();
        if (left <= 0) {
            r.timed_out = true;
            break;
        }
        // A pipe already at its end is left out (poll passes over a negative fd).
        pollfd p[3] = {{out_open ? out[0] : -1, POLLIN, 0},
                       {err_open ? err[0] : -1, POLLIN, 0},
                       {in[1], POLLOUT, 0}};
        if (poll(p, in[1] >= 0 ? 3 : 2, static_cast<int>(left)) <= 0) continue;
        // What a pipe holds, appended to its text; its end closes it.
        const auto drain = [](const pollfd& pf, std::string& text, bool& open) {
            if (!pf.revents) return;
            char buf[4096];
            const ssize_t n = read(pf.fd, buf, sizeof buf);
            if (n > 0)
                text.append(buf, static_cast<std::size_t>(n));
            else
                open = false;
        };
        drain(p[0], r.out, out_open);
        drain(p[1], r.err, err_open);
        if (in[1] >= 0 && p[2].revents) {
            const ssize_t n = write(in[1], input.data() + written, input.size() - written);
            if (n > 0) written += n;
            if (n <= 0 || written == input.size()) {
                close(in[1]);
                in[1] = -1;
            }
        }
    }
    if (in[1] >= 0) close(in[1]);
    close(out[0]);
    close(err[0]);
    // Its output closed, the program may still run on: the deadline holds for its end too.
    int st = 0;
    while (!r.timed_out && waitpid(pid, &st, WNOHANG) == 0) {
        if (steady_clock::now() >= deadline) {
            r.timed_out = true;
        } else {
            usleep(1000);
        }
    }
    if (r.timed_out) {
        kill(pid, SIGKILL);
        waitpid(pid, &st, 0);
        std::fprintf(stderr, "run_binary: still running after %d ms; killed\n", deadline_ms);
        r.status = -1;
    } else {
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
    r.elapsed_ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - start).count());
    return r;
}
