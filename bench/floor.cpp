// The floor of the terminal benchmarks: the least an ncursesw program can do.
// It draws one line and waits for a key; each key is echoed in one cell below
// the line, and q ends it. What the game costs is set against this.
//
// `floor page` is the floor of a key that turns a whole page: each key redraws
// the screen with 25 rows of text, the two pages in turn, so every row changes.
#include <clocale>
#include <cstring>
#include <cwchar>

#define NCURSES_NOMACROS
#include <curses.h>

namespace {

const wchar_t TEXT[] =
    L"Королевство: нижняя граница страницы. Каждая клавиша рисует весь экран заново, "
    L"строка за строкой, как страница правил игры; q - выход. ";

// Rows of 79 cells (the last column stays blank, so nothing scrolls); page 0
// and page 1 start each row at different places of the text.
void draw_page(int page) {
    const int len = static_cast<int>(std::wcslen(TEXT));
    erase();
    for (int row = 0; row < 25; ++row) {
        wchar_t line[80];
        for (int col = 0; col < 79; ++col) line[col] = TEXT[(row * 79 + col + page * 37) % len];
        line[79] = L'\0';
        mvaddnwstr(row, 0, line, 79);
    }
    refresh();
}

}  // namespace

int main(int argc, char** argv) {
    const bool pages = argc > 1 && std::strcmp(argv[1], "page") == 0;
    std::setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    int page = 0;
    if (pages) {
        draw_page(page);
    } else {
        mvaddstr(0, 0, "Королевство: нижняя граница. Клавиша отражается ниже, q - выход.");
        move(1, 0);
        refresh();
    }
    for (;;) {
        const int ch = getch();
        if (ch == ERR || ch == 'q') break;
        if (pages) {
            page = 1 - page;
            draw_page(page);
        } else {
            mvaddch(1, 0, static_cast<chtype>(ch));
            refresh();
        }
    }
    endwin();
    return 0;
}
