// The final score of a reign: each holding, the temples and the years ruled,
// every term truncated on its own before the terms are added.
#include <cstdint>

#include "console/prn.h"
#include "reign/reign.h"
#include "state/arith.h"
#include "state/state.h"

namespace {

// The eight terms, in the order they are added and printed. Each is held within
// the 32-bit range, as the total is.
struct Terms {
    int32_t money, gold, land, zerno, krest, guard, xram, years;
};

Terms terms_of(int32_t god) {
    return Terms{cur_money / 1000,         sat_mul(cur_gold, 2), cur_land / 5,
                 cur_zerno / 100,          cur_krest / 20,       cur_guard / 10,
                 sat_mul(build_xram, 200), sat_mul(god, 10)};
}

}  // namespace

// Sets ochki to the score of a reign of god years and returns it.
int32_t make_ochki(int32_t god) {
    const Terms t = terms_of(god);
    ochki = 0;
    for (const int32_t term : {t.money, t.gold, t.land, t.zerno, t.krest, t.guard, t.xram, t.years})
        ochki = sat_add(ochki, term);
    return ochki;
}

// Prints what each term brought, worked out afresh from the holdings, on two
// lines: the goods first, then the people, the temples and the reign.
void prn_ochki(int32_t god) {
    const Terms t = terms_of(god);
    prn("\nДеньги - %li; ", t.money);
    prn("золото - %li; ", t.gold);
    prn("земля - %li; ", t.land);
    prn("зерно - %li; ", t.zerno);
    prn("\nкрестьяне - %li; ", t.krest);
    prn("гвардия - %li; ", t.guard);
    prn("новые храмы - %li; ", t.xram);
    prn("время правления - %i.", t.years);
}
