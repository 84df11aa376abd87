// The main menu: a new game, the rules, or the way out; any number of games.
#include "console/console.h"
#include "console/dialog.h"
#include "reign/game.h"
#include "reign/reign.h"
#include "screens/screens.h"

constexpr int16_t MENU_COL = 33;
constexpr int16_t MENU_ROW = 11;

int play(bool show_title) {
    try {
        con().textcolor(7);
        if (show_title) intro();
        for (;;) {
            con().clrscr();
            const int32_t item = menu(3, "'Новая Игра' 'Помощь' 'Выход'", MENU_COL, MENU_ROW);
            if (item == 1) new_game();
            if (item == 2) prn_rule();
            if (item == 3) break;
        }
        con().clrscr();
        return 0;
    } catch (const GameExit& e) {
        return e.status;
    }
}
