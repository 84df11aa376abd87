// The journal of the page's reign, kept in the browser's local storage in the
// terminal's journal format: every input is stored before the game acts on it,
// so a reload or a closed tab goes on where the reign stood.
#pragma once

#include <string>
#include <string_view>

#include "console/journal/journal_console.h"

// The journal in the page's storage, one line appended at a time.
class StorageSink : public JournalSink {
  public:
    // An input's line.
    bool append(std::string_view line) override;
    // The line that the run left through the menu's exit, which is no input.
    bool append_end();
};

// The whole journal the page holds ("" when none), and putting a new one in
// its place; false when the browser keeps nothing (storage off or full).
std::string stored_journal();
bool store_journal(std::string_view text);
// Tells the page how many inputs the journal held when the game took it up.
void tell_inputs(std::size_t n);
