// The input of a reign that lasts all fifty years, played by the tests' varied
// player (it trades, wars, marries and allots grain by its own dice), for the
// browser tests' shared link. Writes the seed on standard error's first line
// and the bytes typed, from the main menu on, then the menu's exit, to
// standard output.
#include <cstdio>

#include "tests/support/varied_player.h"

int main() {
    uint32_t seed = 0;
    const Reign r = fifty_year_reign(&seed);
    if (r.out.find("после 50 лет правления") == std::string::npos) {
        std::fprintf(stderr, "web_fifty_years: no reign of the varied player lasted fifty years\n");
        return 1;
    }
    std::fprintf(stderr, "%u\n", seed);
    std::fwrite(r.input.data(), 1, r.input.size(), stdout);
    return 0;
}
