// Stand-in until the vizier's report is built.
#include "reign/reign.h"

void visir_message() {}
