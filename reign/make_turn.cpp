// Stand-in until the year settlement is built.
#include "reign/reign.h"

int32_t make_turn() { return 0; }
