// One war: the enemy's strength and the scouts' estimate, mobilisation and
// mercenaries, the battle, and the spoils of a victory or the losses of a defeat.
#include "console/dialog.h"
#include "console/prn.h"
#include "events/events.h"
#include "exchange/tovary.h"
#include "reign/observer.h"
#include "state/arith.h"
#include "state/random.h"
#include "state/state.h"

constexpr int32_t MERCENARY_PAY = 100;

// One line of the spoils or the losses: 10 to 99 per cent of the holding,
// added to it after a victory, taken from it after a defeat.
static void spoil(bool victory, int32_t& holding, const char* line) {
    const int32_t cur = share(holding, 10 + random(90));
    holding = victory ? sat_add(holding, cur) : sat_sub(holding, cur);
    prn(line, cur);
}

// Fights one war. Mobilised peasants and mercenaries fight only for this war:
// the peasants stay on the land and the mercenaries never join the guard. The
// spoils of a victory grow every good but the guard; a defeat costs every good.
void begin_war() {
    // Bounds are formed in 64 bits and held at the 32-bit limit, and the draw
    // runs over the whole bound.
    int32_t cur = random(sat32(2 * (int64_t{cur_guard} + cur_krest)));
    const int32_t enemy_men = cur;
    int32_t your_men = cur_guard;

    // The scouts see from half the true strength (rounded up) to half again as many.
    const int32_t ras = sat_add(cur - share(cur, 50), random(cur));
    prn("\nРазведка доносит о предполагаемой численности войск врага: %li солдат.", ras);

    prn("\nВаши силы: %li солдат. Объявляете мобилизацию крестьян (y/n)? ", your_men);
    if (get_choice()) {
        cur = share(cur_krest, 50 + random(50));
        prn("\nМобилизовано %li человек. В народе растет недовольство!", cur);
        your_men = sat_add(your_men, cur);
    }

    prn("\nЕсть возможность завербовать наемников на время этой войны.");
    prn("\nОдин наемник стоит 100 рублей. Будете вербовать (y/n)? ");
    if (get_choice()) {
        prn("\nСколько наемников хотите нанять (в казне - %li руб.): ", cur_money);
        cur = get_chislo();
        cur = check_enter(cur_money / MERCENARY_PAY, cur);
        your_men = sat_add(your_men, cur);
        // cur is at most the treasury / 100, so the pay fits and never overdraws.
        cur_money -= cur * MERCENARY_PAY;
    } else {
        prn("\n");
    }

    prn("\nПеред битвой выяснилось точное число войск противника: %li солдат.", enemy_men);
    prn("\nВаши войска составляют %li солдат.", your_men);
    key_pause("\nНажмите любую клавишу для начала сражения...");

    // An own soldier weighs two of the enemy's; a draw of exactly twice the
    // own troops is still a victory.
    const int64_t own = 2 * int64_t{your_men};
    const int32_t n = random(sat32(enemy_men + own));
    const bool victory = n <= own;

    if (victory)
        prn("\n\nВы победили! Ваша армия захватила трофеи:");
    else
        prn("\n\nВы проиграли... Ваши потери в этой войне:");
    spoil(victory, cur_money, MONEY_LINE);
    for (int k = 0; k < TOVARY; ++k)
        if (!victory || k != TOVAR_GUARD) spoil(victory, *tovary[k].holding, tovary[k].line);
    tell(victory ? Befell::WAR_WON : Befell::WAR_LOST);
}
