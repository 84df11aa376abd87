// Stand-in until the rules pages are built.
#include "screens/screens.h"

void prn_rule() {}
