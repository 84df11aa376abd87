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
#include <string>

namespace {

// Each line of a file of /proc, until the callback says it has what it wants;
// read with stdio, as the rest of the program reads no stream.
template <typename Line>
void each_line(const std::string& path, Line line) {
    FILE* f = std::fopen(path.c_str(), "re");
    if (!f) return;
    char buf[512];
    while (std::fgets(buf, sizeof buf, f) && line(buf)) {
    }
    std::fclose(f);
}

// When the process started, in the local time: its start in clock ticks after
// the boot (/proc/PID/stat, field 22) and the boot's time (/proc/stat).
std::string started_at(long pid) {
    unsigned long long ticks = 0;
    each_line("/proc/" + std::to_string(pid) + "/stat", [&](const char* line) {
        // The command's name stands in parentheses and may hold blanks: the
        // fields are counted after its closing parenthesis, from field 3.
        const char* p = std::strrchr(line, ')');
        for (int field = 2; p && field < 22; ++field) p = std::strchr(p + 1, ' ');
        if (p) ticks = std::strtoull(p + 1, nullptr, 10);
        return false;
    });
    long long boot = -1;
    each_line("/proc/stat", [&](const char* line) {
        if (std::strncmp(line, "btime ", 6) != 0) return true;
        boot = std::atoll(line + 6);
        return false;
    });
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
    bool found = false;
    each_line("/proc/" + std::to_string(pid) + "/status", [&](const char* line) {
        if (std::strncmp(line, "Uid:", 4) != 0) return true;
        *uid = std::strtoul(line + 4, nullptr, 10);
        found = true;
        return false;
    });
    return found;
}

// The pid of the lock on the file (dev, ino), or 0. Waiters ("->") hold
// nothing; a lock of an open file description (OFDLCK) names no process.
long lock_pid(dev_t dev, ino_t ino) {
    long found = 0;
    each_line("/proc/locks", [&](const char* line) {
        if (std::strstr(line, "->")) return true;
        char type[16], mode[16], access[16];
        long long pid = 0;
        unsigned maj = 0, min = 0;
        unsigned long long inode = 0;
        if (std::sscanf(line, "%*s %15s %15s %15s %lld %x:%x:%llu", type, mode, access, &pid, &maj,
                        &min, &inode) != 7)
            return true;
        if (std::strcmp(type, "FLOCK") != 0 || pid <= 0) return true;
        if (maj != major(dev) || min != minor(dev) || inode != ino) return true;
        found = static_cast<long>(pid);
        return false;
    });
    return found;
}

// The name the system keeps of a process's program (/proc/PID/comm).
std::string program_of(const std::string& pid) {
    std::string name;
    each_line("/proc/" + pid + "/comm", [&](const char* line) {
        name = line;
        return false;
    });
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

// Whether the process runs this program: the same file, or a program of the
// same name (this game under another build, or one since upgraded).
bool runs_this_game(long pid, const std::string& program) {
    struct stat mine {
    }, theirs{};
    if (::stat("/proc/self/exe", &mine) == 0 &&
        ::stat(("/proc/" + std::to_string(pid) + "/exe").c_str(), &theirs) == 0 &&
        mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino)
        return true;
    return !program.empty() && program == program_of("self");
}

}  // namespace

bool find_lock_holder(int fd, LockHolder* holder) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return false;
    const long pid = lock_pid(st.st_dev, st.st_ino);
    if (pid <= 0 || pid == getpid() || !real_uid(pid, &holder->uid)) return false;
    holder->pid = pid;
    holder->since = started_at(pid);
    holder->program = program_of(std::to_string(pid));
    holder->this_game = runs_this_game(pid, holder->program);
    return true;
}

bool take_over_lock(int fd, const LockHolder& holder, LockHolder* taken_by) {
    *taken_by = LockHolder{};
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
        if (ms >= GIVE_UP_MS) {
            LockHolder now;
            if (find_lock_holder(fd, &now) && now.pid != holder.pid) *taken_by = now;
            return false;
        }
        if (next_step < std::size(steps) && ms >= steps[next_step].after_ms) {
            LockHolder now;
            if (!find_lock_holder(fd, &now) || now.pid != holder.pid || !now.this_game) {
                // Gone, or another process took the lock meanwhile: the lock
                // is tried once more, and no one else is signalled.
                if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
                if (now.pid != 0 && now.pid != holder.pid) {
                    *taken_by = now;
                    return false;
                }
                if (now.pid == holder.pid) return false;  // no longer this game
            } else {
                kill(static_cast<pid_t>(holder.pid), steps[next_step].signal);
                kill(static_cast<pid_t>(holder.pid), SIGCONT);
            }
            ++next_step;
        }
        const struct timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}
