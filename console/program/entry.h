// The program's entry: the command line, the choice of console, the main menu.
#pragma once

#include <cstdint>

// The whole program: parses the command line, opens a console, plays, and
// gives the exit status.
int run(int argc, char** argv);

// The main menu on the console already set: the title unless show_title is
// false, then games and rules until item 3. Gives the exit status.
int play(bool show_title);

// Puts the game back as it stands at program start, the generator at seed: the
// kingdom, the number reader's word buffer and the generator's state.
void reset_game(uint32_t seed);

// The version the program reports.
extern const char* const KOROLEVSTVO_VERSION;
