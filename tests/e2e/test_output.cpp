// Standard output that cannot be written, at every kind of prompt: a reader
// that has gone (a pipe closed, "| head -c 100") ends the game quietly at
// once with status 141; a write that fails otherwise (/dev/full, a file past
// its size limit) is one line on standard error and status 1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/game_steps.h"
#include "tests/e2e/vterm_harness.h"
#include "tests/support/journal_files.h"
#include "tests/support/run_binary.h"

namespace {

// A prompt of each kind for the plain console on pipes: the bytes that bring
// the game to it, and the text it shows there; where the end-to-end tests
// type half a number at it, that too.
struct PipePrompt {
    std::string kind;
    const char* seed;
    std::string keys;
    const char* shown;
};

const std::vector<PipePrompt>& pipe_prompts() {
    static const std::vector<PipePrompt> all = [] {
        std::vector<PipePrompt> v;
        for (const Prompt& at : prompts()) {
            v.push_back({at.kind, at.seed, keys_of(at.way), prompt_text(at)});
            if (*at.typed)
                v.push_back({std::string(at.kind) + ", half typed", at.seed,
                             keys_of(at.way) + at.typed, prompt_text(at)});
        }
        return v;
    }();
    return all;
}

// The program started on pipes, or with standard output on a file.
class GameRun {
  public:
    // out_file: standard output goes there instead of a pipe; fsize_limit,
    // when not negative, is the largest file the program may write.
    GameRun(const std::vector<std::string>& args, const std::string& out_file = "",
            long fsize_limit = -1) {
        int in[2], out[2] = {-1, -1}, err[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
        if (out_file.empty() && pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            if (out_file.empty()) {
                dup2(out[1], 1);
            } else {
                const int fd = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                dup2(fd, 1);
            }
            dup2(err[1], 2);
            if (fsize_limit >= 0) {
                const struct rlimit lim = {static_cast<rlim_t>(fsize_limit),
                                           static_cast<rlim_t>(fsize_limit)};
                setrlimit(RLIMIT_FSIZE, &lim);
            }
            signal(SIGPIPE, SIG_DFL);
            exec_binary(args);
        }
        ::close(in[0]);
        ::close(err[1]);
        in_ = in[1];
        err_ = err[0];
        if (out[1] >= 0) ::close(out[1]);
        out_ = out[0];
        signal(SIGPIPE, SIG_IGN);
    }
    ~GameRun() {
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {in_, out_, err_})
            if (fd >= 0) ::close(fd);
    }

    void type(std::string_view keys) {
        if (!keys.empty() && ::write(in_, keys.data(), keys.size()) < 0) ADD_FAILURE() << "typing";
    }
    void end_input() {
        ::close(in_);
        in_ = -1;
    }
    // Reads standard output until text has come; false at the deadline.
    bool read_until(std::string_view text) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(Pty::default_timeout_ms());
        while (out_text_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            struct pollfd p = {out_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) return false;
            out_text_.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    }
    // The reader goes away.
    void close_output() {
        ::close(out_);
        out_ = -1;
    }
    // Waits up to ms for the end: its status (128 + signal when killed), -1
    // while it still runs.
    int wait(int ms) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        int st = 0;
        while (waitpid(pid_, &st, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) return -1;
            usleep(1000);
        }
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return status_;
    }
    // Everything on standard error, once the program has ended.
    std::string errors() {
        std::string text;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(err_, buf, sizeof buf)) > 0)
            text.append(buf, static_cast<std::size_t>(n));
        return text;
    }
    const std::string& output() const { return out_text_; }

  private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    int status_ = -1;
    std::string out_text_;
};

std::vector<std::string> plain_args(const PipePrompt& at) {
    return {"--plain", "--seed", at.seed, "no"};
}

// The one line a failed write leaves on standard error.
const std::string WRITE_FAILED = "korolevstvo: не удаётся писать в стандартный вывод (";

testing::AssertionResult one_line_saying(const std::string& errors, const std::string& reason) {
    const std::string want = WRITE_FAILED + reason + ")\n";
    if (errors == want) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "standard error holds \"" << errors << "\", not \"" << want << "\"";
}

}  // namespace

// The reader goes while the game waits for input that has not come: the game
// ends at once, says nothing, and gives 141 as a pipe's writer killed by
// SIGPIPE would. A journal being recorded is left to be resumed.
TEST(OutputReaderGone, EndsQuietlyAtOnceWithStatus141AtEveryPrompt) {
    for (const bool journal : {false, true}) {
        for (const PipePrompt& at : pipe_prompts()) {
            SCOPED_TRACE(std::string(at.kind) + (journal ? ", recording a journal" : ""));
            TempDir dir;
            std::vector<std::string> args = plain_args(at);
            if (journal) args.insert(args.begin(), {"--record", dir.file("j")});
            GameRun r(args);
            r.type(at.keys);
            ASSERT_TRUE(r.read_until(at.shown)) << r.output();
            r.close_output();
            const int status = r.wait(Pty::limit_ms(1000));
            ASSERT_NE(status, -1) << "still waiting a second after the reader went";
            EXPECT_EQ(status, 141);
            EXPECT_EQ(r.errors(), "");
            if (journal) {
                const std::string j = read_file(dir.file("j"));
                EXPECT_FALSE(j.ends_with("end\n")) << j;
                EXPECT_TRUE(j.starts_with("korolevstvo-journal")) << j;
            }
        }
    }
}

// As a player's shell has it: the game piped into "head -c 100", which leaves
// during the first screen of the year, while the game waits for its answer.
TEST(OutputReaderGone, HeadTakingAHundredBytesEndsTheGame) {
    int in[2];
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    const std::string line =
        std::string("set -o pipefail; ") + KOROLEVSTVO_BIN + " --plain --seed 41 no | head -c 100";
    const pid_t shell = fork();
    if (shell == 0) {
        dup2(in[0], 0);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execl("/bin/bash", "bash", "-c", line.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(in[0]);
    ASSERT_EQ(::write(in[1], "1", 1), 1);  // the input stays open: only the reader goes
    int st = 0;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(Pty::limit_ms(1000));
    while (waitpid(shell, &st, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
        usleep(1000);
    const bool ended = std::chrono::steady_clock::now() < deadline;
    ::close(in[1]);
    if (!ended) waitpid(shell, &st, 0);  // the end of input ends it now
    ASSERT_TRUE(ended) << "the game still ran a second after head had gone";
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 141);
}

// Output on a full device: the first screen cannot be written, with the title
// or without it, whatever the input would have done.
TEST(OutputWriteFails, DevFullIsOneLineAndStatus1) {
    for (const PipePrompt& at : pipe_prompts()) {
        for (const bool title : {false, true}) {
            SCOPED_TRACE(std::string(at.kind) + (title ? ", with the title" : ""));
            std::vector<std::string> args = plain_args(at);
            if (title) args.pop_back();
            GameRun r(args, "/dev/full");
            r.type(at.keys);
            r.end_input();
            EXPECT_EQ(r.wait(Pty::limit_ms(1000)), 1);
            EXPECT_TRUE(one_line_saying(r.errors(), "нет места на диске"));
        }
    }
}

// A file that may grow no further than the prompt: the write of the prompt
// fails (SIGXFSZ is met as a failed write), and the game ends there with one
// line and status 1, whatever prompt it is.
TEST(OutputWriteFails, AFileAtItsSizeLimitEndsTheGameAtEveryPrompt) {
    for (const PipePrompt& at : pipe_prompts()) {
        SCOPED_TRACE(at.kind);
        // Where the prompt ends in the output, from a run on a pipe.
        std::size_t end = 0;
        {
            GameRun r(plain_args(at));
            r.type(at.keys);
            ASSERT_TRUE(r.read_until(at.shown));
            end = r.output().rfind(at.shown) + std::string_view(at.shown).size();
        }
        TempDir dir;
        const std::string file = dir.file("out");
        GameRun r(plain_args(at), file, static_cast<long>(end) - 1);
        r.type(at.keys);
        r.end_input();
        EXPECT_EQ(r.wait(Pty::limit_ms(1000)), 1);
        EXPECT_TRUE(one_line_saying(r.errors(), "File too large"));
        EXPECT_EQ(read_file(file).size(), end - 1);
    }
}
