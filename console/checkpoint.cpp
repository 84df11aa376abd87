// The checkpoint the year loop passes; a journal syncs its file there.
#include "console/checkpoint.h"

static void (*current)() = nullptr;

void checkpoint() {
    if (current) current();
}

void set_checkpoint_handler(void (*handler)()) {
    current = handler;
}
