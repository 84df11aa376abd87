// Figures of a running process from /proc: memory lines in kB and CPU ticks.
#pragma once

#include <sys/types.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

// A "Name:   123 kB" line of /proc/PID/FILE (status, smaps_rollup), in kB; -1 if missing.
inline long proc_kb(pid_t pid, const char* file, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, name.size() + 1, name + ":") == 0)
            return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
    }
    return -1;
}

// User and system CPU time so far, in clock ticks (/proc/PID/stat).
inline long cpu_ticks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = all.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(all.substr(close + 2));
    std::string f;
    long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int k = 3; k <= 15 && fields >> f; ++k) {
        if (k == 14) utime = std::atol(f.c_str());
        if (k == 15) stime = std::atol(f.c_str());
    }
    return utime + stime;
}
