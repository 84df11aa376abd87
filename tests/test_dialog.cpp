// The dialogue primitives: the number reader, the amount guard, the yes/no
// question, the menu and the key pause, driven through the plain console.
#include <gtest/gtest.h>

#include "console/dialog.h"
#include "console/prn.h"
#include "tests/support/harness.h"

struct WordCase {
    const char* input;  // the typed lines
    int32_t expected;   // what get_chislo gives
};

TEST(GetChislo, WordsAsTheStandardConversionReadsThem) {
    const std::string long_word(300, '7');
    const WordCase cases[] = {
        {"12\n", 12},
        {"+12\n", 12},
        {"12abc\n", 12},
        {"0\n", 0},
        {"00\n", 0},
        {"0abc\n", 0},
        {"-5\n3\n", 3},        // a negative number is passed over
        {"abc\n4\n", 4},       // so is a word that is no number
        {"-0\n5\n", 5},        // and a lone -0
        {"+\n-\n6\n", 6},      // and a lone sign
        {"\n\n  \t\n8\n", 8},  // empty lines are skipped
        {"99999999999\n", 2147483647},
        {"-99999999999\n9\n", 9},
        {"9\r\n", 9},  // a carriage return belongs to the line end
        {"10", 10},    // a last line without its line feed is still a line
    };
    for (const WordCase& c : cases) {
        int32_t got = -1;
        const Played s = run_script(c.input, 1, [&] { got = get_chislo(); });
        EXPECT_EQ(got, c.expected) << "input: " << c.input;
        EXPECT_EQ(s.status, 0) << "input: " << c.input;
    }
    int32_t got = -1;
    run_script(long_word + "\n", 1, [&] { got = get_chislo(); });
    EXPECT_EQ(got, 2147483647);
    run_script("x" + long_word + " 11\n", 1, [&] { got = get_chislo(); });
    EXPECT_EQ(got, 11);
}

TEST(GetChislo, WordsLeftOnALineWaitForTheNextPrompt) {
    int32_t a = -1, b = -1;
    const Played s = run_script("5 7\n", 1, [&] {
        a = get_chislo();
        b = get_chislo();
    });
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(s.status, 0);  // the 7 came without reading another line
    EXPECT_EQ(s.out, "5 7\n");
}

TEST(GetChislo, KeyReadsDoNotSeeTheWordsLeftOnALine) {
    int32_t a = -1, b = -1;
    bool key = false;
    run_script("5 7\ny", 1, [&] {
        a = get_chislo();
        key = get_choice();
        b = get_chislo();
    });
    EXPECT_EQ(a, 5);
    EXPECT_TRUE(key);  // the y after the line, not the 7
    EXPECT_EQ(b, 7);
}

TEST(ResetGame, ForgetsTheWordsLeftOnALineAndTheKingdom) {
    int32_t a = -1, b = -1;
    run_script("5 7\n9\n", 1, [&] {
        a = get_chislo();
        cur_money = 3;
        fl_kar = 2;
        reset_game(1);
        b = get_chislo();
    });
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 9);  // a fresh game reads a fresh line, not the 7
    EXPECT_EQ(cur_money, 0);
    EXPECT_EQ(fl_kar, 0);
}

TEST(GetChislo, EndOfInputEndsTheProgramInsteadOfSpinning) {
    for (const char* input : {"", "abc", "-5\n-6\n", "   \n"}) {
        const Played s = run_script(input, 1, [] { get_chislo(); });
        EXPECT_TRUE(s.ended_by_input) << input;
        EXPECT_EQ(s.status, 0) << input;
    }
}

TEST(CheckEnter, AsksAgainOnlyWhileTheAmountIsTooLarge) {
    int32_t got = -1;
    Played s = run_script("", 1, [&] { got = check_enter(10, 10); });
    EXPECT_EQ(got, 10);
    EXPECT_EQ(s.out, "");  // equal to what is available: taken without the message
    s = run_script("11\n12\n3\n", 1, [&] { got = check_enter(10, 50); });
    EXPECT_EQ(got, 3);
    EXPECT_EQ(s.out,
              "\nУ Вас столько нету. Повторите ввод: 11\n"
              "\nУ Вас столько нету. Повторите ввод: 12\n"
              "\nУ Вас столько нету. Повторите ввод: 3\n");
}

TEST(GetChoice, OnlyLatinYAndNAnswer) {
    struct Case {
        const char* keys;
        bool answer;
        const char* out;
    } cases[] = {
        {"y", true, "ДА"},
        {"Y", true, "ДА"},
        {"n", false, "НЕТ"},
        {"N", false, "НЕТ"},
        {"\x1b"
         "q1 \r\xd0\xbd\xd1\x82y",  // Esc, letters, digits, blank, Enter and Cyrillic н т are
                                    // ignored
         true, "ДА"},
        {"\0n", false, "НЕТ"},
    };
    for (const Case& c : cases) {
        bool got = false;
        const std::string keys = c.keys[0] ? std::string(c.keys) : std::string("\0n", 2);
        const Played s = run_script(keys, 1, [&] { got = get_choice(); });
        EXPECT_EQ(got, c.answer) << c.keys;
        EXPECT_EQ(s.out, c.out) << c.keys;
    }
}

TEST(Menu, DrawsItemsAndTakesOnlyTheirDigits) {
    int32_t got = -1;
    const Played s = run_script(
        "04a\xd0\xb0\x1b"
        "2",
        1, [&] { got = menu(3, "'Новая Игра' 'Помощь' 'Выход'", 33, 11); });
    EXPECT_EQ(got, 2);
    EXPECT_EQ(s.out, "1. Новая Игра.\n2. Помощь.\n3. Выход.");
}

TEST(Menu, AnExtendedKeysSecondCodeIsJudgedOnItsOwn) {
    // NUL then '3' is an extended key whose second code equals the digit 3.
    int32_t got = -1;
    run_script(std::string("\0"
                           "3",
                           2),
               1, [&] { got = menu(3, "'a' 'b' 'c'", 1, 1); });
    EXPECT_EQ(got, 3);
}

TEST(Menu, ItemsMayHoldBlanksAndTextBetweenQuotesIsSkipped) {
    int32_t got = -1;
    const Played s = run_script("6", 1, [&] {
        got = menu(6, "'Золото' 'Земля' x 'Зерно''Крестьяне' 'Гвардия' 'Выход с биржи'", 1, 13);
    });
    EXPECT_EQ(got, 6);
    EXPECT_EQ(s.out,
              "1. Золото.\n2. Земля.\n3. Зерно.\n4. Крестьяне.\n5. Гвардия.\n6. Выход с биржи.");
}

TEST(KeyPause, TakesAnExtendedKeyWhole) {
    bool after = false;
    const Played s = run_script(std::string("\0"
                                            "Hy",
                                            3),
                                1, [&] {
                                    key_pause();
                                    after = get_choice();
                                });
    EXPECT_TRUE(after);  // the H (second code of the key) went with the pause
    EXPECT_EQ(s.out, "\n\nНажмите любую клавишу...ДА");
}

TEST(Prn, ConversionsTakeTheTypeTheyName) {
    EXPECT_EQ(fmt("%li|%i|%-10li|%s", int32_t{-5}, 7, int32_t{42}, "абв"), "-5|7|42        |абв");
    EXPECT_EQ(fmt("%.1lf%%|%5.1lf%%", 96.66666, 75.0), "96.7%| 75.0%");
    EXPECT_EQ(fmt("%-10li|", int32_t{-2147483647 - 1}), "-2147483648|");
}
