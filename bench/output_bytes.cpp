// Output: the bytes the game writes to an 80x25 terminal over one whole
// scripted year, against the bytes of the same year's plain transcript. The
// keys are typed one at a time, each once the screen has answered the last,
// as a player types them.
//
//     output_bytes [-v|-x]    (-v: the bytes of each key's answer; -x: and the bytes)
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/pty_session.h"
#include "bench/scripted_year.h"

namespace {

constexpr int QUIET_MS = 25;
using scripted_year::KEYS;
using scripted_year::LAST_QUESTION;
using scripted_year::SEED;

// A burst with its control bytes made visible (-x).
std::string visible(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == 0x1B) {
            out += "\\e";
        } else if (c < 0x20 || c == 0x7F) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02x", c);
            out += b;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The plain transcript of the same keys (Enter as a line feed): its bytes.
long plain_bytes() {
    std::string input;
    for (const char* k : KEYS) input += std::strcmp(k, "\r") == 0 ? "\n" : k;
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        execl(KOROLEVSTVO_BIN, KOROLEVSTVO_BIN, "--plain", "--seed", SEED, "no",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    const ssize_t w = write(in[1], input.data(), input.size());
    close(in[1]);
    std::string text;
    char buf[8192];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (w != static_cast<ssize_t>(input.size()) || !WIFEXITED(status)) return -1;
    // The input ends at year 2's first question: the transcript must too, with
    // the line end the program writes when it ends mid-line.
    const std::string last = std::string(LAST_QUESTION) + "\n";
    if (text.size() < last.size() ||
        text.compare(text.size() - last.size(), std::string::npos, last) != 0) {
        std::printf("the plain transcript does not end at year 2's question:\n%s\n", text.c_str());
        return -1;
    }
    return static_cast<long>(text.size());
}

}  // namespace

int main(int argc, char** argv) {
    const bool raw = argc > 1 && std::strcmp(argv[1], "-x") == 0;
    const bool verbose = raw || (argc > 1 && std::strcmp(argv[1], "-v") == 0);
    PtySession s({KOROLEVSTVO_BIN, "--seed", SEED, "no"});
    const Burst first = s.settle(150, 5000);
    if (verbose) std::printf("start and main menu: %zu bytes\n", first.bytes);
    if (raw) std::printf("  %s\n", visible(s.last_burst()).c_str());
    for (const char* k : KEYS) {
        s.send(k);
        const Burst b = s.settle(QUIET_MS, 2000);
        if (!b.any) {
            std::printf("no answer to the key \"%s\" at:\n%s", k, s.dump().c_str());
            return 1;
        }
        if (verbose)
            std::printf("key \"%s\": %zu bytes\n", std::strcmp(k, "\r") == 0 ? "\\r" : k, b.bytes);
        if (raw) std::printf("  %s\n", visible(s.last_burst()).c_str());
    }
    if (!s.contains("2-й год правления") || !s.contains("Желаете торговать на бирже (y/n)?")) {
        std::printf("the screen is not at year 2's question:\n%s", s.dump().c_str());
        return 1;
    }
    const std::size_t term = s.total_bytes();
    s.send("\x03");
    s.settle(50, 2000);
    s.finish();

    const long plain = plain_bytes();
    if (plain < 0) return 1;
    std::printf(
        "one year (seed %s) to the terminal: %zu bytes, of which %zu for the start and "
        "the menu\n",
        SEED, term, first.bytes);
    std::printf("the same year's plain transcript:   %ld bytes\n", plain);
    std::printf("output ratio %.2f (target: at most 2)\n",
                static_cast<double>(term) / static_cast<double>(plain));
    return 0;
}
