// The terminal console, as the program opens it: the 80x25 screen centred in
// the terminal (console/terminal on ncursesw; a build without curses gives
// none).
#pragma once

#include <string>

#include "console/console.h"

// Opens the terminal console on standard input and output, or gives nullptr
// and a one-line reason when the terminal cannot be driven.
Console* open_terminal_console(std::string* why_not);

// Ends curses and gives the terminal back as it was found; safe to call twice.
void close_terminal_console();
