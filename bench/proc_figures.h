// Figures of a running process from /proc: memory lines in kB and CPU ticks.
#pragma once

#include <sys/types.h>

#include <string>

#include "tests/pty/proc_reader.h"

// A "Name:   123 kB" line of /proc/PID/FILE (status, smaps_rollup), in kB; -1 if missing.
inline long proc_kb(pid_t pid, const char* file, const std::string& name) {
    return static_cast<long>(proc_number(pid, file, name));
}

// User and system CPU time so far, in clock ticks; -1 when the process has gone.
inline long cpu_ticks(pid_t pid) {
    ProcStat s;
    return read_proc_stat(pid, &s) ? static_cast<long>(s.cpu_ticks()) : -1;
}
