// What a crash must put back on the terminal: its mode and the exit sequences,
// kept where a signal handler can reach them and written with
// async-signal-safe calls only. Both consoles that change the terminal arm it.
#pragma once

#include <termios.h>

#include <string_view>

// Keeps the mode of standard input's terminal (or none) and the sequences
// that give the screen back (or ""), then catches the crash signals: faults
// of the program itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP,
// SIGSYS) and SIGQUIT. The signal is raised again under the action it had
// before (the default one, or a sanitizer's).
void arm_crash_restore(const struct termios* mode, std::string_view exit_sequences);

// Puts the crash signals' actions back; safe to call twice.
void disarm_crash_restore();
