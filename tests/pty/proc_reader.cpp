// /proc read for the tests and the benchmarks.
#include "tests/pty/proc_reader.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Builds paths under /proc and turns the text found there into values. Each call opens its file
// afresh, so two calls may see different moments of the process. When the file can't be opened,
// the readers return false, -1 or an empty result.
std::string proc_path(pid_t pid, const char* file) {
    return "/proc/" + std::to_string(pid) + "/" + file;
}

}  // namespace

bool parse_proc_stat(std::string_view line, ProcStat* stat) {
    // The fields after the name's last closing parenthesis: the state is the
    // 3rd of the line, the parent the 4th, utime and stime the 14th and 15th.
    const std::size_t close = line.rfind(')');
    // With no '(' in the line, find gives npos, which is greater than close, so that line is
    // refused too.
    if (close == std::string_view::npos || line.find('(') > close) return false;
    std::istringstream in(std::string(line.substr(close + 1)));
    std::string field;
    ProcStat s;
    int k = 3;
    for (; k <= 15 && in >> field; ++k) {
        if (k == 3) {
            if (field.size() != 1) return false;
            s.state = field[0];
        }
        if (k == 4) s.parent = static_cast<pid_t>(std::atol(field.c_str()));
        if (k == 14) s.utime = std::atoll(field.c_str());
        if (k == 15) s.stime = std::atoll(field.c_str());
    }
    // k reaches 16 only when fields 3 to 15 were all read; a line cut short leaves *stat
    // untouched.
    if (k <= 15) return false;
    *stat = s;
    return true;
}

bool read_proc_stat(pid_t pid, ProcStat* stat) {
    std::ifstream f(proc_path(pid, "stat"));
    const std::string line((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return parse_proc_stat(line, stat);
}

double ticks_to_ms(long long ticks) {
    // At 100 ticks a second, 7 ticks give 70 ms.
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long long proc_number(pid_t pid, const char* file, std::string_view name) {
    std::ifstream in(proc_path(pid, file));
    for (std::string line; std::getline(in, line);) {
        // The colon must follow at once, so "VmRSS" doesn't match a longer name; the size check
        // keeps that index inside the line.
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
            line[name.size()] == ':')
            return std::atoll(line.c_str() + name.size() + 1);
    }
    return -1;
}

std::string proc_wchan(pid_t pid) {
    std::ifstream f(proc_path(pid, "wchan"));
    std::string wchan;
    f >> wchan;
    return wchan == "0" ? std::string() : wchan;
}

std::vector<pid_t> proc_children(pid_t pid) {
    // The main thread's id equals the process's pid, hence the pid twice in the path.
    const std::string task = "task/" + std::to_string(pid) + "/children";
    std::ifstream f(proc_path(pid, task.c_str()));
    std::vector<pid_t> children;
    for (long c = 0; f >> c;) children.push_back(static_cast<pid_t>(c));
    return children;
}
