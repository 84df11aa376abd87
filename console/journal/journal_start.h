// The start of a run with a journal, the same wherever the journal is kept (a
// file, the browser's storage): a new journal's header, and a replay.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "console/journal/journal_console.h"
#include "console/journal/journal_format.h"

// What the rest of the command line asked for.
struct GameStart {
    bool seeded = false;
    uint32_t seed = 0;
    bool show_title = true;
};

// The header of a new journal under this program's rules: the seed asked for,
// else one the generator takes from the clock.
JournalHeader new_journal_header(const GameStart& start);

// Shows the run of a journal on out, from a fresh kingdom at its seed: on a
// screen (on_screen) with a pause of pace_ms before each input and a key at
// the end, on a text stream the whole transcript at once. Gives the status.
int play_replay(Console& out, RecordSource& records, const JournalHeader& h, bool on_screen,
                int pace_ms);
