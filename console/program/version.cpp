// The version the program reports, set once in CMakeLists.txt.
#include "console/version.h"

#include "console/program/entry.h"

const char* const KOROLEVSTVO_VERSION = KOROLEVSTVO_VERSION_FULL;
