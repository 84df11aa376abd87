// The harness's job-control shell: it leads the terminal's session, runs the
// program as the foreground job in a process group of its own, and reports
// the job's start, stops, continues and end down a pipe.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// What the shell tells the harness about the program.
struct ShellReport {
    enum Kind : int { STARTED, STOPPED, CONTINUED, ENDED } kind;
    int value;  // STARTED: the program's pid; ENDED: its wait status
    long cpu_us;
};

struct ShellJob {
    pid_t shell = -1;
    pid_t game = -1;
    int reports = -1;  // the read end of the shell's reports, non-blocking
};

struct ShellStart {
    std::vector<std::string> argv, envp;
    bool ignore_sighup = false;  // the program starts with SIGHUP ignored
    std::string stdin_file;      // read as its standard input instead of the terminal
};

// Forks the shell on the terminal's slave side (master is closed in it); the
// job has started when this returns, or error says why not.
ShellJob start_shell(int master, int slave, const ShellStart& start, std::string* error);

// Takes one report if one is waiting.
bool read_shell_report(int fd, ShellReport* report);
