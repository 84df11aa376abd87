// The kingdom: every variable that makes up one game, shared by all routines.
// Each is a signed 32-bit integer; state/variables.h names each once, in
// banner sections, with its value at program start, its meaning and its unit.
#pragma once

#include <cstdint>

#define KINGDOM_CONST(name, value) extern const int32_t name;
#define KINGDOM_VAR(name, low, high) extern int32_t name;
#include "state/variables.h"

// Fills the holdings from the initial reserves and clears the revolution flag.
void beg_init();

// Puts every variable back to its value at program start (the tests' clean slate).
void reset_state();
