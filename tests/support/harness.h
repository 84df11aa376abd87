// Drives the game through the plain console in memory: scripted
// keys and lines in, the exact text out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "console/dialog.h"
#include "reign/game.h"
#include "state/state.h"
#include "tests/support/fresh_game.h"

// Runs body on a fresh game at seed, reading input; the end of input ends the
// body as it ends the program.
inline Played run_script(const std::string& input, uint32_t seed,
                         const std::function<void()>& body) {
    ScriptedSource in(input);
    ScreenSink out;
    return play_body(in, out, seed, body);
}

// The whole program from the main menu, the title skipped.
inline Played run_program(const std::string& input, uint32_t seed) {
    int status = -1;
    Played s = run_script(input, seed, [&status] { status = play(false); });
    s.status = status;  // play ends a game at the end of input itself
    return s;
}

// How often needle stands in hay.
inline int count_of(const std::string& hay, const std::string& needle) {
    int n = 0;
    for (std::size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
    return n;
}
