// The royal family: a neighbour's daughter offered with a dowry, a son's birth,
// the queen's death and the queen's requests for a dress or a ball.
#include "console/dialog.h"
#include "console/prn.h"
#include "events/events.h"
#include "exchange/tovary.h"
#include "reign/observer.h"
#include "state/arith.h"
#include "state/random.h"
#include "state/state.h"

// What a family feast costs: 20 to 59 per cent of the treasury.
static int32_t feast_cost() {
    return share(cur_money, 20 + random(40));
}

// One line of the dowry: 10 to 99 per cent of the king's own holding.
static int32_t dowry(int32_t holding, const char* line) {
    const int32_t p = 10 + random(90);
    const int32_t cur = share(holding, p);
    prn(line, cur);
    return cur;
}

// A neighbour king offers his daughter. Accepted, the wedding feast is paid from
// the treasury before the dowry comes in, and the king is married; refused, the
// neighbour's war is due and nothing else changes.
void sosed_marry() {
    prn("\n\nСоседний король сватает за Вас свою дочку.");
    prn("\nВ приданное он предлагает:");
    const int32_t prid_money = dowry(cur_money, MONEY_LINE);
    int32_t prid[TOVARY];
    for (int k = 0; k < TOVARY; ++k) prid[k] = dowry(*tovary[k].holding, tovary[k].line);

    prn("\n\nВы согласны (y/n): ");
    if (!get_choice()) {
        prn("\n\nАх так?!! Вы пренебрегаете моим предложением?\?! Готовьтесь к ВОЙНЕ!");
        fl_mar_war = 1;
        tell(Befell::BRIDE_REFUSED);
        return;
    }
    const int32_t cur = feast_cost();
    prn("\n\nПоздравляю. На свадебный пир потрачено %li руб.", cur);
    cur_money -= cur;
    cur_money = sat_add(cur_money, prid_money);
    for (int k = 0; k < TOVARY; ++k) *tovary[k].holding = sat_add(*tovary[k].holding, prid[k]);
    fl_marry = 1;
    tell(Befell::MARRIED);
}

// A son is born; the banquet takes its share of the treasury.
void rodilsa_sin() {
    prn("\n\nУ Вас родился сын! Поздравляю! Ваша династия не угаснет в веках!");
    const int32_t cur = feast_cost();
    prn("\nНа праздничный банкет по случаю рождения сына потрачено %li руб.", cur);
    cur_money -= cur;
    tell(Befell::SON_BORN);
}

// The queen dies, whether or not her messenger is let in; the funeral takes its
// share of the treasury and the king is free to marry again.
void dead_wife() {
    prn("\n\nПрибыл гонец от королевы. Впустить (y/n)? ");
    if (!get_choice())
        prn("\nХоть Вы и не приняли гонца, но печальная весть все равно дошла до Вас.");
    prn("\nВеликое несчастье! Умерла королева! Овдовевший монарх безутешен!");
    const int32_t cur = feast_cost();
    prn("\nНа похороны королевы потрачено %li руб.", cur);
    cur_money -= cur;
    fl_marry = 0;
    tell(Befell::QUEEN_DIED);
}

// The queen may send for 1 to 30 per cent of the treasury, for a dress or else
// for a ball. A refused messenger ends it silently; otherwise it ends with a pause.
void koroleva_prosit() {
    // The ball is drawn only when no dress is asked for: a dress comes 15 times
    // in 100, a ball 12.75 (15 of the remaining 85), never both in one year.
    const bool dress = random(100) < 15;
    if (!dress && random(100) >= 15) return;
    prn("\n\nПрибыл гонец от королевы. Впустить (y/n)? ");
    if (!get_choice()) return;

    const int32_t cur = share(cur_money, 1 + random(30));
    if (dress)
        prn("\nКоролева просит %li руб. на новое платье. Выделить средства (y/n)? ", cur);
    else
        prn("\n\nКоролева просит %li руб., чтобы устроить бал. Выделить средства (y/n)? ", cur);
    if (get_choice()) {
        prn("\nКоролева благодарит Вас /лично и ОЧЕНЬ горячо... :-) /");
        cur_money -= cur;
    } else if (dress) {
        prn("\nКоролева ЖУТКО на Вас обиделась... Видеть Вас больше не желает...");
    } else {
        prn("\nКоролева на Вас обиделась... Хоть и не очень сильно, но все таки...");
    }
    key_pause("\n\nНажмите любую клавишу...");
}
