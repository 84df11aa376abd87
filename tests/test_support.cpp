// The guards of the test support itself: a game that reads on after the end of
// its input, a game that asks for ever, and a program that does not end, each
// fails its test instead of holding the suite up.
#include <gtest/gtest.h>

#include "reign/game.h"
#include "reign/reign.h"
#include "tests/support/player.h"
#include "tests/support/run_binary.h"

TEST(ScriptedInput, ReadingOnAndOnPastTheEndFailsInsteadOfSpinning) {
    ScriptedSource in("1");
    EXPECT_EQ(in.get(), '1');
    // A reader that stops at the end reads it a few times at the most.
    for (int k = 0; k < ScriptedSource::READS_AFTER_END; ++k) EXPECT_EQ(in.get(), -1);
    EXPECT_THROW(in.get(), InputSpins);
}

TEST(ScriptedInput, APlayerFacingAGameThatAsksForEverGivesUp) {
    // The main menu takes no blank, however many are typed.
    const Played p = play_with(
        1, [](const std::string&) { return " "; }, [] { play(false); });
    EXPECT_TRUE(p.gave_up);
    EXPECT_EQ(p.status, 0);
    // An ordinary game ends long before.
    const Played q = play_with(1, default_answer, [] { new_game(); });
    EXPECT_FALSE(q.gave_up);
}

TEST(RunBinary, AProgramStillRunningAtTheDeadlineIsKilledAndTheRunFails) {
    const BinaryRun r = run_binary({"--plain", "--seed", "1", "no"}, "1", {}, 0);
    EXPECT_TRUE(r.timed_out);
    EXPECT_EQ(r.status, -1);
    const BinaryRun ok = run_binary({"--plain", "--seed", "1", "no"}, "3");
    EXPECT_FALSE(ok.timed_out);
    EXPECT_EQ(ok.status, 0);
}
