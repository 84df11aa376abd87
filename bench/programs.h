// The builds of the game that the benchmarks set side by side: the binary with
// the C++ runtime linked in and the one that loads it at start, or the
// programs named on the command line instead.
#pragma once

#include <string>
#include <vector>

struct Program {
    std::string name;  // as the figures name it
    std::string path;
};

// The programs from argv[first] on, or the two builds when none is named.
inline std::vector<Program> programs_to_measure(int argc, char** argv, int first) {
    std::vector<Program> list;
    for (int k = first; k < argc; ++k) list.push_back({argv[k], argv[k]});
    if (list.empty()) {
        list.push_back({"static runtime", KOROLEVSTVO_STATIC_BIN});
        list.push_back({"shared runtime", KOROLEVSTVO_SHARED_BIN});
    }
    return list;
}
