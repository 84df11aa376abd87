// The kingdom: every variable that makes up one game, shared by all routines.
// Each is a signed 32-bit integer; its meaning and unit stand by its definition
// in state/state.cpp.
#pragma once

#include <cstdint>

// ---- Initial reserves ----
extern const int32_t money, gold, land, zerno, krest, guard;

// ---- Rule constants ----
extern const int32_t pr_gold, pr_land, pr_zerno, pr_krest, pr_guard;
extern const int32_t sod_guard, ed_posev, ed_eat;

// ---- Current holdings ----
extern int32_t cur_money, cur_gold, cur_land, cur_zerno, cur_krest, cur_guard;

// ---- Current prices ----
extern int32_t cur_pr_gold, cur_pr_land, cur_pr_zerno, cur_pr_krest, cur_pr_guard;

// ---- Funds ----
extern int32_t for_kar, for_xram, build_xram;

// ---- Grain allotment ----
extern int32_t for_eat, for_posev;

// ---- Report fields: the last settlement, as the vizier tells it ----
extern int32_t abs_sod_guard, run_krest, add_krest, run_guard, eat_rat, grab_money, grab_gold,
    add_zerno, fl_urog, grab_money2;

// ---- Flags and counters ----
extern int32_t fl_r, fl_end, fl_kar, fl_marry, fl_vis, fl_mar_war;

// ---- Score ----
extern int32_t ochki;

// Fills the holdings from the initial reserves and clears the revolution flag.
void beg_init();

// Puts every variable back to its value at program start (the tests' clean slate).
void reset_state();
