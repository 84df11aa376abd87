// The screen model's counts of scrolls and clears, by which the terminal console
// scrolls what it last drew instead of drawing every row again.
#include <gtest/gtest.h>

#include <string>

#include "console/screen_buffer.h"

TEST(ScreenBuffer, CountsEachRowScrolledAndEachClear) {
    ScreenBuffer b;
    const uint64_t clears = b.clears();
    for (int r = 0; r < 24; ++r) b.write("row\n");
    EXPECT_EQ(b.scrolls(), 0u);  // the cursor reached the bottom row, nothing moved
    b.write("x\ny\n");
    EXPECT_EQ(b.scrolls(), 2u);
    // A full bottom row scrolls only when more comes: then its wrap and the
    // line break are one row each.
    b.gotoxy(0, 24);
    b.write(std::string(80, 'z'));
    EXPECT_EQ(b.scrolls(), 2u);
    b.write("\n");
    EXPECT_EQ(b.scrolls(), 4u);
    EXPECT_EQ(b.clears(), clears);
    b.clrscr();
    EXPECT_EQ(b.clears(), clears + 1);
    EXPECT_EQ(b.scrolls(), 4u);
}
