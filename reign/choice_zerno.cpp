// The yearly grain allotment: how much leaves the granary for food and how
// much for sowing, at the full norm or by the king's own hand.
#include <cstdint>

#include "console/dialog.h"
#include "console/prn.h"
#include "reign/reign.h"
#include "state/arith.h"
#include "state/state.h"

// Allots grain for food (for_eat) and seed (for_posev) and takes both out of
// the granary at once. The full norm feeds every peasant and guard and sows
// all the land the peasants can work; when the granary cannot cover it the
// king must allot by hand, limited only by the grain there is.
void choice_zerno() {
    prn("\n\nЖелаете сами распределить расход зерна (y/n): ");
    if (!get_choice()) {
        // Formed in 64 bits: a norm beyond the 32-bit range is simply more
        // than any granary holds.
        const int64_t eat = (int64_t{cur_krest} + cur_guard) * ed_eat;
        const int64_t posev = int64_t{min(cur_land, cur_krest)} * ed_posev;
        for_eat = sat32(eat);
        for_posev = sat32(posev);
        if (eat + posev > cur_zerno) {
            prn("\n\nНе могу самостоятельно распределить зерно.");
            prn("\nНе хватает зерна на посев и еду по полной норме.");
            prn("\nПожалуйста, распределите зерно лично.");
        } else {
            cur_zerno = cur_zerno - for_eat - for_posev;
            prn("\n\nВыделено зерна: на еду - %li тонн, на посев - %li тонн.", for_eat, for_posev);
            prn("\nОставшийся запас в амбарах: %li тонн.", cur_zerno);
            return;
        }
    }

    prn("\nНапоминаю, Ваше состояние сейчас составляет:");
    prn("\nЗемля - %li га, крестьяне - %li душ, гвардия - %li чел.", cur_land, cur_krest,
        cur_guard);
    prn("\nЗапас зерна в амбарах - %li тонн.", cur_zerno);

    prn("\n\nУкажите расход зерна на еду: ");
    int32_t cur = get_chislo();
    cur = check_enter(cur_zerno, cur);
    for_eat = cur;
    cur_zerno -= cur;

    // The seed can only come from what the food left.
    prn("\nУкажите расход зерна на посев: ");
    cur = get_chislo();
    cur = check_enter(cur_zerno, cur);
    for_posev = cur;
    cur_zerno -= cur;

    prn("\nОставшийся запас в амбарах: %li тонн.", cur_zerno);
}
