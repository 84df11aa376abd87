// The end of a reign: the end screen with the final state, the score and the
// verdict line the score earns.
#include "console/console.h"
#include "console/dialog.h"
#include "console/prn.h"
#include "reign/observer.h"
#include "reign/reign.h"
#include "state/state.h"

// The verdict line for a score: none below 0, then one per band, each band's
// upper bound belonging to it.
const char* verdict(int32_t score) {
    struct Band {
        int32_t upto;
        const char* line;
    };
    static const Band bands[] = {
        {100, "\nP.S. Вам бы лучше гусей пасти... Вместо Ваших крестьян..."},
        {300, "\nP.S. Для новичка - сойдет... Хотя, конечно, неважно..."},
        {500, "\nP.S. Ну, это уже кое-что... Худо-бедно, да ладно..."},
        {1000, "\nP.S. Ну вот, кое-что уже получается. Старайтесь дальше..."},
        {3000, "\nP.S. Неплохо, весьма неплохо... Уважаю..."},
        {5000, "\nP.S. Что ж, видно, играть Вы умеете... Весьма недурственно..."},
        {10000, "\nP.S. Круто, что говорить... Да Вы, батенька, профессионал..."},
        {100000, "\nP.S. Прости их, Господи... Ну Вы, блин, даете!!!"},
    };
    if (score < 0) return "";
    for (const Band& b : bands)
        if (score <= b.upto) return b.line;
    return "\nP.S. NO pity, NO mercy, NO REGRET!!!!!!!!!!";
}

// The end screen: the cause, the final state, the score and its verdict.
void end_of_reign(int32_t god) {
    if (god > LAST_YEAR) god = LAST_YEAR;
    con().clrscr();
    fl_end = 1;
    if (fl_r == 0) {
        prn("Ваше правление завершилось...\n");
    } else {
        prn("Голодающий народ ВОССТАЛ и свергнул нерадивого правителя!!!");
        prn("\nПоздравляю Вас, батенька, с РЕВОЛЮЦИЕЙ, ха-ха...\n");
    }
    prn_sost(god);
    prn("\n\nЗа ваше состояние Вам даются следующее количество очков:");
    ochki = make_ochki(god);
    prn_ochki(god);
    prn("\nОбщая сумма Ваших очков: %li", ochki);
    prn("\n\nНу что ж... Поздравляю с успешным (?) окончанием игры.");
    prn(verdict(ochki));
    tell_reign_over(god, ochki);
    wait_key();
}
