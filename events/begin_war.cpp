// Stand-in until the war is built.
#include "events/events.h"

void begin_war() {}
