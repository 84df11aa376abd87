// The checks a journal passes before a run is built on it: its rules are this
// program's, and its inputs fit what the game asks for when played through.
// Pure: the game on a console that draws nothing.
#pragma once

#include <cstddef>

#include "console/journal/journal_console.h"
#include "console/journal/journal_format.h"

// Whether the run in a journal was played under the rules this program plays
// by; false, with the reason naming the version that wrote it, when not.
bool journal_rules_fit(const JournalHeader& h, JournalError* err);

// What playing a journal through found.
struct JournalPlay {
    bool exited = false;     // the run then left through the main menu's exit
    std::size_t inputs = 0;  // how many inputs the game took
};

// Plays the inputs of source through the game on a console that draws
// nothing, from a fresh kingdom at the header's seed. True when they fit what
// the game asks for, in order, up to their end; false, with the line at
// fault, when they do not.
bool check_journal(const JournalHeader& h, RecordSource& source, JournalPlay* play,
                   JournalError* err);
// The same of a journal in memory.
bool check_journal(const Journal& journal, bool* exited, JournalError* err);
