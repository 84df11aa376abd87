// Figures of a running process from /proc: memory lines in kB and CPU ticks.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "bench/pty_session.h"
#include "tests/pty/proc_reader.h"
#include "tests/support/run_binary.h"

// A "Name:   123 kB" line of /proc/PID/FILE (status, smaps_rollup), in kB; -1 if missing.
inline long proc_kb(pid_t pid, const char* file, const std::string& name) {
    return static_cast<long>(proc_number(pid, file, name));
}

// User and system CPU time so far, in clock ticks; -1 when the process has gone.
inline long cpu_ticks(pid_t pid) {
    ProcStat s;
    return read_proc_stat(pid, &s) ? static_cast<long>(s.cpu_ticks()) : -1;
}

// Runs the program with standard input from input_file ("" for /dev/null) and
// its output thrown away; gives the milliseconds from the start to its end,
// and (when asked) the most memory it held, in kB.
inline double timed_run(const std::vector<std::string>& args, const std::string& input_file = "",
                        long* peak_kb = nullptr) {
    const Clock::time_point t = Clock::now();
    const pid_t pid = start_binary_quietly(args, input_file);
    int st = 0;
    struct rusage ru {};
    wait4(pid, &st, 0, &ru);
    if (peak_kb) *peak_kb = ru.ru_maxrss;
    return ms_between(t, Clock::now());
}
