// The king's illness: the doctor's offer and, when it turns grave, the shaman's
// last chance. The one event that can end the reign by the king's death.
#include "console/dialog.h"
#include "console/prn.h"
#include "events/events.h"
#include "reign/observer.h"
#include "state/arith.h"
#include "state/random.h"
#include "state/state.h"

// The king falls ill in year god. The doctor asks 1 to 30 per cent of the treasury,
// paid whatever comes of it; a cure fails 5 times in 100, an untreated illness
// turns grave 2*god times in 100, and then the shaman decides. Gives 1 when the
// king died.
int32_t korol_bolen(int32_t god) {
    const int32_t cur = share(cur_money, 1 + random(30));
    prn("\n\nВы заболели! За лечение лекарь просит %li рублей.", cur);
    prn("\nВы можете выздороветь сами, но можете и не выздороветь...");
    prn("\nБудете лечиться (y/n)? ");
    int32_t fl = 0;
    if (get_choice()) {
        cur_money -= cur;
        const int32_t n2 = random(100);
        if (n2 < 5) {
            prn("\nЛечение не дало результатов. Вы присмерти...");
            fl = shaman();
        } else {
            prn("\nЛечение помогло, Вы благополучно выздоровели...");
            tell(Befell::CURED_BY_DOCTOR);
        }
    } else {
        const int32_t n2 = random(100);
        if (n2 < 2 * int64_t{god}) {
            prn("\nЯ же Вас предупреждал! Болезнь обострилась, Вы присмерти!");
            fl = shaman();
        } else {
            prn("\nВы благополучно исцелились сами...");
            tell(Befell::CURED_BY_ITSELF);
        }
    }
    return fl;
}

// The shaman asks half the gold and 1 to 40 per cent of the treasury, paid
// before his spell is tried; he cures 20 times in 100. Without him a miracle
// comes 5 times in 100. Gives 1 when the king died.
int32_t shaman() {
    prn("\nМестный шаман берется вылечить Вас (с вероятностью 20%%...)");
    const int32_t cur = share(cur_money, 1 + random(40));
    prn("\nНо за это он требует половину Вашего золота и %li руб.", cur);
    prn("\nВы согласны (y/n)? ");
    int32_t fl = 0;
    if (get_choice()) {
        cur_money -= cur;
        cur_gold -= cur_gold / 2;  // of an odd amount the king keeps the larger half
        const int32_t n2 = random(100);
        if (n2 < 20) {
            prn("\n\nКолдовство шамана помогло! Вы выздоровели!");
            tell(Befell::CURED_BY_SHAMAN);
        } else {
            prn("\n\nШаман ничем не смог помочь Вам... Король УМЕР!!!");
            tell(Befell::KING_DIED);
            fl = 1;
        }
    } else {
        const int32_t n2 = random(100);
        if (n2 < 5) {
            prn("\n\nСлучилось ЧУДО! Вы победили болезнь и встали со смертного одра!");
            tell(Befell::CURED_BY_MIRACLE);
        } else {
            prn("\n\nБолезнь победила Вас... Король УМЕР!!!");
            tell(Befell::KING_DIED);
            fl = 1;
        }
    }
    return fl;
}
