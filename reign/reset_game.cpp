// A fresh game's state in one call: what a new run of the program starts from.
#include "console/word_buffer.h"
#include "reign/game.h"
#include "state/random.h"
#include "state/state.h"

// The kingdom, the words a typed line left for the next number prompt and the
// generator are the whole state a game carries.
void reset_game(uint32_t seed) {
    reset_state();
    clear_word_buffer();
    set_random_state(seed);
}
