// The goods in the order every list of the game gives them, each with the line
// that tells an amount of it: inheritance, dowry, spoils and losses of a war.
#pragma once

#include <cstdint>

#include "state/state.h"

// One good (tovar) as the events count it: the holding, and its line.
struct Tovar {
    int32_t* holding;
    const char* line;
};

inline constexpr int TOVARY = 6;

inline const Tovar tovary[TOVARY] = {
    {&cur_money, "\nДеньги - %li руб."},    {&cur_gold, "\nЗолото - %li кг."},
    {&cur_land, "\nЗемля - %li га."},       {&cur_zerno, "\nЗерно - %li тонн."},
    {&cur_krest, "\nКрестьяне - %li душ."}, {&cur_guard, "\nСолдаты - %li чел."},
};

// The index of the guard in the table: the one good a victory leaves alone.
inline constexpr int TOVAR_GUARD = 5;
