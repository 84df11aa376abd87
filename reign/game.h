// The whole game on the console already set: the main menu, and the state a
// run starts from.
#pragma once

#include <cstdint>

// The main menu: the title unless show_title is false, then games and rules
// until item 3. Gives the exit status.
int play(bool show_title);

// Puts the game back as it stands at program start, the generator at seed: the
// kingdom, the number reader's word buffer and the generator's state.
void reset_game(uint32_t seed);
