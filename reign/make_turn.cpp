// The year's settlement: the people's verdict on their ration, then the
// harvest and the year's other changes, left in the report fields for the
// vizier to tell next year.
#include <cstdint>
#include <limits>

#include "console/dialog.h"
#include "console/prn.h"
#include "reign/observer.h"
#include "reign/reign.h"
#include "state/arith.h"
#include "state/random.h"
#include "state/state.h"

// 100 - 100 f is compared with the draw unrounded: in extended precision the
// product and the difference of any double f are exact, so 0.69 of the norm
// leaves 32 draws of 100 below it, not the 31 a rounded double would.
static_assert(std::numeric_limits<long double>::digits >= 64,
              "the revolution draw needs an extended-precision long double");

// Tells the people's verdict on their ration f, the food allotted against what
// every mouth needs. Returns 1 when they rise; the chance is drawn only in the
// band from 0.4 up to 0.7.
static int32_t food_verdict() {
    const int32_t mouths = sat_add(cur_krest, cur_guard);
    const double f1 = for_eat;
    const double f2 = ed_eat;
    const double f3 = mouths;
    // With nobody left to feed, nobody goes hungry.
    const double f = mouths == 0 ? 1.0 : f1 / f2 / f3;

    prn("\n\nНорма продуктов на год на 1 человека составляет %.1lf%% от необходимой.", f * 100.0);
    if (f >= 1.0) {
        prn("\nНарод доволен таким щедрым правитетем.");
    } else if (f >= 0.7) {
        prn("\nКормите народ получше, не то получите РЕВОЛЮЦИЮ...");
    } else if (f >= 0.4) {
        const int32_t n = random(100);
        if (100.0L - static_cast<long double>(f) * 100.0L > n) {
            prn("\nВы доигрались... Народ не стал терпеть такие унижения и сверг Вас!!!");
            prn("\nНе доводите больше свой народ до РЕВОЛЮЦИИ!!!");
            tell(Befell::REVOLUTION);
            return 1;
        }
        prn("\nНедовольство вами резко возросло. Вы сильно рискуете...");
        prn("\nТолько случай спас Вас в этот раз от РЕВОЛЮЦИИ...");
    } else {
        prn("\nДа Вы что, издеваетесь?!! Так морить голодом свой народ!..");
        prn("\nПродали бы лишних крестьян, изверг, если прокормить не можете...");
        prn("\nЕстественно, умирающий от голода народ сверг такого тирана...");
        prn("\nПолучите РЕВОЛЮЦИЮ!!!");
        tell(Befell::REVOLUTION);
        return 1;
    }
    return 0;
}

// Judges the ration, and unless the people rose, brings in the harvest and
// applies rats, runaways, births, the guards' pay and desertion, the theft of
// gold and the vizier's embezzlement, in that order. Each draw is made only
// where its step needs it, so a seeded game replays exactly. Returns 1 on
// revolution (the report fields then keep last year's figures), else 0.
int32_t make_turn() {
    if (food_verdict() == 1) return 1;
    int32_t n = 0;

    // Harvest: a peasant works one hectare, a tonne of seed sows one hectare;
    // seed beyond what can be sown is lost.
    fl_urog = random(5);
    const int32_t a = min(cur_krest, cur_land);
    const int32_t b = min(a, for_posev);
    add_zerno = sat_mul(b, 3 + 2 * fl_urog);
    cur_zerno = sat_add(cur_zerno, add_zerno);

    // Rats take up to 19 per cent of the granary, harvest included.
    n = random(100);
    if (n < 20) {
        eat_rat = share(cur_zerno, random(20));
        cur_zerno -= eat_rat;
    } else {
        eat_rat = -1;
    }

    // Peasants without land may run away; with land for all, nobody is drawn for.
    if (cur_krest > cur_land) {
        run_krest = random(sat_sub(cur_krest, cur_land));
        cur_krest -= run_krest;
    } else {
        run_krest = -1;
    }

    // Births, on the peasants who stayed.
    n = 6 + random(10);
    add_krest = share(cur_krest, n);
    cur_krest = sat_add(cur_krest, add_krest);

    // The pay covers every guard and the captain, who is paid even with no
    // guards. It is weighed in 64 bits against the treasury; a guard left
    // unpaid loses some men, and what the rest are owed is cut to the treasury.
    int64_t pay = (int64_t{cur_guard} + 1) * sod_guard;
    if (pay > cur_money) {
        n = 6 + random(10);
        run_guard = share(cur_guard, n);
        cur_guard -= run_guard;
        pay = (int64_t{cur_guard} + 1) * sod_guard;
        if (pay > cur_money) pay = cur_money;
    } else {
        run_guard = -1;
    }
    abs_sod_guard = static_cast<int32_t>(pay);
    cur_money = sat_sub(cur_money, abs_sod_guard);

    // Gold can only be stolen where there is some.
    if (cur_gold > 0) {
        n = random(100);
        if (n < 20) {
            grab_gold = share(cur_gold, random(25));
            cur_gold -= grab_gold;
        } else {
            grab_gold = -1;
        }
    } else {
        grab_gold = -1;
    }

    // The vizier flees with a share of what the pay left, even a share of 0;
    // the sum is kept for the day he is caught.
    if (cur_money > 0) {
        n = random(100);
        if (n < 10) {
            grab_money = share(cur_money, random(25));
            grab_money2 = grab_money;
            cur_money -= grab_money;
            fl_vis = 1;
            tell(Befell::VIZIER_FLED, grab_money);
        } else {
            grab_money = -1;
        }
    } else {
        grab_money = -1;
    }
    return 0;
}
