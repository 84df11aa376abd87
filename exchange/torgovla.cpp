// One visit to the exchange: the player buys and sells the five goods at the
// prices drawn on entry, as often as he likes, until he leaves.
#include "console/console.h"
#include "console/dialog.h"
#include "console/prn.h"
#include "exchange/exchange.h"
#include "exchange/tovary.h"
#include "state/arith.h"
#include "state/state.h"

namespace {

// Rows of the exchange screen below the board (rows 1 to 10).
constexpr int16_t GOODS_MENU_ROW = 13;
constexpr int16_t OPER_MENU_ROW = 21;
constexpr int16_t MENU_COL = 1;

// Buys the amount the player names, if the treasury can pay for all of it.
// The cost is the whole product, so a cost past the 32-bit range is refused
// like any other too dear for the treasury.
void kupit(const Tovar& t) {
    prn(t.buy);
    const int32_t cur = get_chislo();
    const int64_t cost = int64_t{cur} * *t.price;
    if (cost > cur_money) {
        prn("\nУ вас не хватает денег чтобы оплатить покупку!");
        wait_key();
        return;
    }
    *t.holding = sat_add(*t.holding, cur);
    cur_money = sat_sub(cur_money, cost);
}

// Sells the amount the player names, no more than is held. A treasury that
// the proceeds would carry past the 32-bit range stays at its top.
void prodat(const Tovar& t) {
    prn(t.sell);
    int32_t cur = get_chislo();
    cur = check_enter(*t.holding, cur);
    *t.holding -= cur;
    cur_money = sat_add(cur_money, int64_t{cur} * *t.price);
}

}  // namespace

// Draws this visit's prices, then shows the board and trades until the player
// chooses to leave; the last board and menu stay on the screen.
void torgovla() {
    int32_t nn = 0;
    int32_t nn2 = 0;

    make_price();
    for (;;) {
        con().clrscr();
        prn_birge();
        prn("\n\nВыберите товар, с которым проводить операции:");
        nn = menu(6, "'Золото' 'Земля' 'Зерно' 'Крестьяне' 'Гвардия' 'Выход с биржи'", MENU_COL,
                  GOODS_MENU_ROW);
        if (nn == 6) return;

        const Tovar& t = tovary[nn - 1];
        prn("\n\nВыберите тип операций");
        prn(t.suffix);
        nn2 = menu(2, "'Покупать' 'Продавать'", MENU_COL, OPER_MENU_ROW);
        if (nn2 == 1) {
            kupit(t);
        } else {
            prodat(t);
        }
    }
}
