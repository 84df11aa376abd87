// The whole program built for node has no terminal console: curses is not
// there. The command line is read as ever, and every run is on the plain
// console, told on standard error as for any terminal that cannot be driven.
#include <string>

#include "console/terminal_console.h"

Console* open_terminal_console(std::string* why_not) {
    *why_not = "в этой сборке нет терминального режима";
    return nullptr;
}

void close_terminal_console() {}
