// Runs the real program with arguments and standard input, and collects its
// standard output, standard error and exit status.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

struct BinaryRun {
    std::string out, err;
    int status = -1;  // the exit status, or 128 + signal
};

// In a child process: becomes the program with these arguments (status 127
// when it cannot be started).
[[noreturn]] inline void exec_binary(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string bin = KOROLEVSTVO_BIN;
    argv.push_back(bin.data());
    // execv wants writable char pointers, so argv points into this copy and into bin, both of
    // which stay alive until the call.
    std::vector<std::string> a = args;
    for (std::string& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    _exit(127);
}

inline BinaryRun run_binary(const std::vector<std::string>& args, const std::string& input,
                            const std::vector<std::string>& env = {}) {
    int in[2], out[2], err[2];
    // Without its pipes nothing is started, and status stays -1, which no finished program gives.
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The child must drop its own copy of in[1] too, or its standard input would never reach
        // an end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        // putenv keeps the pointer, not a copy; env outlives the call to exec_binary.
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        exec_binary(args);
    }
    // While the parent held a write end of out or err, reading that pipe would never come to its
    // end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // A program may exit without reading all its input; the write then fails with EPIPE instead of
    // killing the test.
    signal(SIGPIPE, SIG_IGN);
    std::size_t written = 0;
    if (input.empty()) {
        close(in[1]);
        in[1] = -1;
    }
    BinaryRun r;
    bool out_open = true, err_open = true;
    while (out_open || err_open) {
        pollfd p[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        poll(p, in[1] >= 0 ? 3 : 2, 10000);
        char buf[4096];
        // Any event counts, a hang-up included: read then returns 0, which marks the pipe as
        // ended.
        if (p[0].revents) {
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n > 0)
                r.out.append(buf, n);
            else
                out_open = false;
        }
        if (p[1].revents) {
            const ssize_t n = read(err[0], buf, sizeof buf);
            if (n > 0)
                r.err.append(buf, n);
            else
                err_open = false;
        }
        if (in[1] >= 0 && p[2].revents) {
            const ssize_t n = write(in[1], input.data() + written, input.size() - written);
            if (n > 0) written += n;
            // Closing the pipe gives the program its end of input, after the last byte or once a
            // write fails.
            if (n <= 0 || written == input.size()) {
                close(in[1]);
                in[1] = -1;
            }
        }
    }
    if (in[1] >= 0) close(in[1]);
    close(out[0]);
    close(err[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    // Exit code 3 gives 3; death by signal 9 gives 137.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
}
