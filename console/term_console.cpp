// Stand-in until the curses terminal is built.
#include "console/term_console.h"

Console* open_terminal_console(std::string* why_not) {
    *why_not = "терминал пока не поддерживается";
    return nullptr;
}

void close_terminal_console() {}
