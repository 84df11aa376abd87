// Ways through the game shared by the end-to-end tests: keys typed and the
// text each brings, and the main menu where the game starts.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/vterm_harness.h"

// Keys typed, then the text waited for.
struct Step {
    const char* keys;
    const char* shown;
};

// Types each step's keys and waits for its text, stopping at the first that
// does not come.
inline testing::AssertionResult walk(Pty& p, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        p.send(s.keys);
        testing::AssertionResult r = p.wait_for(s.shown);
        if (!r) return r;
    }
    return testing::AssertionSuccess();
}

// The main menu as it stands on the game's screen.
inline testing::AssertionResult menu_shown(Pty& p) {
    return p.expect_rows(11,
                         "                                1. Новая Игра.|\n"
                         "                                2. Помощь.|\n"
                         "                                3. Выход.|\n");
}

// A prompt of each kind (a menu, a y/n question, a number line, a key pause):
// the way to it from the main menu, what is typed at it before a fault (half a
// number), the text the cursor then stands right after, and the answer that
// shows it still works afterwards.
struct Prompt {
    const char* kind;
    const char* seed;
    std::vector<Step> way;
    const char* typed;         // typed at the prompt before the fault ("" for nothing)
    const char* cursor_after;  // the text the cursor then stands right after
    std::vector<Step> answer;
};

inline const std::vector<Prompt>& prompts() {
    static const std::vector<Prompt> all = {
        {"the main menu",
         "41",
         {},
         "",
         "3. Выход.",
         {{"1", "Состояние Ваших дел на 1-й год правления."}}},
        {"a y/n question",
         "41",
         {{"1", "Желаете торговать на бирже (y/n)? "}},
         "",
         "Желаете торговать на бирже (y/n)? ",
         {{"n", "Желаете торговать на бирже (y/n)? НЕТ"}}},
        // Half a number is typed before the fault; the rest after it makes 600.
        {"a number line",
         "41",
         {{"1", "Желаете торговать на бирже (y/n)? "},
          {"n", "Желаете сами распределить расход зерна (y/n): "},
          {"y", "Укажите расход зерна на еду: "}},
         "60",
         "Укажите расход зерна на еду: 60",
         {{"0\r", "Укажите расход зерна на посев: "},
          {"100\r", "Оставшийся запас в амбарах: 300 тонн."}}},
        // Seed 5 closes the exchange in year 1.
        {"the blockade's key pause",
         "5",
         {{"1", "Вашему государству объявлена экономическая блокада!"}},
         "",
         "Нажмите любую клавишу...",
         {{" ", "Желаете сами распределить расход зерна (y/n): "}}},
        {"the year's key pause",
         "41",
         {{"1", "Желаете торговать на бирже (y/n)? "},
          {"n", "Желаете сами распределить расход зерна (y/n): "},
          {"n", "Будете править в следующем году (y/n)? "},
          {"y", "Будете устраивать Новогодний Бал (y/n)? "},
          {"n", "Нажмите любую клавишу..."}},
         "",
         "Нажмите любую клавишу...",
         {{" ", "Состояние Ваших дел на 2-й год правления."}}},
    };
    return all;
}

// The keys of a way, typed one after another.
inline std::string keys_of(const std::vector<Step>& way) {
    std::string keys;
    for (const Step& s : way) keys += s.keys;
    return keys;
}

// The text of the prompt itself, before anything is typed at it.
inline const char* prompt_text(const Prompt& at) {
    return at.way.empty() ? "3. Выход." : at.way.back().shown;
}

// Item 3 of the main menu, which stands on the screen: the program ends with
// status 0 and gives the terminal back as it found it.
inline testing::AssertionResult quits_from_menu(Pty& p) {
    p.send("3");
    const PtyExit e = p.wait_exit();
    if (!e.exited) return testing::AssertionFailure() << "the program did not end";
    if (e.code != 0) return testing::AssertionFailure() << "the program ended with " << e.code;
    return p.terminal_restored();
}
