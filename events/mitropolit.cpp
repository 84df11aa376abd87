// The temple donation: the metropolitan's request, his reply by the share of
// the treasury given, and the temples the accumulated gifts raise.
#include "console/dialog.h"
#include "console/prn.h"
#include "events/events.h"
#include "reign/observer.h"
#include "state/arith.h"
#include "state/state.h"

constexpr int32_t TEMPLE_COST = 100000;

// The reply for a gift of f per cent of the treasury; each bound belongs to the
// band below it.
static const char* reply(double f) {
    if (f <= 1) return "\nТы что, насмехаешься?! Скряга!!! За твою жадность ты сгоришь в аду!";
    if (f <= 10) return "\nОпомнись, сын мой! Нельзя же быть таким жадным, это смертный грех!";
    if (f <= 20)
        return "\nНе слишком-то щедры твои приношения, сын мой. Можно было дать и побольше.";
    if (f <= 30) return "\nЧто ж, спасибо и на этом. Ваши приношения пойдут на богоугодное дело.";
    if (f <= 50) return "\nБлагодарю тебя, сын мой. Твоя щедрость будет оценена по достоинству.";
    return "\nВо всех храмах страны поют молитвы во славу мудрого и щедрого короля!";
}

// The metropolitan asks money for a temple. The gift leaves the treasury and
// joins for_xram; every full 100000 there raises a temple.
void mitropolit() {
    prn("\n\nМитрополит Вашего государства просит денег на новый храм.");
    prn("\nСколько выделяте (в казне %li руб.): ", cur_money);
    int32_t cur = get_chislo();
    cur = check_enter(cur_money, cur);
    // The sum is kept in 64 bits until the temples are taken out of it: what
    // stays is below 100000, so no gift is lost to the 32-bit limit.
    const int64_t gifts = int64_t{for_xram} + cur;

    // The share of the treasury before the gift, divided first and then scaled.
    // An empty treasury can give only 0, and 0 of 0 counts as no share at all.
    const double f1 = cur;
    const double f2 = cur_money;
    double f = f2 == 0 ? 0.0 : f1 / f2;
    f = 100 * f;
    cur_money -= cur;
    prn(reply(f));
    tell(Befell::TEMPLE_GIFT, cur);

    const int64_t nn = gifts / TEMPLE_COST;
    for_xram = static_cast<int32_t>(gifts - nn * TEMPLE_COST);
    if (nn > 0) {
        build_xram = sat_add(build_xram, nn);
        tell(Befell::TEMPLES_RAISED, sat32(nn));
        if (nn == 1)
            prn("\nВоздвигнут новый храм.");
        else if (nn <= 4)
            prn("\nВоздвигнуто %li новых храма.", nn);
        else
            prn("\nВоздвигнуто %li новых храмов.", nn);
    }
}
