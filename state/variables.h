// Every variable of the kingdom, each named once: its value at program start,
// its meaning and unit, and for those a game changes the range a game keeps
// it in. state/state.h declares them from this list, state/state.cpp defines
// and resets them, and the tests read them all from it. Whoever includes it
// defines the macros it needs first:
//
//   KINGDOM_CONST(name, value)     a constant: an initial reserve or a rule
//   KINGDOM_VAR(name, low, high)   a variable, 0 at program start, kept from
//                                  low to high whenever the game waits for
//                                  the player
//
// No include guard: it is meant to be read more than once.

#include <cstdint>  // INT32_MAX

#ifndef KINGDOM_CONST
#define KINGDOM_CONST(name, value)
#endif
#ifndef KINGDOM_VAR
#define KINGDOM_VAR(name, low, high)
#endif

// ---- Initial reserves: read by beg_init at the start of every game ----
KINGDOM_CONST(money, 10000)  // roubles in the treasury at the start of a game
KINGDOM_CONST(gold, 0)       // kg of gold at the start of a game
KINGDOM_CONST(land, 100)     // hectares at the start of a game
KINGDOM_CONST(zerno, 1000)   // tonnes of grain at the start of a game
KINGDOM_CONST(krest, 100)    // peasants at the start of a game
KINGDOM_CONST(guard, 100)    // guards at the start of a game

// ---- Rule constants ----
KINGDOM_CONST(pr_gold, 1000)  // roubles per kg
KINGDOM_CONST(pr_land, 200)   // roubles per hectare
KINGDOM_CONST(pr_zerno, 10)   // roubles per tonne
KINGDOM_CONST(pr_krest, 50)   // roubles per peasant
KINGDOM_CONST(pr_guard, 100)  // roubles per guard
KINGDOM_CONST(sod_guard, 10)  // roubles a guard is paid a year
KINGDOM_CONST(ed_posev, 1)    // tonnes of seed per hectare
KINGDOM_CONST(ed_eat, 3)      // tonnes one mouth (peasant or guard) eats a year

// ---- Current holdings ----
KINGDOM_VAR(cur_money, 0, INT32_MAX)  // roubles in the treasury
KINGDOM_VAR(cur_gold, 0, INT32_MAX)   // kg of gold
KINGDOM_VAR(cur_land, 0, INT32_MAX)   // hectares
KINGDOM_VAR(cur_zerno, 0, INT32_MAX)  // tonnes in the granaries
KINGDOM_VAR(cur_krest, 0, INT32_MAX)  // peasants
KINGDOM_VAR(cur_guard, 0, INT32_MAX)  // guards

// ---- Current prices ----
KINGDOM_VAR(cur_pr_gold, 0, INT32_MAX)   // roubles per kg on this visit to the exchange
KINGDOM_VAR(cur_pr_land, 0, INT32_MAX)   // roubles per hectare on this visit
KINGDOM_VAR(cur_pr_zerno, 0, INT32_MAX)  // roubles per tonne on this visit
KINGDOM_VAR(cur_pr_krest, 0, INT32_MAX)  // roubles per peasant on this visit
KINGDOM_VAR(cur_pr_guard, 0, INT32_MAX)  // roubles per guard on this visit

// ---- Funds ----
KINGDOM_VAR(for_kar, 0, INT32_MAX)     // roubles the caravan on the road carries
KINGDOM_VAR(for_xram, 0, 99999)        // roubles given and not yet raised into a temple
KINGDOM_VAR(build_xram, 0, INT32_MAX)  // temples raised in this reign

// ---- Grain allotment ----
KINGDOM_VAR(for_eat, 0, INT32_MAX)    // tonnes allotted for food this year
KINGDOM_VAR(for_posev, 0, INT32_MAX)  // tonnes allotted for sowing this year

// ---- Report fields: the last settlement, as the vizier tells it ----
KINGDOM_VAR(abs_sod_guard, 0, INT32_MAX)  // roubles actually paid to the guards
KINGDOM_VAR(run_krest, -1, INT32_MAX)     // peasants who ran away, -1 if none
KINGDOM_VAR(add_krest, 0, INT32_MAX)      // children born
KINGDOM_VAR(run_guard, -1, INT32_MAX)     // guards who deserted, -1 if none
KINGDOM_VAR(eat_rat, -1, INT32_MAX)       // tonnes eaten by rats, -1 if none
KINGDOM_VAR(grab_money, -1, INT32_MAX)    // roubles the vizier stole, -1 if none
KINGDOM_VAR(grab_gold, -1, INT32_MAX)     // kg of gold stolen, -1 if none
KINGDOM_VAR(add_zerno, 0, INT32_MAX)      // tonnes harvested
KINGDOM_VAR(fl_urog, 0, 4)                // harvest class, 0 (drought) to 4 (record)
KINGDOM_VAR(grab_money2, 0, INT32_MAX)    // the last sum the fled vizier took, for his capture

// ---- Flags and counters ----
KINGDOM_VAR(fl_r, 0, 1)        // 1: the last settlement ended in revolution
KINGDOM_VAR(fl_end, 0, 1)      // 1: the reign is over
KINGDOM_VAR(fl_kar, 0, 5)      // 0: no caravan; else counted up each year from its start, back at 5
KINGDOM_VAR(fl_marry, 0, 1)    // 1: the king is married
KINGDOM_VAR(fl_vis, 0, 1)      // 1: a vizier who stole is at large
KINGDOM_VAR(fl_mar_war, 0, 1)  // 1: a refused bride's father makes war next year

// ---- Score ----
KINGDOM_VAR(ochki, 0, INT32_MAX)  // score of the finished reign

#undef KINGDOM_CONST
#undef KINGDOM_VAR
