// Stand-in until the illness is built.
#include "events/events.h"

int32_t korol_bolen(int32_t) { return 0; }

int32_t shaman() { return 0; }
