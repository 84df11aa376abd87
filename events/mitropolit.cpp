// Stand-in until the temple donation is built.
#include "events/events.h"

void mitropolit() {}
