// The page's journal in local storage; the page's script keeps the text and
// counts its inputs (the tests wait on the count).
#include "console/web/web_journal.h"

#include <emscripten.h>

#include "console/web/web_page.h"

namespace {

// 1 the line is stored, 0 the browser keeps nothing, 2 its storage is full:
// the line waits in the page until there is room.
EM_JS(int, page_journal_append, (const char* line, int len, int input),
      { return Module.page.journalAppend(UTF8ToString(line, len), input != 0); });
EM_ASYNC_JS(int, page_journal_room, (), { return await Module.page.journalRoom(); });
EM_JS(int, page_journal_store, (const char* text, int len),
      { return Module.page.journalStore(UTF8ToString(text, len)) ? 1 : 0; });
EM_JS(void, page_journal_inputs, (int n), { Module.page.journalInputs(n); });

constexpr int STORED = 1;
constexpr int FULL = 2;

// A line the storage has no room for is stored once the player has made room
// (the page says how): the game waits for it, and never acts on an input the
// journal lacks.
bool appended(std::string_view line, bool input) {
    int r = page_journal_append(line.data(), static_cast<int>(line.size()), input ? 1 : 0);
    if (r == FULL) r = page_journal_room();
    return r == STORED;
}

}  // namespace

bool StorageSink::append(std::string_view line) {
    return appended(line, true);
}

bool StorageSink::append_end() {
    return appended(JOURNAL_END_LINE, false);
}

std::string stored_journal() {
    return page_data(PageData::JOURNAL);
}

bool store_journal(std::string_view text) {
    return page_journal_store(text.data(), static_cast<int>(text.size())) != 0;
}

void tell_inputs(std::size_t n) {
    page_journal_inputs(static_cast<int>(n));
}
