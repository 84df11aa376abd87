// The year loop: one reign from its first year to the end screen. It alone
// decides the order of a year and the chance with which each event comes.
#include "console/checkpoint.h"
#include "console/console.h"
#include "console/dialog.h"
#include "console/prn.h"
#include "events/events.h"
#include "exchange/exchange.h"
#include "reign/observer.h"
#include "reign/reign.h"
#include "state/random.h"
#include "state/state.h"

// One year from the status report to the ball. Returns false when the reign
// ended within the year.
bool play_year(int32_t god) {
    int32_t n = 0;

    con().clrscr();
    prn_sost(god);
    if (god > 1) visir_message();

    if (fl_kar == 5) {
        pribil_kar();
        fl_kar = 0;
    }

    if (random(100) < 25) {
        prn("\n\nМеждународный кризис! Торговля невозможна!");
        prn("\nВашему государству объявлена экономическая блокада!");
        tell(Befell::BLOCKADE);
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
        tell(Befell::WAR_BY_OFFENCE);
        begin_war();
        key_pause();
        fl_mar_war = 0;
    }

    if (cur_guard < 100) {
        n = random(100);
        if (n > cur_guard) {
            prn("\n\nСоседние короли, видя малочисленность Ваших войск, объявили Вам ВОЙНУ!");
            tell(Befell::WAR_BY_WEAKNESS);
            begin_war();
            key_pause();
        }
    } else if (random(100) < 30) {
        prn("\n\nЕсть возможность объявить войну одному из соседей. Объявляете? ");
        if (get_choice()) {
            tell(Befell::WAR_DECLARED);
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
    if (2 * god > n) {
        fl_end = korol_bolen(god);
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

void new_game() {
    con().clrscr();
    beg_init();
    int32_t god = 1;
    fl_kar = fl_marry = fl_end = fl_vis = fl_mar_war = build_xram = for_xram = 0;
    for (;;) {
        checkpoint();  // a year begins: what was typed so far may be made durable
        if (!play_year(god)) break;
        ++god;
        key_pause();
        if (god > LAST_YEAR) break;
    }
    end_of_reign(god);
}
