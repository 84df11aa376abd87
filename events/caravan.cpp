// The caravan: a merchant's offer, bandits on the road and the return with six
// times the money it carries. The year loop counts the caravan's years.
#include "console/dialog.h"
#include "console/prn.h"
#include "events/events.h"
#include "reign/observer.h"
#include "state/arith.h"
#include "state/random.h"
#include "state/state.h"

// The merchant offers a caravan. Whatever the player sends leaves the treasury
// and travels as for_kar; gives 1 when a caravan set out, 0 when declined.
int32_t snarad_kar() {
    prn("\n\nЗаморский купец предлагает снарядить караван. Вы согласны (y/n): ");
    if (!get_choice()) return 0;
    prn("\nВ казне - %li руб, сколько на караван: ", cur_money);
    int32_t cur = get_chislo();
    cur = check_enter(cur_money, cur);
    // The echoed line has ended the line; the departure follows it directly.
    prn("Караван отправился за три-девять земель...");
    cur_money -= cur;
    for_kar = cur;
    tell(Befell::CARAVAN_SENT, cur);
    return 1;
}

// Bandits fall on the caravan: 5 times in 100 it is lost with all it carries,
// otherwise they take 0 to 39 per cent of what is left and it travels on.
void grabeg_kar() {
    int32_t n = random(100);
    if (n < 5) {
        prn("\n\nПроизошло ЧП! Ваш караван полностью разграблен бандитами!!!");
        fl_kar = 0;
        for_kar = 0;
        tell(Befell::CARAVAN_LOST);
        return;
    }
    n = random(40);
    const int32_t grab = share(for_kar, n);
    prn("\n\nВнимание, ЧП! Ваш караван ограблен бандитами на сумму %li руб.!!!", grab);
    for_kar -= grab;
    tell(Befell::CARAVAN_ROBBED, grab);
}

// The caravan is home: the treasury gets six times what it still carries.
void pribil_kar() {
    const int32_t prib = sat_mul(for_kar, 6);
    prn("\n\nВернулся Ваш караван! Получено прибыли на сумму %li руб.!", prib);
    cur_money = sat_add(cur_money, prib);
    tell(Befell::CARAVAN_BACK, prib);
}
