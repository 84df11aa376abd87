// Whole files read and written, for the tests and the benchmarks.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The file's bytes, or nothing when it cannot be read.
inline std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
