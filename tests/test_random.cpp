// The random source: the generator's sequence and the ranges of its draws.
#include <gtest/gtest.h>

#include <set>

#include "state/random.h"

TEST(Random, SequenceFromStateOne) {
    // The state is set once, so the five values must come in this order: each draw starts from the
    // state the one before it left.
    set_random_state(1);
    const int32_t expected[] = {346, 130, 10982, 1090, 11656};
    for (int32_t r : expected) EXPECT_EQ(random(32768), r);
}

TEST(Random, DegenerateBoundsGiveZero) {
    set_random_state(12345);
    for (int k = 0; k < 1000; ++k) {
        EXPECT_EQ(random(1), 0);
        EXPECT_EQ(random(0), 0);
    }
}

TEST(Random, HundredCoversEveryValueAndNeverHundred) {
    set_random_state(7);
    std::set<int32_t> seen;
    for (int k = 0; k < 100000; ++k) {
        const int32_t v = random(100);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 100);
        seen.insert(v);
    }
    // The asserts above keep each draw within 0 to 99, so 100 distinct values can only be the
    // whole range.
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Random, BoundsBeyondSixteenBitsStayInRange) {
    set_random_state(99);
    const int32_t bounds[] = {32768, 40000, 1000000, 2147483647};
    for (int32_t n : bounds) {
        // The maximum starts afresh for each bound, while the generator runs on from where the
        // last bound left it. For 40000, some draw of the 20000 must exceed 20000.
        int32_t top = 0;
        for (int k = 0; k < 20000; ++k) {
            const int32_t v = random(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
            top = std::max(top, v);
        }
        EXPECT_GT(top, n / 2) << n;  // the upper half is reached: no cut to 16 bits
    }
}

TEST(Random, NegativeBoundGivesNonPositive) {
    set_random_state(3);
    for (int k = 0; k < 1000; ++k) {
        const int32_t v = random(-10);
        ASSERT_LE(v, 0);
        ASSERT_GE(v, -9);
    }
}
