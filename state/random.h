// The game's random source: a 32-bit linear congruential generator.
#pragma once

#include <cstdint>

// A whole number from 0 to n-1 (0 for n = 0; n+1 to 0 for a negative n).
int32_t random(int32_t n);

// Seeds the generator from the low 16 bits of the clock.
void randomize();

// Sets the generator's whole state (a replayable game).
void set_random_state(uint32_t state);
uint32_t random_state();
