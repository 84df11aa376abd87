// Windfalls: an inheritance from a distant relative, and the fled vizier caught
// with part of what he stole.
#include "console/prn.h"
#include "events/events.h"
#include "events/tovary.h"
#include "state/arith.h"
#include "state/random.h"
#include "state/state.h"

// A relative dies: each holding grows by its own share of 10 to 99 per cent,
// drawn just before that holding is reckoned.
void nasledstvo() {
    prn("\n\nУмер Ваш дальний родственник. Вы получили наследство в размере:");
    for (const Tovar& g : tovary) {
        const int32_t n = random(90) + 10;
        const int32_t cur = share(*g.holding, n);
        *g.holding = sat_add(*g.holding, cur);
        prn(g.line, cur);
    }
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
}
