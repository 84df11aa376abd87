// A fresh game's state in one call: what a new run of the program starts from.
#include "console/program/entry.h"
#include "console/word_buffer.h"
#include "state/state.h"

// The kingdom and the words a typed line left for the next number prompt are
// the whole state a game carries; the generator's state is set apart, by seed.
void reset_game() {
    reset_state();
    clear_word_buffer();
}
