// /proc/locks names the process of each lock by the device and inode of its
// file; /proc/PID tells who runs it and since when.
#include "console/journal/lock_holder.h"

#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// When the process started, in the local time: its start in clock ticks after
// the boot (/proc/PID/stat, field 22) and the boot's time (/proc/stat).
std::string started_at(long pid) {
    std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat_line;
    if (!std::getline(stat_file, stat_line)) return "";
    // The command's name stands in parentheses and may hold blanks: the
    // fields are counted after its closing parenthesis, from field 3.
    const std::size_t close = stat_line.rfind(')');
    if (close == std::string::npos) return "";
    std::istringstream fields(stat_line.substr(close + 1));
    std::string f;
    unsigned long long ticks = 0;
    for (int k = 3; k <= 22 && fields >> f; ++k)
        if (k == 22) ticks = std::strtoull(f.c_str(), nullptr, 10);
    std::ifstream boot_file("/proc/stat");
    std::string key;
    long long boot = -1;
    while (boot_file >> key) {
        if (key == "btime") {
            boot_file >> boot;
            break;
        }
    }
    const long hz = sysconf(_SC_CLK_TCK);
    if (ticks == 0 || boot < 0 || hz <= 0) return "";
    const time_t t = static_cast<time_t>(boot + static_cast<long long>(ticks) / hz);
    struct tm tm {};
    if (!localtime_r(&t, &tm)) return "";
    char buf[64];
    std::strftime(buf, sizeof buf, "%d.%m.%Y в %H:%M", &tm);
    return buf;
}

// The real user of the process, from its /proc/PID/status.
bool real_uid(long pid, unsigned long* uid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Uid:", 0) == 0) {
            *uid = std::strtoul(line.c_str() + 4, nullptr, 10);
            return true;
        }
    }
    return false;
}

// The pid of the lock on the file (dev, ino), or 0. Waiters ("->") hold nothing.
long lock_pid(dev_t dev, ino_t ino) {
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        if (line.find("->") != std::string::npos) continue;
        std::istringstream in(line);
        std::string id, type, mode, access, where;
        long long pid = 0;
        if (!(in >> id >> type >> mode >> access >> pid >> where)) continue;
        if (type != "FLOCK" || pid <= 0) continue;
        unsigned maj = 0, min = 0;
        unsigned long long inode = 0;
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &maj, &min, &inode) != 3) continue;
        if (maj == major(dev) && min == minor(dev) && inode == ino) return static_cast<long>(pid);
    }
    return 0;
}

}  // namespace

bool find_lock_holder(int fd, LockHolder* holder) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return false;
    const long pid = lock_pid(st.st_dev, st.st_ino);
    if (pid <= 0 || pid == getpid() || !real_uid(pid, &holder->uid)) return false;
    holder->pid = pid;
    holder->since = started_at(pid);
    return true;
}

bool take_over_lock(int fd, const LockHolder& holder) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    struct Step {
        int after_ms;
        int signal;
    };
    const Step steps[] = {{0, SIGHUP}, {1000, SIGTERM}, {3000, SIGKILL}};
    std::size_t next_step = 0;
    // A process that SIGKILL does not end (asleep in the kernel on a dead
    // network file system) is given two more seconds.
    constexpr int GIVE_UP_MS = 5000;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (ms >= GIVE_UP_MS) return false;
        if (next_step < std::size(steps) && ms >= steps[next_step].after_ms) {
            LockHolder now;
            if (!find_lock_holder(fd, &now) || now.pid != holder.pid) {
                // Gone, or another process took the lock meanwhile: the lock
                // is tried once more, and no one else is signalled.
                if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
                if (now.pid != 0 && now.pid != holder.pid) return false;
            } else {
                kill(static_cast<pid_t>(holder.pid), steps[next_step].signal);
                kill(static_cast<pid_t>(holder.pid), SIGCONT);
            }
            ++next_step;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
