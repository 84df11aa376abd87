// The year loop: one reign from its first year to the end screen. It alone
// decides the order of a year and the chance with which each event comes.
#include "console/checkpoint.h"
#include "console/console.h"
#include "console/dialog.h"
#include "console/prn.h"
#include "events/events.h"
#include "exchange/exchange.h"
#include "reign/reign.h"
#include "state/random.h"
#include "state/state.h"

constexpr int32_t LAST_YEAR = 50;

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

// The New Year ball: any sum the treasury holds, thanked for unless it is 0.
static void new_year_ball() {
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

// One year from the status report to the ball. Returns false when the reign
// ended within the year.
bool play_year(int32_t i) {
    int32_t n = 0;

    con().clrscr();
    prn_sost(i);
    if (i > 1) visir_message();

    if (fl_kar == 5) {
        pribil_kar();
        fl_kar = 0;
    }

    if (random(100) < 25) {
        prn("\n\nМеждународный кризис! Торговля невозможна!");
        prn("\nВашему государству объявлена экономическая блокада!");
        key_pause();
    } else {
        prn("\n\nЖелаете торговать на бирже (y/n)? ");
        if (get_choice()) torgovla();
    }

    // A flag is tested before its chance is drawn: with a caravan on the road
    // no offer draw is made.
    if (fl_kar == 0 && random(100) < 25) fl_kar = snarad_kar();
    if (fl_kar > 1 && random(100) < 20) grabeg_kar();
    if (fl_kar > 0) ++fl_kar;

    if (random(100) < 20) {
        mitropolit();
        key_pause();
    }

    if (fl_mar_war != 0) {
        prn("\n\nРазозленный отказом жениться на его дочке, соседний король начал ВОЙНУ!");
        begin_war();
        key_pause();
        fl_mar_war = 0;
    }

    if (cur_guard < 100) {
        n = random(100);
        if (n > cur_guard) {
            prn("\n\nСоседние короли, видя малочисленность Ваших войск, объявили Вам ВОЙНУ!");
            begin_war();
            key_pause();
        }
    } else if (random(100) < 30) {
        prn("\n\nЕсть возможность объявить войну одному из соседей. Объявляете? ");
        if (get_choice()) {
            begin_war();
            key_pause();
        }
    }

    if (fl_vis == 1 && random(100) < 15) {
        poimali_visir();
        key_pause();
    }
    if (random(100) < 10) {
        nasledstvo();
        key_pause();
    }
    if (fl_marry == 1 && random(100) < 10) {
        rodilsa_sin();
        key_pause();
    }
    if (fl_marry == 0 && random(100) < 15) {
        sosed_marry();
        key_pause();
    }
    if (fl_marry == 1 && random(100) < 10) {
        dead_wife();
        key_pause();
    }
    if (fl_marry == 1) koroleva_prosit();

    n = random(100);
    if (2 * i > n) {
        fl_end = korol_bolen(i);
        key_pause();
        if (fl_end != 0) return false;
    }

    choice_zerno();
    fl_r = make_turn();

    if (fl_r == 1) {
        wait_key();
        fl_end = 1;
        return false;
    }
    prn("\n\nБудете править в следующем году (y/n)? ");
    if (!get_choice()) {
        fl_end = 1;
        return false;
    }
    new_year_ball();
    return true;
}

// The end screen: the cause, the final state, the score and its verdict.
void end_of_reign(int32_t i) {
    if (i > LAST_YEAR) i = LAST_YEAR;
    con().clrscr();
    fl_end = 1;
    if (fl_r == 0) {
        prn("Ваше правление завершилось...\n");
    } else {
        prn("Голодающий народ ВОССТАЛ и свергнул нерадивого правителя!!!");
        prn("\nПоздравляю Вас, батенька, с РЕВОЛЮЦИЕЙ, ха-ха...\n");
    }
    prn_sost(i);
    prn("\n\nЗа ваше состояние Вам даются следующее количество очков:");
    ochki = make_ochki(i);
    prn_ochki(i);
    prn("\nОбщая сумма Ваших очков: %li", ochki);
    prn("\n\nНу что ж... Поздравляю с успешным (?) окончанием игры.");
    prn(verdict(ochki));
    wait_key();
}

void new_game() {
    con().clrscr();
    beg_init();
    int32_t i = 1;
    fl_kar = fl_marry = fl_end = fl_vis = fl_mar_war = build_xram = for_xram = 0;
    for (;;) {
        checkpoint();  // a year begins: what was typed so far may be made durable
        if (!play_year(i)) break;
        ++i;
        key_pause();
        if (i > LAST_YEAR) break;
    }
    end_of_reign(i);
}
