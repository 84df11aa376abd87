// The fuzz target: arbitrary bytes are the plain console's whole standard input.
// The first four bytes seed the generator; the rest is played from the main menu
// through any number of games, and the kingdom is checked at every read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "reign/game.h"
#include "state/state.h"
#include "tests/support/fresh_game.h"

namespace {

// The highest bit of the seed never reaches a draw (the generator's low 31
// bits depend on nothing above them), so it tells whether the title is shown.
constexpr uint32_t TITLE_BIT = 0x80000000u;

// Names what broke and shows the whole kingdom.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
#define KINGDOM_VAR(name, low, high) std::fprintf(stderr, "  %s %d\n", #name, name);
#include "state/variables.h"
    std::abort();
}

// What must hold whenever the game waits for the player, and at the end:
// every variable within the range the list of the kingdom gives it.
void check_kingdom() {
#define KINGDOM_VAR(name, low, high) \
    if (name < (low) || name > (high)) fail(#name " outside " #low " to " #high);
#include "state/variables.h"
}

// The input bytes; every look at the next byte first checks the kingdom.
class FuzzSource : public ScriptedSource {
  public:
    using ScriptedSource::ScriptedSource;
    int peek() override {
        check_kingdom();
        return ScriptedSource::peek();
    }
};

// Output nobody reads: the game's text is thrown away as it is written.
class NullSink : public ByteSink {
  public:
    void write(std::string_view) override {}
    bool flush() override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const uint32_t seed = uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
                          uint32_t{data[3]} << 24;

    FuzzSource in(std::string(reinterpret_cast<const char*>(data) + 4, size - 4));
    NullSink out;
    int status = 0;
    {
        GameTable table(in, out, seed);
        // play returns on the main menu's exit or when the input ends; either way
        // with status 0. A game that never returns is caught by the fuzzer's timeout.
        try {
            status = play((seed & TITLE_BIT) != 0);
        } catch (const InputSpins&) {
            fail("reads go on after the end of input");
        }
    }
    if (status != 0) fail("play ended with a status other than 0");
    check_kingdom();
    return 0;
}
