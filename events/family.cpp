// Stand-in until the royal family is built.
#include "events/events.h"

void sosed_marry() {}

void rodilsa_sin() {}

void dead_wife() {}

void koroleva_prosit() {}
