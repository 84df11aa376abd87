// Huge files: a journal is read as a stream, so a file far larger than the
// memory the program may take is resumed, or refused, within it; and memory
// that runs out while a journal is read is one line, not a crash.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "console/journal/journal.h"
#include "tests/support/counting_new.h"
#include "tests/support/journal_files.h"
#include "tests/support/run_binary.h"
#include "tests/support/sanitized.h"

namespace {

constexpr std::size_t MB = 1 << 20;

// A file of about n bytes: prefix, then line over and over, whole lines.
void write_big(const std::string& path, const std::string& prefix, const std::string& line,
               std::size_t n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(prefix.data(), 1, prefix.size(), f);
    std::string block;
    while (block.size() < MB) block += line;
    for (std::size_t at = prefix.size(); at < n; at += block.size())
        std::fwrite(block.data(), 1, block.size(), f);
    std::fclose(f);
}

}  // namespace

// Files of 100 MB under a limit of 64 MB of address space (in a sanitized
// build, whose shadow memory needs terabytes of it, a limit of 64 MB more
// than the sanitizer's own use of memory): each is resumed or refused as a
// small file is, none ends in a crash.
TEST(JournalMemory, AHugeFileIsResumedOrRefusedWithinALimit) {
    TempDir dir;
    const std::string header = journal_header(1);
    write_big(dir.file("newlines"), "", "\n", 100 * MB);
    write_big(dir.file("keys"), header, "k 32\n", 100 * MB);  // the main menu passes over them
    write_big(dir.file("line"), header + "l ", "1", 20 * MB);
    struct Case {
        const char* file;
        int status;
        std::string err;  // after "korolevstvo: FILE"
    };
    const Case cases[] = {
        {"newlines", 2, ": это не журнал игры\n"},
        {"keys", 0, ""},
        {"line", 2, ", строка 6: строка длиннее любой, что пишет игра\n"},
    };
    std::vector<std::string> env;
    if (SANITIZED) {
        const char* was = std::getenv("ASAN_OPTIONS");
        env.push_back("ASAN_OPTIONS=" + std::string(was ? was : "") + ":hard_rss_limit_mb=160");
    }
    for (const Case& c : cases) {
        const std::string f = dir.file(c.file);
        const BinaryRun r =
            run_binary({"--resume", f, "--plain"}, "", env, binary_deadline_ms(), [] {
                if (SANITIZED) return;
                const struct rlimit limit = {64 * MB, 64 * MB};
                setrlimit(RLIMIT_AS, &limit);
            });
        EXPECT_EQ(r.status, c.status) << c.file << r.err;
        if (c.status != 0) {
            EXPECT_EQ(r.err, "korolevstvo: " + f + c.err) << c.file;
        } else {
            EXPECT_EQ(r.err, "") << c.file;
        }
    }
}

// Every allocation made while a journal is read and checked, failing in
// turn: each time one line and status 2, never an abort; and with memory
// enough, the run goes on to the console.
TEST(JournalMemory, MemoryThatRunsOutWhileReadingIsOneLine) {
    TempDir dir;
    const std::string f = dir.file("j");
    write_file(f, journal_header(60063) + "k 49\nk 121\nk 51\nk 49\nl 1000\n");
    const std::string err_file = dir.file("err");
    JournalOptions o;
    o.mode = JournalMode::RESUME;
    o.file = f;
    const std::string message =
        "korolevstvo: " + f + ": не хватает памяти, чтобы прочесть журнал\n";
    int failures = 0;
    for (long k = 1;; ++k) {
        ASSERT_LT(k, 100000) << "the reading never came to an end";
        const int saved = dup(2);
        const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, 2);
        close(err);
        bool reached = false;
        fail_allocation_in(k);
        int status = -1;
        try {
            status = run_journal(o, {}, [&](const ConsoleBody&) {
                fail_allocation_in(0);
                reached = true;
                return 0;
            });
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "allocation " << k << ": the shortage was not met";
        }
        fail_allocation_in(0);
        dup2(saved, 2);
        close(saved);
        if (reached) break;
        ++failures;
        EXPECT_EQ(status, 2) << k;
        const std::string said = read_file(err_file);
        // Before there was room even for the file's name shown, without it.
        if (said != message) {
            EXPECT_EQ(said, "korolevstvo: не хватает памяти, чтобы прочесть журнал\n") << k;
        }
    }
    EXPECT_GT(failures, 10);
}
