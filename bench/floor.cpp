// The floor of the terminal benchmarks: the least an ncursesw program can do.
// It draws one line and waits for a key; each key is echoed in one cell below
// the line, and q ends it. What the game costs is set against this.
#include <clocale>

#define NCURSES_NOMACROS
#include <curses.h>

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    mvaddstr(0, 0, "Королевство: нижняя граница. Клавиша отражается ниже, q - выход.");
    move(1, 0);
    refresh();
    for (;;) {
        const int ch = getch();
        if (ch == ERR || ch == 'q') break;
        mvaddch(1, 0, static_cast<chtype>(ch));
        refresh();
    }
    endwin();
    return 0;
}
