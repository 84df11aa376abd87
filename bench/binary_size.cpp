// The binary as a system installs it: its size stripped, the shared libraries
// it loads, and whether any of the C++ runtime's stream and locale machinery
// (std::locale, the iostreams) is left in it, for each build of the game.
//
//     binary_size [PROGRAM...]    (other builds of the game)
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/programs.h"

namespace {

constexpr long TARGET_BYTES = 300 * 1024;

// What a command prints on its standard output.
std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

long file_size(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// The lines of text that contain what.
int lines_with(const std::string& text, const std::string& what) {
    int n = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (text.substr(start, end - start).find(what) != std::string::npos) ++n;
        start = end + 1;
    }
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<Program> programs = programs_to_measure(argc, argv, 1);
    const std::string stripped = "/tmp/korolevstvo-binary-size." + std::to_string(getpid());
    for (const Program& p : programs) {
        if (std::system(("strip -o '" + stripped + "' '" + p.path + "'").c_str()) != 0) {
            std::printf("%s: strip failed\n", p.path.c_str());
            return 1;
        }
        const long bytes = file_size(stripped);
        std::remove(stripped.c_str());
        const std::string symbols = output_of("nm -C '" + p.path + "'");
        std::string needed;
        const std::string dynamic = output_of("objdump -p '" + p.path + "'");
        for (std::size_t at = dynamic.find("NEEDED"); at != std::string::npos;
             at = dynamic.find("NEEDED", at + 1)) {
            const std::size_t from = dynamic.find_first_not_of(' ', at + 6);
            if (!needed.empty()) needed += ' ';
            needed.append(dynamic, from, dynamic.find('\n', from) - from);
        }
        std::printf(
            "%s: stripped %ld bytes (%.0f KB; target: under %ld KB); "
            "std::locale symbols %d, stream symbols %d\n  loads: %s\n",
            p.name.c_str(), bytes, static_cast<double>(bytes) / 1024.0, TARGET_BYTES / 1024,
            lines_with(symbols, "std::locale"),
            lines_with(symbols, "basic_ostream") + lines_with(symbols, "basic_istream") +
                lines_with(symbols, "basic_streambuf"),
            needed.c_str());
    }
    return 0;
}
