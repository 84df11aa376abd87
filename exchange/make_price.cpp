// The price draw: each visit to the exchange sets the five current prices
// anew around the base prices.
#include "exchange/exchange.h"
#include "state/random.h"
#include "state/state.h"

// Sets this visit's prices: three quarters of the base price plus a drawn
// share of 0 to 49 per cent of it. Both parts are truncated on their own, so
// grain (base 10) moves only by whole roubles, one for every ten draws.
static int32_t drawn_price(int32_t base) {
    return base * 75 / 100 + base * random(50) / 100;
}

// Draws the five current prices, one draw each, gold first and guards last.
void make_price() {
    cur_pr_gold = drawn_price(pr_gold);
    cur_pr_land = drawn_price(pr_land);
    cur_pr_zerno = drawn_price(pr_zerno);
    cur_pr_krest = drawn_price(pr_krest);
    cur_pr_guard = drawn_price(pr_guard);
}
