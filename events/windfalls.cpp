// Stand-in until the windfalls are built.
#include "events/events.h"

void nasledstvo() {}

void poimali_visir() {}
