// The quote board: the treasury, then a framed table of what the kingdom holds,
// what each good costs today and its course against the base price.
#include "console/prn.h"
#include "exchange/exchange.h"
#include "state/state.h"

// The course of a good: its price as a whole percentage of the base price,
// truncated, then shown as a double, so always with a zero decimal.
static double kurs(int32_t price, int32_t base) {
    return static_cast<double>(price * 100 / base);
}

// Prints the board at the cursor and leaves the cursor at the end of its
// bottom rule. Changes nothing in the kingdom.
void prn_birge() {
    prn("Наличность в казне: %li руб.", cur_money);
    prn("\n╔════════════════╤══════════════╤══════════════╤══════════════╗");
    prn("\n║    Название    │    Запасы    │ Текущая цена │ Текущий курс ║");
    prn("\n╠════════════════╪══════════════╪══════════════╪══════════════╣");
    prn("\n║ Золото, кг     │ %-12li │ %-12li │ %5.1lf%%       ║", cur_gold, cur_pr_gold,
        kurs(cur_pr_gold, pr_gold));
    prn("\n║ Земля, га      │ %-12li │ %-12li │ %5.1lf%%       ║", cur_land, cur_pr_land,
        kurs(cur_pr_land, pr_land));
    prn("\n║ Зерно, тонн    │ %-12li │ %-12li │ %5.1lf%%       ║", cur_zerno, cur_pr_zerno,
        kurs(cur_pr_zerno, pr_zerno));
    prn("\n║ Крестьяне, душ │ %-12li │ %-12li │ %5.1lf%%       ║", cur_krest, cur_pr_krest,
        kurs(cur_pr_krest, pr_krest));
    prn("\n║ Гвардия, чел.  │ %-12li │ %-12li │ %5.1lf%%       ║", cur_guard, cur_pr_guard,
        kurs(cur_pr_guard, pr_guard));
    prn("\n╚════════════════╧══════════════╧══════════════╧══════════════╝");
}
