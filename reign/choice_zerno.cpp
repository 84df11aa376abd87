// Stand-in until the grain allotment is built.
#include "reign/reign.h"

void choice_zerno() {}
