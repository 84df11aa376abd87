// The plain console: line breaks for cursor moves, one key per character,
// echoed number lines, and the end of input at any read.
#include <gtest/gtest.h>

#include "console/prn.h"
#include "harness.h"

TEST(PlainConsole, CursorMovesAndClearsBreakTheLineOnlyWhenNeeded) {
    const Script s = run_script("", 1, [] {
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
    const Script s = run_script("", 1, [] { con().getch(); });
    EXPECT_TRUE(s.ended_by_input);
    EXPECT_EQ(s.status, 0);
}
