// The journal of a run on the command line: --record keeps one, --resume
// continues the run it holds, --replay shows it.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "console/console.h"
#include "console/journal/journal_format.h"
#include "console/journal/journal_mode.h"
#include "console/journal/journal_start.h"

struct JournalOptions {
    JournalMode mode = JournalMode::NONE;
    std::string file;
    int pace_ms = 400;       // a replay on screen: the pause before each input
    bool take_over = false;  // --resume: end the frozen game that holds the file
};

// The run on a console (terminal: true for the curses terminal, false for the
// plain stream); gives the exit status.
using ConsoleBody = std::function<int(Console& console, bool terminal)>;
// Opens the console the command line chose, runs body on it, closes it
// again, and gives body's status.
using ConsoleRunner = std::function<int(const ConsoleBody& body)>;

// The whole run with a journal; gives the exit status (2 for a journal that
// cannot be used, with a one-line message naming the file on standard error).
int run_journal(const JournalOptions& options, const GameStart& start,
                const ConsoleRunner& on_console);

// Reads and plays through the journal at file as --replay does, on a console
// that draws nothing, refusing what --replay refuses with its one-line
// messages: whoever listens to the reign hears it played. Gives 0, with the
// header and the time the file was last written, or the status after the message.
int play_journal_file(const std::string& file, JournalHeader* header, std::time_t* written);
