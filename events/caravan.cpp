// Stand-in until the caravan is built.
#include "events/events.h"

int32_t snarad_kar() { return 0; }

void grabeg_kar() {}

void pribil_kar() {}
