// The plain console: line breaks for cursor moves, one key per character,
// echoed number lines, and the end of input at any read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "console/prn.h"
#include "tests/support/harness.h"

TEST(PlainConsole, CursorMovesAndClearsBreakTheLineOnlyWhenNeeded) {
    const Played s = run_script("", 1, [] {
        con().clrscr();  // at the start already: nothing
        prn("a");
        con().gotoxy(10, 10);
        prn("b\n");
        con().gotoxy(1, 1);
        con().clrscr();
        prn("c");
    });
    EXPECT_EQ(s.out, "a\nb\nc");
}

TEST(PlainConsole, AWholeUtf8CharacterIsOneKey) {
    std::vector<int> keys;
    run_script("\xd0\x90z\xd1\x8f\x80\xc3(", 1, [&] {
        for (;;) keys.push_back(con().getch());
    });
    // А (CP866 0x80), z, я (0xEF), a stray continuation byte, a broken lead byte, (
    const std::vector<int> expected = {0x80, 'z', 0xEF, 0x80, 0xFF, '('};
    EXPECT_EQ(keys, expected);
}

TEST(PlainConsole, EndOfInputAtAKeyReadEnds) {
    const Played s = run_script("", 1, [] { con().getch(); });
    EXPECT_TRUE(s.ended_by_input);
    EXPECT_EQ(s.status, 0);
}

// Everything read back from a pipe's read end until it is empty and closed.
static std::string drain(int fd) {
    std::string got;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) got.append(buf, static_cast<std::size_t>(n));
    return got;
}

// Standard output's sink holds small writes back and lets long ones through:
// whatever the sizes, the bytes arrive whole and in order.
TEST(FdSink, BytesArriveWholeAndInOrderWhateverTheWriteSizes) {
    const std::vector<std::vector<std::size_t>> cases = {
        {1, 2, 3}, {8192}, {8191, 1, 1}, {100, 8192}, {5000, 5000}, {3, 20000, 4}, {0, 9000, 0}};
    for (const auto& sizes : cases) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::string sent;
        std::thread reader;
        std::string got;
        reader = std::thread([&] { got = drain(fds[0]); });
        {
            FdSink sink(fds[1]);
            char c = 'a';
            for (std::size_t n : sizes) {
                std::string chunk;
                for (std::size_t k = 0; k < n; ++k) chunk += static_cast<char>(c + k % 26);
                ++c;
                sent += chunk;
                sink.write(chunk);
            }
            EXPECT_TRUE(sink.flush());
        }
        ::close(fds[1]);
        reader.join();
        ::close(fds[0]);
        EXPECT_EQ(got, sent) << "writes of " << sizes.size() << " sizes, first " << sizes[0];
    }
}

// Output that nobody reads any more ends the game at its next read, with the
// status shells give a pipe's writer whose reader went (141), and the sink
// says so at every flush from then on.
TEST(FdSink, OutputNobodyReadsEndsTheGame) {
    const auto old = std::signal(SIGPIPE, SIG_IGN);  // as the program runs
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ::close(fds[0]);
    FdSink out(fds[1]);
    ScriptedSource in("1");
    PlainConsole pc(in, out, true);
    pc.write("Королевство");
    int status = -1;
    try {
        pc.getch();
    } catch (const GameExit& e) {
        status = e.status;
    }
    EXPECT_EQ(status, 141);
    EXPECT_FALSE(out.flush());
    EXPECT_EQ(out.failure(), 141);
    ::close(fds[1]);
    std::signal(SIGPIPE, old);
}
