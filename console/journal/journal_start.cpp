// A new journal's header and a replay, for every keeper of a journal.
#include "console/journal/journal_start.h"

#include "console/version.h"
#include "reign/game.h"
#include "state/random.h"

// Stores a run's seed and title choice in a header, from which a replay resets the game and plays
// on recorded input.
JournalHeader new_journal_header(const GameStart& start) {
    JournalHeader h;
    h.rules = KOROLEVSTVO_RULES;
    h.game = KOROLEVSTVO_VERSION;
    if (start.seeded) {
        h.seed = start.seed;
    } else {
        // The state is read back after seeding, so that a replay can reset the game to it.
        randomize();
        h.seed = random_state();
    }
    h.title = start.show_title;
    return h;
}

int play_replay(Console& out, RecordSource& records, const JournalHeader& h, bool on_screen,
                int pace_ms) {
    reset_game(h.seed);
    JournalConsole jc(out, records,
                      on_screen ? JournalConsole::AtEnd::ASK_KEY : JournalConsole::AtEnd::QUIT);
    if (on_screen) jc.set_replay(pace_ms);
    set_console(&jc);
    const int status = play(h.title);
    // jc is local: it must stop being the console before the return destroys it.
    set_console(nullptr);
    return status;
}
