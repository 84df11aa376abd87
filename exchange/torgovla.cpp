// Stand-in until the exchange is built.
#include "exchange/exchange.h"

void make_price() {}

void prn_birge() {}

void torgovla() {}
