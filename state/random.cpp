// The random source every chance of the game is drawn from.
#include "state/random.h"

#include <ctime>

static uint32_t rnd_state = 0;

// One step of the generator: bits 16 to 30 of the new state, 0 to 32767.
static int32_t next_draw() {
    rnd_state = rnd_state * 22695477u + 1u;
    return static_cast<int32_t>((rnd_state >> 16) & 0x7fffu);
}

// The product is formed in 64 bits so that a bound above 32767 stays in range;
// the division truncates toward zero, as the game's integer arithmetic does.
int32_t random(int32_t n) {
    const int64_t r = next_draw();
    return static_cast<int32_t>(r * n / 32768);
}

void randomize() {
    rnd_state = static_cast<uint32_t>(std::time(nullptr)) & 0xffffu;
}

void set_random_state(uint32_t state) {
    rnd_state = state;
}

uint32_t random_state() {
    return rnd_state;
}
