// The harness's own reading of expected rows: the repeat marker and the
// literal's edges, so that a screen check compares what the test wrote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness_rows.h"

TEST(HarnessRows, ReadsRowsRepeatMarkersAndTheLiteralsEdges) {
    const struct {
        const char* what;
        const char* text;
        bool ok;
        std::vector<std::u32string> rows;
    } cases[] = {
        {"one row", "ab|", true, {U"ab"}},
        {"a raw literal's edges", "\nЖ |\n|\n  ", true, {U"Ж ", U""}},
        {"a repeated blank row", "\n  |*3\nx|\n", true, {U"  ", U"  ", U"  ", U"x"}},
        {"a bar inside a row", "a|b|\n|*2\n", true, {U"a|b", U"", U""}},
        {"text after the bar", "ab|c\n", false, {}},
        {"no bar", "ab\n", false, {}},
        {"a marker of nothing", "ab|*\n", false, {}},
        {"a marker of none", "ab|*0\n", false, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::u32string> rows;
        std::string error;
        EXPECT_EQ(parse_rows(c.text, &rows, &error), c.ok) << c.what;
        EXPECT_EQ(error.empty(), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(rows, c.rows) << c.what;
        }
    }
}
