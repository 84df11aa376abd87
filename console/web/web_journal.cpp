// The page's journal in local storage; the page's script keeps the text and
// counts its inputs (the tests wait on the count).
#include "console/web/web_journal.h"

#include <emscripten.h>

#include "console/web/web_page.h"

namespace {

EM_JS(int, page_journal_append, (const char* line, int len, int input),
      { return Module.page.journalAppend(UTF8ToString(line, len), input != 0) ? 1 : 0; });
EM_JS(int, page_journal_store, (const char* text, int len),
      { return Module.page.journalStore(UTF8ToString(text, len)) ? 1 : 0; });
EM_JS(void, page_journal_inputs, (int n), { Module.page.journalInputs(n); });

}  // namespace

bool StorageSink::append(std::string_view line) {
    return page_journal_append(line.data(), static_cast<int>(line.size()), 1) != 0;
}

bool StorageSink::append_end() {
    return page_journal_append(JOURNAL_END_LINE.data(), static_cast<int>(JOURNAL_END_LINE.size()),
                               0) != 0;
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
