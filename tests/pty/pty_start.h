// What a program started in a pseudo-terminal gets from the end-to-end tests
// and the benchmarks alike: one fixed environment, and a libvterm terminal
// that answers the program's queries as a real terminal would.
#pragma once

#include <string>
#include <vector>

struct VTerm;

// The fixed environment: PATH=/usr/bin:/bin, TERM=xterm-256color, LANG=C.UTF-8,
// and the sanitizers' options when they are set here; then the changes, each
// "NAME=value" setting a variable and a bare "NAME" removing it.
std::vector<std::string> pty_environment(const std::vector<std::string>& changes = {});

// A UTF-8 libvterm terminal of rows x cols. What it answers the program (a
// cursor position asked for, its own identity) is written to *master, the
// terminal's master side, while that is open (not -1).
VTerm* new_pty_vterm(int rows, int cols, int* master);
