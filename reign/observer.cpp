// The one listener to the reign, if any.
#include "reign/observer.h"

static ReignObserver* listener = nullptr;

void set_reign_observer(ReignObserver* observer) {
    listener = observer;
}

void tell(Befell what, int32_t amount) {
    if (listener) listener->befell(what, amount);
}

void tell_reign_over(int32_t god, int32_t score) {
    if (listener) listener->reign_over(god, score);
}
