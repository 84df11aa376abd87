// Stand-in until the status report is built.
#include "reign/reign.h"

void prn_sost(int32_t) {}
