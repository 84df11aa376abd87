// Old name of console/utf8.h, kept until the branches that include it are merged.
#pragma once
#include "console/utf8.h"
