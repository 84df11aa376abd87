// The status report at the top of every year and on the end screen: the
// heading, the treasury and the boxed table of the other five holdings.
#include "console/prn.h"
#include "reign/reign.h"
#include "state/state.h"

// Prints the state of the kingdom in year god. Once the reign is over the
// heading counts the years ruled instead. Changes nothing.
void prn_sost(int32_t god) {
    if (fl_end == 1)
        prn("\n                   Состояние Ваших дел после %i лет правления.", god);
    else
        prn("\n                   Состояние Ваших дел на %i-й год правления.", god);
    prn("\nНаличность в казне: %li руб.", cur_money);

    // A value wider than its field pushes out the right border of its own row only.
    prn("\n╔════════════════╤════════════╗");
    prn("\n║    Название    │   Запасы   ║");
    prn("\n╠════════════════╪════════════╣");
    prn("\n║ Золото, кг     │ %-10li ║", cur_gold);
    prn("\n║ Земля, га      │ %-10li ║", cur_land);
    prn("\n║ Зерно, тонн    │ %-10li ║", cur_zerno);
    prn("\n║ Крестьяне, душ │ %-10li ║", cur_krest);
    prn("\n║ Гвардия, чел.  │ %-10li ║", cur_guard);
    prn("\n╚════════════════╧════════════╝");
}
