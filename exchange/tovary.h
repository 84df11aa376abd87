// The five goods (tovary) in the order every list of the game gives them, gold
// first and guards last: the holding and this visit's price of each, and the
// texts that name it on the exchange and in the events' lists (inheritance,
// dowry, spoils and losses of a war), where the treasury comes before them.
#pragma once

#include <cstdint>

#include "state/state.h"

struct Tovar {
    int32_t* holding;
    const int32_t* price;  // this visit's price, drawn on entry to the exchange
    const char* line;      // an amount of it in an event's list
    const char* suffix;    // on the exchange, follows the operation question
    const char* buy;       // on the exchange, asks how much to buy
    const char* sell;      // on the exchange, asks how much to sell
};

inline constexpr int TOVARY = 5;

inline const Tovar tovary[TOVARY] = {
    {&cur_gold, &cur_pr_gold, "\nЗолото - %li кг.",
     " с золотом: ", "\n\nСколько килограммов золота желаете купить: ",
     "\n\nСколько килограммов золота желаете продать: "},
    {&cur_land, &cur_pr_land, "\nЗемля - %li га.", " с землей: ",
     "\n\nСколько гектаров земли желаете купить: ", "\n\nСколько гектаров земли желаете продать: "},
    {&cur_zerno, &cur_pr_zerno, "\nЗерно - %li тонн.", " с зерном: ",
     "\n\nСколько тонн зерна желаете купить: ", "\n\nСколько тонн зерна желаете продать: "},
    {&cur_krest, &cur_pr_krest, "\nКрестьяне - %li душ.", " с крестьянами: ",
     "\n\nСколько душ крестьян желаете купить: ", "\n\nСколько душ крестьян желаете продать: "},
    {&cur_guard, &cur_pr_guard, "\nСолдаты - %li чел.", " с гвардией: ",
     "\n\nСколько гвардейцев желаете нанять: ", "\n\nСколько гвардейцев желаете продать: "},
};

// The index of the guard: the one good a victory leaves alone.
inline constexpr int TOVAR_GUARD = 4;

// The treasury's line in an event's list, before the goods.
inline constexpr const char* MONEY_LINE = "\nДеньги - %li руб.";
