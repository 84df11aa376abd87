// The one definition of each kingdom variable, made from the list in
// state/variables.h, and the two routines that set them wholesale.
#include "state/state.h"

#define KINGDOM_CONST(name, value) const int32_t name = value;
#define KINGDOM_VAR(name, low, high) int32_t name;
#include "state/variables.h"

void beg_init() {
    cur_money = money;
    cur_gold = gold;
    cur_land = land;
    cur_zerno = zerno;
    cur_krest = krest;
    cur_guard = guard;
    fl_r = 0;
}

void reset_state() {
#define KINGDOM_VAR(name, low, high) name = 0;
#include "state/variables.h"
}
