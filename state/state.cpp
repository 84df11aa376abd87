// The one definition of each kingdom variable, with its meaning and unit and
// its value at program start.
#include "state/state.h"

const int32_t money = 10000;  // roubles in the treasury at the start of a game
const int32_t gold = 0;       // kg of gold at the start of a game
const int32_t land = 100;     // hectares at the start of a game
const int32_t zerno = 1000;   // tonnes of grain at the start of a game
const int32_t krest = 100;    // peasants at the start of a game
const int32_t guard = 100;    // guards at the start of a game

const int32_t pr_gold = 1000;  // roubles per kg
const int32_t pr_land = 200;   // roubles per hectare
const int32_t pr_zerno = 10;   // roubles per tonne
const int32_t pr_krest = 50;   // roubles per peasant
const int32_t pr_guard = 100;  // roubles per guard
const int32_t sod_guard = 10;  // roubles a guard is paid a year
const int32_t ed_posev = 1;    // tonnes of seed per hectare
const int32_t ed_eat = 3;      // tonnes one mouth (peasant or guard) eats a year

int32_t cur_money;  // roubles in the treasury
int32_t cur_gold;   // kg of gold
int32_t cur_land;   // hectares
int32_t cur_zerno;  // tonnes in the granaries
int32_t cur_krest;  // peasants
int32_t cur_guard;  // guards

int32_t cur_pr_gold;   // roubles per kg on this visit to the exchange
int32_t cur_pr_land;   // roubles per hectare on this visit
int32_t cur_pr_zerno;  // roubles per tonne on this visit
int32_t cur_pr_krest;  // roubles per peasant on this visit
int32_t cur_pr_guard;  // roubles per guard on this visit

int32_t for_kar;     // roubles the caravan on the road carries
int32_t for_xram;    // roubles given and not yet raised into a temple
int32_t build_xram;  // temples raised in this reign

int32_t for_eat;    // tonnes allotted for food this year
int32_t for_posev;  // tonnes allotted for sowing this year

int32_t abs_sod_guard;  // roubles actually paid to the guards
int32_t run_krest;      // peasants who ran away, -1 if none
int32_t add_krest;      // children born
int32_t run_guard;      // guards who deserted, -1 if none
int32_t eat_rat;        // tonnes eaten by rats, -1 if none
int32_t grab_money;     // roubles the vizier stole, -1 if none
int32_t grab_gold;      // kg of gold stolen, -1 if none
int32_t add_zerno;      // tonnes harvested
int32_t fl_urog;        // harvest class, 0 (drought) to 4 (record)
int32_t grab_money2;    // the last sum the fled vizier took, for his capture

int32_t fl_r;        // 1: the last settlement ended in revolution
int32_t fl_end;      // 1: the reign is over
int32_t fl_kar;      // 0: no caravan; else counted up each year from its start, back at 5
int32_t fl_marry;    // 1: the king is married
int32_t fl_vis;      // 1: a vizier who stole is at large
int32_t fl_mar_war;  // 1: a refused bride's father makes war next year

int32_t ochki;  // score of the finished reign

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
    cur_money = cur_gold = cur_land = cur_zerno = cur_krest = cur_guard = 0;
    cur_pr_gold = cur_pr_land = cur_pr_zerno = cur_pr_krest = cur_pr_guard = 0;
    for_kar = for_xram = build_xram = 0;
    for_eat = for_posev = 0;
    abs_sod_guard = run_krest = add_krest = run_guard = eat_rat = 0;
    grab_money = grab_gold = add_zerno = fl_urog = grab_money2 = 0;
    fl_r = fl_end = fl_kar = fl_marry = fl_vis = fl_mar_war = 0;
    ochki = 0;
}
