// A fresh game on the plain console in memory, in one call: the kingdom and the
// word buffer as at program start, the generator at a seed, the console set.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "console/console.h"
#include "console/plain/plain_console.h"
#include "reign/game.h"
#include "state/random.h"
#include "tests/support/scripted_input.h"

// The plain console on in and out, the game's console while the table stands,
// on a fresh game at seed. restart() begins another game on the same console,
// its script started over.
class GameTable {
  public:
    GameTable(ScriptedSource& in, ByteSink& out, uint32_t seed) : in_(in), pc_(in, out, true) {
        reset_game(seed);
        set_console(&pc_);
    }
    ~GameTable() { set_console(nullptr); }
    GameTable(const GameTable&) = delete;
    GameTable& operator=(const GameTable&) = delete;

    void restart(uint32_t seed) {
        in_.restart();
        reset_game(seed);
    }

  private:
    ScriptedSource& in_;
    PlainConsole pc_;
};

struct Played {
    std::string out;  // everything the game wrote
    int status = -1;  // the exit status the end of input gave, or 0 when the body returned
    bool ended_by_input = false;
    bool gave_up = false;  // the player was asked more often than any game asks
};

// Runs body on a fresh game at seed, reading in and writing to out; the end
// of input ends the body as it ends the program.
inline Played play_body(ScriptedSource& in, ScreenSink& out, uint32_t seed,
                        const std::function<void()>& body) {
    Played p;
    GameTable table(in, out, seed);
    try {
        body();
        p.status = 0;
    } catch (const GameExit& e) {
        p.status = e.status;
        p.ended_by_input = true;
    }
    // Taken while the console stands: its end would close the line.
    p.out = out.text();
    p.gave_up = in.gave_up();
    return p;
}
