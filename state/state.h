// The kingdom: every variable that makes up one game, shared by all routines.
// Each is a signed 32-bit integer; money in roubles, gold in kg, land in hectares,
// grain in tonnes, peasants and guards by head.
#pragma once

#include <cstdint>

// ---- Initial reserves: copied into the holdings at the start of every game ----
extern const int32_t money;  // roubles
extern const int32_t gold;   // kg
extern const int32_t land;   // ha
extern const int32_t zerno;  // tonnes
extern const int32_t krest;  // peasants
extern const int32_t guard;  // guards

// ---- Rule constants ----
extern const int32_t pr_gold;    // base price of 1 kg of gold
extern const int32_t pr_land;    // base price of 1 ha
extern const int32_t pr_zerno;   // base price of 1 tonne of grain
extern const int32_t pr_krest;   // base price of a peasant
extern const int32_t pr_guard;   // base price of a guard
extern const int32_t sod_guard;  // a guard's pay for a year
extern const int32_t ed_posev;   // seed for one hectare, tonnes
extern const int32_t ed_eat;     // grain one mouth eats in a year, tonnes

// ---- Current holdings ----
extern int32_t cur_money, cur_gold, cur_land, cur_zerno, cur_krest, cur_guard;

// ---- Current prices, drawn on each visit to the exchange ----
extern int32_t cur_pr_gold, cur_pr_land, cur_pr_zerno, cur_pr_krest, cur_pr_guard;

// ---- Funds kept across years ----
extern int32_t for_kar;     // money the caravan on the road carries
extern int32_t for_xram;    // donations not yet turned into a temple
extern int32_t build_xram;  // temples built in this reign

// ---- This year's grain allotment ----
extern int32_t for_eat, for_posev;

// ---- Figures of the last settlement, told by the vizier (-1: did not happen) ----
extern int32_t abs_sod_guard, run_krest, add_krest, run_guard, eat_rat, grab_money, grab_gold,
    add_zerno, fl_urog, grab_money2;

// ---- Flags and counters ----
extern int32_t fl_r;        // 1: the settlement ended in revolution
extern int32_t fl_end;      // 1: the reign is over
extern int32_t fl_kar;      // caravan counter, 0 (none) to 5 (back)
extern int32_t fl_marry;    // 1: the king is married
extern int32_t fl_vis;      // 1: a vizier who stole is at large
extern int32_t fl_mar_war;  // 1: an offended neighbour's war is due

// ---- Score ----
extern int32_t ochki;

// Fills the holdings from the initial reserves and clears the revolution flag.
void beg_init();

// Puts every variable back to its value at program start (the tests' clean slate).
void reset_state();
