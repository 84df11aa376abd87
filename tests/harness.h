// Drives the game through the plain console in memory: scripted
// keys and lines in, the exact text out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "console/console.h"
#include "console/dialog.h"
#include "console/entry.h"
#include "console/plain_console.h"
#include "state/random.h"
#include "state/state.h"

struct Script {
    std::string out;  // everything the game wrote
    int status = -1;  // the exit status (play) or 0 when the body returned
    bool ended_by_input = false;
};

// Runs body on a fresh kingdom state and generator state seed, reading input;
// the end of input ends the body as it ends the program.
inline Script run_script(const std::string& input, uint32_t seed,
                         const std::function<void()>& body) {
    reset_state();
    clear_word_buffer();
    set_random_state(seed);
    StringSource in(input);
    StringSink out;
    PlainConsole pc(in, out, true);
    set_console(&pc);
    Script s;
    try {
        body();
        s.status = 0;
    } catch (const GameExit& e) {
        s.status = e.status;
        s.ended_by_input = true;
    }
    set_console(nullptr);
    s.out = out.text();
    return s;
}

// The whole program from the main menu, the title skipped.
inline Script run_program(const std::string& input, uint32_t seed) {
    Script s = run_script(input, seed, [] {});
    reset_state();
    clear_word_buffer();
    set_random_state(seed);
    StringSource in(input);
    StringSink out;
    PlainConsole pc(in, out, true);
    set_console(&pc);
    s.status = play(false);
    set_console(nullptr);
    s.out = out.text();
    return s;
}

// How often needle stands in hay.
inline int count_of(const std::string& hay, const std::string& needle) {
    int n = 0;
    for (std::size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
    return n;
}
