// Stand-in until the title screen is built: draws nothing, waits for no key.
#include "screens/screens.h"

void intro() {}
