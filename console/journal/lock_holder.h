// The process that holds a journal's lock, and ending it when it is frozen
// (a connection that went dead with the game still waiting on it).
#pragma once

#include <string>

// The process's numbers are held in the widest of their types, so that this
// header needs no system header.
struct LockHolder {
    long pid = 0;
    unsigned long uid = 0;   // its real user
    std::string since;       // when it started, «24.12.2026 в 14:03» ("" when unknown)
    std::string program;     // the name of its program, as the system keeps it ("" when unknown)
    bool this_game = false;  // its program is this game's (the same file, or the same name)
};

// The process whose lock stands on the file open at fd, from /proc/locks;
// false when none is found there.
bool find_lock_holder(int fd, LockHolder* holder);

// Ends the holder of fd's lock, a process of this game, and takes the lock:
// SIGHUP with SIGCONT (a stopped process must run to meet the hang-up),
// SIGTERM after a second, SIGKILL after three. Before each signal the holder
// is looked up again, so that no other process is signalled. True once fd
// holds the lock; else *now holds the process that holds it now, when one
// other than the holder took it meanwhile (pid 0 otherwise).
bool take_over_lock(int fd, const LockHolder& holder, LockHolder* now);
