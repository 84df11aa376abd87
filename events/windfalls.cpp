// Windfalls: an inheritance from a distant relative, and the fled vizier caught
// with part of what he stole.
#include "console/prn.h"
#include "events/events.h"
#include "exchange/tovary.h"
#include "reign/observer.h"
#include "state/arith.h"
#include "state/random.h"
#include "state/state.h"

// One holding's part of an inheritance: a share of 10 to 99 per cent of it,
// drawn just before it is reckoned.
static void inherit(int32_t& holding, const char* line) {
    const int32_t n = random(90) + 10;
    const int32_t cur = share(holding, n);
    holding = sat_add(holding, cur);
    prn(line, cur);
}

// A relative dies: the treasury and then each good grow by a share of their own.
void nasledstvo() {
    prn("\n\nУмер Ваш дальний родственник. Вы получили наследство в размере:");
    inherit(cur_money, MONEY_LINE);
    for (const Tovar& t : tovary) inherit(*t.holding, t.line);
    tell(Befell::INHERITANCE);
}

// The police catch the vizier: 50 to 99 per cent of his latest theft comes back
// to the treasury, and he is at large no more.
void poimali_visir() {
    prn("\n\nВаша полиция поймала сбежавшего визиря!");
    prn("\nУ него конфисковано все имущество, а его самого посадили на кол!");
    const int32_t cur = share(grab_money2, random(50) + 50);
    prn("\nВ казну возвращено %li руб.", cur);
    cur_money = sat_add(cur_money, cur);
    fl_vis = 0;
    tell(Befell::VIZIER_CAUGHT, cur);
}
