// The dialogue's key questions: the numbered menu, the yes/no question and the
// key pauses.
#include "console/dialog.h"

#include <cstring>

#include "console/console.h"
#include "console/prn.h"

int32_t menu(int32_t c, const char* s, int16_t x, int16_t y) {
    // Split the quoted items: each runs from one single quote to the next;
    // what stands between a closing quote and the next opening one is skipped.
    enum { MAX_ITEMS = 10, ITEM_LEN = 255 };
    char items[MAX_ITEMS][ITEM_LEN] = {};
    const char* p = s;
    for (int32_t k = 0; k < c && k < MAX_ITEMS; ++k) {
        while (*p && *p != '\'') ++p;
        if (*p) ++p;
        std::size_t len = 0;
        while (*p && *p != '\'') {
            if (len < ITEM_LEN - 1) items[k][len++] = *p;
            ++p;
        }
        items[k][len] = '\0';
        if (*p) ++p;
    }
    for (int32_t k = 0; k < c && k < MAX_ITEMS; ++k) {
        con().gotoxy(x, y + k);
        prn("%i. %s.", k + 1, items[k]);
    }
    // Any key outside '1' .. '0' + c is passed over without a sound.
    for (;;) {
        const int ch = con().getch();
        if (ch >= '1' && ch <= '0' + c) return ch - '0';
    }
}

bool get_choice() {
    for (;;) {
        const int ch = con().getch();
        if (ch == 'y' || ch == 'Y') {
            prn("ДА");
            return true;
        }
        if (ch == 'n' || ch == 'N') {
            prn("НЕТ");
            return false;
        }
    }
}

void wait_key() {
    wait_key(con());
}

void wait_key(Console& c) {
    if (c.getch() == 0) c.getch();
}

void key_pause(const char* text) {
    prn(text);
    wait_key();
}
