// Stand-in until the final score is built.
#include "reign/reign.h"

int32_t make_ochki(int32_t) { return 0; }

void prn_ochki(int32_t) {}
