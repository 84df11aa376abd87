// The command line through the real binary: options anywhere on the line, the
// seed, "--", the game's own word, each usage error with its text and status,
// and the note when the plain console is chosen by itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_binary.h"
#include "tests/support/scripted_input.h"

namespace {

using Args = std::vector<std::string>;

// What standard output holds when the title is skipped. Where a run is fed only the 3, the whole
// output is compared with it, so the game may print nothing more after that key.
const std::string MENU = "1. Новая Игра.\n2. Помощь.\n3. Выход.\n";
// Goes to the error stream, so a run without --plain still has an output that can be compared byte
// for byte. Tests that expect an empty error stream from a game pass --plain for that reason.
const std::string NOTE =
    "korolevstvo: стандартный вывод — не терминал; включён простой режим (--plain)\n";
// A game's first years, long enough that the generator shows in the output.
const std::string KEYS = "1nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn";

// Names a row of a table in failure messages only; the program gets the vector itself. An empty
// argument shows as nothing but its blank: {"--seed", ""} reads as "--seed ".
std::string joined(const Args& args) {
    std::string s;
    for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
    return s;
}

// Characters, not bytes: the help is read on an 80-column screen.
std::size_t columns(const std::string& line) {
    std::size_t n = 0;
    // In UTF-8 each byte after a character's first has the form 10xxxxxx, so masking with 0xc0
    // leaves 0x80 and it is not counted. The two bytes of «ж», d0 b6, give c0 and 80: one column.
    for (const char c : line) n += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    return n;
}

}  // namespace

TEST(CommandLine, OptionsStandAnywhereAndTheSeedTakesBothForms) {
    // The run the rows below are held against. Its error stream is not looked at here, but theirs
    // must be empty.
    const BinaryRun ref = run_binary({"--plain", "--seed", "5", "no"}, KEYS);
    ASSERT_EQ(ref.status, 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the years played with KEYS follow the menu.
    ASSERT_EQ(ref.out.rfind(MENU, 0), 0u);
    // The seed is what makes the game: another one plays another game.
    EXPECT_NE(run_binary({"--plain", "--seed", "6", "no"}, KEYS).out, ref.out);
    // Beyond the order of arguments, the rows fix some rules: of two seeds the last one counts (7,
    // then 5), leading zeros do not make a number octal, the word no is taken in either case, a
    // second word is passed over, and a word after "--" is still a word.
    const Args same[] = {
        {"no", "--plain", "--seed", "5"},       {"--seed=5", "no", "--plain"},
        {"--plain", "no", "--seed=5"},          {"--seed", "7", "--plain", "--seed", "5", "no"},
        {"--seed", "005", "--plain", "NO"},     {"--plain", "no", "extra", "--seed", "5"},
        {"--plain", "--seed", "5", "--", "no"},
    };
    for (const Args& args : same) {
        SCOPED_TRACE(joined(args));
        const BinaryRun r = run_binary(args, KEYS);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, ref.out);
    }
    // Both ends of the range are taken.
    for (const char* seed : {"0", "4294967295"}) {
        // 4294967295 is 2^32 - 1, the largest 32-bit unsigned value; the next number up is refused
        // in the table of usage errors. The two runs also set the separate form of the option
        // against the joined one.
        const BinaryRun a = run_binary({"--plain", "--seed", seed, "no"}, KEYS);
        const BinaryRun b = run_binary({"no", "--seed=" + std::string(seed), "--plain"}, KEYS);
        EXPECT_EQ(a.status, 0) << seed;
        EXPECT_EQ(a.out, b.out) << seed;
    }
}

TEST(CommandLine, HelpAndVersionWhereverTheyStand) {
    // Kept as the reference: its text is checked once here, and every other way of asking is
    // compared with it.
    const BinaryRun help = run_binary({"--help"}, "");
    ASSERT_EQ(help.status, 0);
    EXPECT_EQ(
        help.out.rfind("Использование: korolevstvo [--plain] [--seed N]\n"
                       "               [--record FILE | --resume FILE [--take-over] |\n"
                       "                --replay FILE [--pace MS]] [--help] [--version] [no]\n"
                       "          или: korolevstvo --chronicle FILE [--svg OUT]\n\n",
                       0),
        0u);
    // The blanks on both sides make the name match as a whole word, so the bracketed [--plain] of
    // the usage lines does not pass for that option's own row.
    for (const char* line :
         {"  --plain ", "  --seed N ", "  --record FILE ", "  --resume FILE ", "  --take-over ",
          "  --replay FILE ", "  --pace MS ", "  --chronicle FILE ", "  --svg OUT ",
          "  -h, --help ", "  --version ", "  no "})
        EXPECT_NE(help.out.find(line), std::string::npos) << line;
    // Every line fits the screen; the help is the same however it is asked for.
    std::size_t from = 0;
    // Each step cuts out the text between two line feeds, leaving the line feed itself out of the
    // width. The limit of 79 leaves one column of the 80 free.
    for (std::size_t to; (to = help.out.find('\n', from)) != std::string::npos; from = to + 1)
        EXPECT_LE(columns(help.out.substr(from, to - from)), 79u)
            << help.out.substr(from, to - from);
    // Arguments are read from left to right and --help settles the run when it is met, so a
    // --bogus after it raises no error. The opposite order is a usage error, as the next test has
    // it.
    const Args helps[] = {{"-h"},
                          {"no", "-h"},
                          {"--plain", "--seed", "1", "--help"},
                          {"--help", "--bogus"},
                          {"--help", "--version"}};
    for (const Args& args : helps) {
        // The 3 is the menu's exit key. Should a game start instead of the help, it would leave at
        // the menu and the output would differ.
        const BinaryRun r = run_binary(args, "3");
        EXPECT_EQ(r.status, 0) << joined(args);
        EXPECT_EQ(r.out, help.out) << joined(args);
        EXPECT_EQ(r.err, "") << joined(args);
    }
    // With both on the line the first one wins: here --version stands before --help, while the
    // last row above has them the other way round.
    for (const Args& args : {Args{"--version"}, Args{"no", "--plain", "--version", "--help"}}) {
        const BinaryRun r = run_binary(args, "3");
        EXPECT_EQ(r.status, 0) << joined(args);
        EXPECT_EQ(r.out, "korolevstvo 1.2.0\n") << joined(args);
    }
}

TEST(CommandLine, EachUsageErrorNamesTheOptionAndExitsTwo) {
    // Ends both messages about a seed, the one for a missing value and the one for a wrong value.
    const std::string seed = " (нужно целое число от 0 до 4 294 967 295)";
    const std::string told = ": летопись рассказывает записанную партию, ничего не играя";
    struct Case {
        Args args;
        // Only the middle of the error text: the program's name before it and the pointer to
        // --help after it are added at the comparison.
        std::string message;
    };
    // An option takes the next argument as its value whatever it looks like, so "--seed --plain"
    // complains of the value «--plain». An empty value is a wrong one, while a value is missing
    // only when the line ends. Option names are matched whole and by case: -hv is not split into
    // -h and -v, and --Plain is unknown. The numbers 4294967296 and 100001 are each one past their
    // range.
    const Case cases[] = {
        {{"--bogus"}, "неизвестный параметр: «--bogus»"},
        {{"--plain", "no", "--bogus"}, "неизвестный параметр: «--bogus»"},
        {{"--bogus=3"}, "неизвестный параметр: «--bogus»"},
        {{"-x"}, "неизвестный параметр: «-x»"},
        {{"-hv"}, "неизвестный параметр: «-hv»"},
        {{"--Plain"}, "неизвестный параметр: «--Plain»"},
        {{"--bogus", "--help"}, "неизвестный параметр: «--bogus»"},
        {{"--seed"}, "не указано значение параметра --seed" + seed},
        {{"no", "--plain", "--seed"}, "не указано значение параметра --seed" + seed},
        {{"--seed", "abc"}, "неверное значение --seed: «abc»" + seed},
        {{"--seed=abc", "no"}, "неверное значение --seed: «abc»" + seed},
        {{"--seed", "-1"}, "неверное значение --seed: «-1»" + seed},
        {{"--seed", "4294967296"}, "неверное значение --seed: «4294967296»" + seed},
        {{"--seed=99999999999999999999"},
         "неверное значение --seed: «99999999999999999999»" + seed},
        {{"--seed", "12x"}, "неверное значение --seed: «12x»" + seed},
        {{"--seed", "+5"}, "неверное значение --seed: «+5»" + seed},
        {{"--seed", ""}, "неверное значение --seed: «»" + seed},
        {{"--seed="}, "неверное значение --seed: «»" + seed},
        {{"--seed", "--plain"}, "неверное значение --seed: «--plain»" + seed},
        {{"--plain=yes"}, "параметр --plain не принимает значения: «--plain=yes»"},
        {{"no", "--help=1"}, "параметр --help не принимает значения: «--help=1»"},
        // The journal's options: one journal a run, and what it decides itself.
        {{"--record"}, "не указано значение параметра --record (нужно имя нового файла)"},
        {{"--resume="}, "неверное значение --resume: «» (нужно имя файла журнала)"},
        {{"--replay", "j", "--pace", "x"},
         "неверное значение --pace: «x» (нужно число миллисекунд от 0 до 100 000)"},
        {{"--replay", "j", "--pace=100001"},
         "неверное значение --pace: «100001» (нужно число миллисекунд от 0 до 100 000)"},
        {{"--record", "a", "--resume", "b"},
         "параметры --record и --resume не сочетаются: журнал у партии один"},
        {{"--pace", "10", "--record", "j"}, "параметр --pace задаётся только вместе с --replay"},
        {{"--resume", "j", "--seed", "5"},
         "параметр --resume не сочетается с --seed и no: начальное число и заставка берутся из "
         "журнала"},
        {{"no", "--replay=j"},
         "параметр --replay не сочетается с --seed и no: начальное число и заставка берутся из "
         "журнала"},
        {{"--replay", "j", "--take-over"},
         "параметр --take-over задаётся только вместе с --resume"},
        // The chronicle plays nothing: whatever only a game takes is refused beside it.
        {{"--chronicle"}, "не указано значение параметра --chronicle (нужно имя файла журнала)"},
        {{"--svg", "a.svg"}, "параметр --svg задаётся только вместе с --chronicle"},
        {{"--chronicle", "j", "--plain"}, "параметр --chronicle не сочетается с --plain" + told},
        {{"--seed=5", "--chronicle", "j"}, "параметр --chronicle не сочетается с --seed" + told},
        {{"--chronicle", "j", "--record", "k"},
         "параметр --chronicle не сочетается с --record" + told},
        {{"--resume", "k", "--chronicle", "j"},
         "параметр --chronicle не сочетается с --resume" + told},
        {{"--chronicle=j", "--replay", "k"},
         "параметр --chronicle не сочетается с --replay" + told},
        {{"--chronicle", "j", "NO"}, "параметр --chronicle не сочетается с «NO»" + told},
        {{"--chronicle", "j", "--svg="}, "неверное значение --svg: «» (нужно имя нового файла)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const BinaryRun r = run_binary(c.args, "3");
        EXPECT_EQ(r.status, 2);
        // The whole error stream is compared, so the note about the plain console must not appear
        // either, though many rows leave out --plain. The error is told before a console is
        // chosen.
        EXPECT_EQ(r.err, "korolevstvo: " + c.message + "\nПодробнее: korolevstvo --help\n");
        // Not even the menu is drawn: the line is refused before any game begins.
        EXPECT_EQ(r.out, "");
    }
}

TEST(CommandLine, TheFirstWordDecidesTheTitle) {
    struct Case {
        Args args;
        // Whether the title is expected; it picks both the keys to send and the way the output is
        // compared.
        bool title;
    };
    // Only the first word counts, and it must be no as a whole, in any case: "none" and "nO!" keep
    // the title, and so does a no that comes second. A lone "-" and an empty argument are words
    // too. After "--" even --bogus and -h are words, so the no behind --bogus is the second.
    const Case cases[] = {
        {{"--plain", "no"}, false},       {{"--plain", "No"}, false},
        {{"NO", "--plain"}, false},       {{"--plain", "nO", "yes"}, false},
        {{"--plain", "--", "no"}, false}, {{"--plain"}, true},
        {{"--plain", "none"}, true},      {{"--plain", "nO!"}, true},
        {{"--plain", "yes", "no"}, true}, {{"--plain", "-"}, true},
        {{"--plain", ""}, true},          {{"--plain", "--", "--bogus", "no"}, true},
        {{"--plain", "--", "-h"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        // The title waits for one key, then the menu takes the 3.
        const BinaryRun r = run_binary(c.args, c.title ? " 3" : "3");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        if (c.title) {
            // Only the end is compared, as the title prints more before these lines. Without the
            // title the output must be the menu and nothing else.
            EXPECT_TRUE(ends_with(r.out,
                                  "\nВ Е Р С И Я  1.2\n"
                                  "Королевство: издание 2026 года для современных терминалов\n" +
                                      MENU))
                << r.out;
        } else {
            EXPECT_EQ(r.out, MENU);
        }
    }
}

TEST(CommandLine, PlainModeEndsAtOnceWhenInputEnds) {
    // The input runs out at different depths: at the menu itself, after a new game is chosen, one
    // answer further on, and after the help is chosen.
    for (const char* input : {"", "1", "1y", "2"}) {
        const BinaryRun r = run_binary({"--plain", "--seed", "1", "no"}, input);
        // Running out of input is an ordinary end, not an error.
        EXPECT_EQ(r.status, 0) << input;
        // At once: a start-up and a few screens, nothing that waits; the bound
        // leaves room for a loaded machine and the sanitizers.
        EXPECT_LT(r.elapsed_ms, 5000) << input;
    }
}

TEST(CommandLine, OutputThatIsNotATerminalChoosesThePlainConsoleAndSaysSo) {
    // Neither line has --plain, and the output of run_binary is captured rather than shown on a
    // terminal, so the program has to choose the plain console itself.
    const Args told[] = {{"no"}, {"--seed", "3", "no"}};
    for (const Args& args : told) {
        const BinaryRun r = run_binary(args, "3");
        EXPECT_EQ(r.status, 0) << joined(args);
        EXPECT_EQ(r.out, MENU) << joined(args);
        EXPECT_EQ(r.err, NOTE) << joined(args);
    }
    // Asked for, it goes without a word.
    const BinaryRun r = run_binary({"no", "--plain"}, "3");
    EXPECT_EQ(r.out, MENU);
    EXPECT_EQ(r.err, "");
}
