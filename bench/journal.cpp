// The journal's cost. Key latency: the same keys typed into two games side by
// side in pseudo-terminals, one keeping a journal (--record) and one not, each
// key timed from the key to the last byte of the answer. Resume: a journal of
// a 50-year reign continued (--resume) from start to the program's end, against
// a plain start that ends at once, and the check of that journal in memory.
// Huge files: files of 100 MB resumed, replayed or refused, timed from start
// to end, with the most memory the program held.
//
//     journal [ROUNDS]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/proc_figures.h"
#include "bench/pty_session.h"
#include "console/journal/journal_check.h"
#include "console/version.h"
#include "reign/game.h"
#include "tests/support/files.h"
#include "tests/support/run_binary.h"
#include "tests/support/varied_player.h"

namespace {

constexpr int QUIET_MS = 15;    // nothing more for this long: the answer is whole
constexpr int FIRST_MS = 2000;  // a key with no answer at all is a fault
constexpr int RESUMES = 20;

bool key_latency(int rounds, const std::string& dir) {
    const std::string file = dir + "/latency";
    PtySession plain({KOROLEVSTVO_BIN, "--seed", "1000", "no"});
    PtySession kept({KOROLEVSTVO_BIN, "--record", file, "--seed", "1000", "no"});
    plain.settle(150, 5000);
    kept.settle(150, 5000);
    std::vector<double> without, with;
    // Each key to one game and then the other, so both meet the same machine.
    auto step = [&](const char* key) {
        for (PtySession* s : {&plain, &kept}) {
            const Clock::time_point t = s->send(key);
            const Burst b = s->settle(QUIET_MS, FIRST_MS);
            if (!b.any) {
                std::printf("no answer to the key \"%s\" at:\n%s", key, s->dump().c_str());
                return false;
            }
            (s == &plain ? without : with).push_back(ms_between(t, b.last));
        }
        return true;
    };
    if (!step("1") || !step("y")) return false;
    // The exchange: grain, buy, one tonne, over and over.
    for (int r = 0; r < rounds; ++r)
        for (const char* key : {"3", "1", "1", "\r"})
            if (!step(key)) return false;
    plain.send("\x03");
    kept.send("\x03");
    plain.settle(50, 2000);
    kept.settle(50, 2000);
    // What the key that starts a year pays on top: the sync of the year's lines.
    std::vector<double> syncs;
    const int fd = open((dir + "/sync").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string year(17 * 8, 'k');
    for (int k = 0; k < 50 && fd >= 0; ++k) {
        if (write(fd, year.data(), year.size()) < 0) break;
        const Clock::time_point t = Clock::now();
        fdatasync(fd);
        syncs.push_back(ms_between(t, Clock::now()));
    }
    if (fd >= 0) close(fd);
    unlink((dir + "/sync").c_str());
    const double a = median(without), b = median(with);
    std::printf("key latency without a journal: median %.3f ms of %zu keys\n", a, without.size());
    std::printf(
        "key latency with --record:     median %.3f ms of %zu keys, ratio %.2f "
        "(target: at most 1.10)\n",
        b, with.size(), b / a);
    std::printf(
        "  once a year the key that starts it also waits for the sync of the year's "
        "lines: median %.3f ms\n",
        syncs.empty() ? 0.0 : median(syncs));
    return true;
}

bool resume_time(const std::string& dir) {
    uint32_t seed = 0;
    const Reign reign = fifty_year_reign(&seed);
    const std::string input = dir + "/input", journal = dir + "/reign", cut = dir + "/cut";
    write_file(input, reign.input);
    timed_run({"--record", journal, "--plain", "--seed", std::to_string(seed), "no"}, input);
    // Without its last key (the main menu's exit) and "end": the run stands at
    // the main menu after the reign, and the resume ends at the end of input.
    std::string bytes = read_file(journal);
    const std::string tail = "\nk 51\nend\n";
    if (bytes.size() < tail.size() ||
        bytes.compare(bytes.size() - tail.size(), tail.size(), tail)) {
        std::printf("the 50-year journal does not end with the menu's exit\n");
        return false;
    }
    bytes.resize(bytes.size() - tail.size() + 1);
    write_file(cut, bytes);
    Journal j;
    JournalError err;
    parse_journal(bytes, &j, &err);

    std::vector<double> resumed, started, checked;
    for (int k = 0; k < RESUMES; ++k) {
        resumed.push_back(timed_run({"--resume", cut, "--plain"}, "/dev/null"));
        started.push_back(timed_run({"--plain", "--seed", "1", "no"}, "/dev/null"));
        bool exited = false;
        const Clock::time_point t = Clock::now();
        check_journal(j, &exited, &err);
        checked.push_back(ms_between(t, Clock::now()));
    }
    std::printf(
        "resume of a 50-year journal (%zu inputs, %zu bytes): median %.2f ms from start "
        "to end (target: under 50 ms)\n",
        j.records.size(), bytes.size(), median(resumed));
    std::printf("  a plain start that ends at once:  median %.2f ms\n", median(started));
    std::printf(
        "  the journal's check in memory:    median %.2f ms (done once more to play "
        "it through)\n",
        median(checked));
    return true;
}

// A file of about mb megabytes: head, then line over and over.
void write_big(const std::string& path, const std::string& head, const std::string& line, int mb) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(head.data(), 1, head.size(), f);
    std::string block;
    while (block.size() < (1u << 20)) block += line;
    for (int k = 0; k < mb; ++k) std::fwrite(block.data(), 1, block.size(), f);
    std::fclose(f);
}

bool huge_files(const std::string& dir) {
    const std::string header = "korolevstvo-journal 2\nrules " + std::to_string(KOROLEVSTVO_RULES) +
                               "\ngame " + KOROLEVSTVO_VERSION + "\nseed 1000\ntitle no\n";
    struct Case {
        const char* what;
        const char* file;
        std::string head, line;
        const char* mode;
    };
    const Case cases[] = {
        {"a journal of keys the main menu passes over, resumed", "keys", header, "k 32\n",
         "--resume"},
        {"the same, replayed in plain text", "keys", header, "k 32\n", "--replay"},
        {"an amount asked again and again, resumed", "amounts",
         header + "k 49\nk 121\nk 51\nk 50\n", "l 99999999\n", "--resume"},
        {"newlines (no journal), refused", "newlines", "", "\n", "--resume"},
        {"a journal with one line of 100 MB, refused", "line", header + "l ", "1", "--resume"},
    };
    std::printf("files of 100 MB (target: under 1 s and 50 MB each):\n");
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.file;
        if (access(path.c_str(), F_OK) != 0) write_big(path, c.head, c.line, 100);
        std::vector<double> times;
        long peak = 0;
        for (int k = 0; k < 3; ++k) {
            long kb = 0;
            times.push_back(timed_run({c.mode, path, "--plain"}, "/dev/null", &kb));
            peak = std::max(peak, kb);
        }
        std::printf("  %-52s median %7.0f ms, at most %6.1f MB\n", c.what, median(times),
                    static_cast<double>(peak) / 1024.0);
    }
    for (const char* f : {"/keys", "/amounts", "/newlines", "/line"}) unlink((dir + f).c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    char tmpl[] = "/tmp/korolevstvo-bench-journal-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const bool ok = key_latency(rounds, dir) && resume_time(dir) && huge_files(dir);
    for (const char* f : {"/latency", "/input", "/reign", "/cut"}) unlink((dir + f).c_str());
    rmdir(dir.c_str());
    return ok ? 0 : 1;
}
