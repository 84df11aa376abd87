// The arithmetic on holdings that the rules share.
#include <gtest/gtest.h>

#include "state/arith.h"

TEST(Min, GivesTheSmaller) {
    EXPECT_EQ(min(3, 5), 3);
    EXPECT_EQ(min(5, 3), 3);
    EXPECT_EQ(min(-2147483647 - 1, 0), -2147483647 - 1);
}
