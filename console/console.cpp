// The one console the game's routines write to and read from.
#include "console/console.h"

static Console* current = nullptr;

Console& con() {
    return *current;
}

void set_console(Console* c) {
    current = c;
}
