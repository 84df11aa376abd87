// What /proc tells of a process: its state, its parent, its CPU time, the
// numbered lines of its status files, where it sleeps and its children.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

struct ProcStat {
    char state = '?';  // R, S, T, Z...
    pid_t parent = 0;
    long long utime = 0, stime = 0;  // clock ticks
    long long cpu_ticks() const { return utime + stime; }
};

// Reads a line of /proc/PID/stat; false when it is not one. The command's
// name, in parentheses, may hold blanks and parentheses itself.
bool parse_proc_stat(std::string_view line, ProcStat* stat);

// The process's /proc/PID/stat, or false when it has gone.
bool read_proc_stat(pid_t pid, ProcStat* stat);

// Clock ticks as milliseconds.
double ticks_to_ms(long long ticks);

// The number after "name:" in /proc/PID/file (status, smaps_rollup), or -1.
long long proc_number(pid_t pid, const char* file, std::string_view name);

// Where the process sleeps in the kernel (/proc/PID/wchan), "" when it runs.
std::string proc_wchan(pid_t pid);

// The children of the process's main thread.
std::vector<pid_t> proc_children(pid_t pid);
