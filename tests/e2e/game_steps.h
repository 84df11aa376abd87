// Ways through the game shared by the end-to-end tests: keys typed and the
// text each brings, and the main menu where the game starts.
#pragma once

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
