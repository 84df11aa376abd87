// The command line: options, the seed, the game's own argument, exit statuses.
#include <gtest/gtest.h>

#include "run_binary.h"

static const char* const SYNOPSIS = "korolevstvo [--plain] [--seed N] [--help] [--version] [no]";

TEST(CommandLine, HelpAndVersionExitZero) {
    BinaryRun r = run_binary({"--help"}, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(SYNOPSIS), std::string::npos);
    EXPECT_NE(r.out.find("--seed N"), std::string::npos);
    r = run_binary({"--version"}, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("korolevstvo ", 0), 0u);
}

TEST(CommandLine, UnknownOptionsAndBadSeedsExitTwoWithTheUsage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},       {"-x"},           {"--seed"},
        {"--seed", "abc"}, {"--seed", "-1"}, {"--seed", "4294967296"},
        {"--seed", "12x"}, {"--seed", ""},
    };
    for (const auto& args : bad) {
        const BinaryRun r = run_binary(args, "3");
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find(SYNOPSIS), std::string::npos) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
    }
}

TEST(CommandLine, TheLargestSeedIsTakenAndASeedReplaysAGame) {
    const std::string keys = "1nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn";
    const BinaryRun a = run_binary({"--plain", "--seed", "4294967295", "no"}, keys);
    const BinaryRun b = run_binary({"--seed=4294967295", "--plain", "no"}, keys);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
    const BinaryRun c = run_binary({"--plain", "--seed", "7", "no"}, keys);
    EXPECT_NE(a.out, c.out);
}

TEST(CommandLine, NoInAnyCaseSkipsTheTitle) {
    for (const char* arg : {"no", "No", "NO", "nO"}) {
        const BinaryRun r = run_binary({"--plain", "--seed", "1", arg}, "3");
        EXPECT_EQ(r.status, 0) << arg;
        EXPECT_EQ(r.out, "1. Новая Игра.\n2. Помощь.\n3. Выход.\n") << arg;
    }
}

TEST(CommandLine, AnyOtherWordOrNoneShowsTheTitle) {
    const std::string menu = "1. Новая Игра.\n2. Помощь.\n3. Выход.\n";
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--plain"}, {"--plain", "none"}, {"--plain", "nO!"}}) {
        // The title waits for one key, then the menu takes the 3.
        const BinaryRun r = run_binary(args, " 3");
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("В Е Р С И Я  1.2"), std::string::npos) << args.back();
        EXPECT_TRUE(r.out.size() > menu.size() &&
                    r.out.compare(r.out.size() - menu.size(), menu.size(), menu) == 0)
            << args.back();
    }
}

TEST(CommandLine, PlainModeEndsAtOnceWhenInputEnds) {
    for (const char* input : {"", "1", "1y", "2"}) {
        const BinaryRun r = run_binary({"--plain", "--seed", "1", "no"}, input);
        EXPECT_EQ(r.status, 0) << input;
    }
}

TEST(CommandLine, OutputThatIsNotATerminalChoosesThePlainConsoleSilently) {
    const BinaryRun r = run_binary({"no"}, "3");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "1. Новая Игра.\n2. Помощь.\n3. Выход.\n");
    EXPECT_EQ(r.err, "");
}
