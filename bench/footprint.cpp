// Footprint: the resident memory of `korolevstvo no` waiting at its main menu
// in an 80x25 pseudo-terminal, against the floor program waiting for a key;
// and the CPU ticks each of them uses over five seconds of waiting.
//
//     footprint [SECONDS [PROGRAM [FLOOR]]]    (another build of the game, another floor)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/pty_session.h"

namespace {

// A "Name:   123 kB" line of /proc/PID/status, in kB (-1 if missing).
long status_kb(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, name.size() + 1, name + ":") == 0)
            return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
    }
    return -1;
}

// User and system CPU time so far, in clock ticks (/proc/PID/stat).
long cpu_ticks(pid_t pid) {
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

struct Figures {
    long rss, anon, file, hwm;
};

Figures memory(pid_t pid) {
    return {status_kb(pid, "VmRSS"), status_kb(pid, "RssAnon"), status_kb(pid, "RssFile"),
            status_kb(pid, "VmHWM")};
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    PtySession game({argc > 2 ? argv[2] : KOROLEVSTVO_BIN, "no"});
    PtySession floor({argc > 3 ? argv[3] : FLOOR_BIN});
    game.settle(300, 5000);
    floor.settle(300, 5000);
    if (!game.contains("3. Выход.") || !floor.contains("нижняя граница")) {
        std::printf("a screen is not the one expected:\n%s\n%s", game.dump().c_str(),
                    floor.dump().c_str());
        return 1;
    }

    const Figures g = memory(game.pid()), f = memory(floor.pid());
    std::printf(
        "resident memory at the main menu: %ld kB (%ld kB anonymous, %ld kB of files), "
        "peak %ld kB\n",
        g.rss, g.anon, g.file, g.hwm);
    std::printf(
        "resident memory of the floor:     %ld kB (%ld kB anonymous, %ld kB of files), "
        "peak %ld kB\n",
        f.rss, f.anon, f.file, f.hwm);
    std::printf("memory ratio %.2f (target: at most 1.25)\n",
                static_cast<double>(g.rss) / static_cast<double>(f.rss));

    const long g0 = cpu_ticks(game.pid()), f0 = cpu_ticks(floor.pid());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const long g1 = cpu_ticks(game.pid()), f1 = cpu_ticks(floor.pid());
    std::printf("CPU over %d s of waiting: %ld ticks (the floor: %ld) of 1/%ld s; target 0\n",
                seconds, g1 - g0, f1 - f0, sysconf(_SC_CLK_TCK));

    game.send("3");
    floor.send("q");
    game.settle(50, 2000);
    floor.settle(50, 2000);
    return 0;
}
