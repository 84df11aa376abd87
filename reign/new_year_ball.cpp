// The New Year ball, offered at the end of every year the king rules on.
#include "console/dialog.h"
#include "console/prn.h"
#include "reign/reign.h"
#include "state/state.h"

// The New Year ball: any sum the treasury holds, thanked for unless it is 0.
void new_year_ball() {
    prn("\n\nБудете устраивать Новогодний Бал (y/n)? ");
    if (!get_choice()) return;
    prn("\nСколько даете на бал (в казне - %li руб.): ", cur_money);
    int32_t cur = get_chislo();
    cur = check_enter(cur_money, cur);
    cur_money -= cur;
    if (cur == 0) {
        prn("Я не понял, Вы устраиваете бал или нет?! Что это за сумма такая - 0 рублей?!");
        prn("\nЕсли денег жалко, то скажите 'НЕТ' сразу и не пудрите мне мозги!!!");
    } else if (fl_marry > 0) {
        prn("Королева благодарит Вас.");
    } else {
        prn("Придворные благодарят Вас.");
    }
}
