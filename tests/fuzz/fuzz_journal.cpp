// The journal reader's fuzz target: arbitrary bytes as a journal file. The
// reader must never crash; what it accepts must read back the same once
// written out again, and must play through the game (or be refused) without
// crashing, as --resume and --replay do before they touch anything.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/journal/journal_check.h"
#include "console/journal/journal_format.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// The journal as the writer would write it.
std::string written(const Journal& j) {
    std::string s = journal_header_lines(j.header);
    for (const JournalRecord& r : j.records)
        s += r.is_line ? journal_text_line(r.line) : journal_key_line(r.key);
    if (j.ended) s += JOURNAL_END_LINE;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Any bytes typed on a line are kept in the journal and read back the same.
    std::string back;
    if (!unescape_typed(escape_typed(bytes), &back) || back != bytes)
        fail("a typed line does not read back the same");

    Journal j;
    JournalError err;
    if (!parse_journal(bytes, &j, &err)) {
        if (err.what.empty()) fail("a refusal without a reason");
        return 0;
    }
    if (j.whole_len > size) fail("whole_len beyond the file");
    if ((j.torn_line_no != 0) != (j.whole_len < size)) fail("a torn line not told");
    JournalLineNo last = j.header.lines();
    for (const JournalRecord& r : j.records) {
        if (r.line_no <= last) fail("records out of order");
        last = r.line_no;
        if (!r.is_line && (r.key < 0 || r.key > 255)) fail("a key code out of range");
    }
    const std::string again = written(j);
    if (again != bytes.substr(0, j.whole_len))
        fail("an accepted journal is not what the writer writes");

    bool exited = false;
    if (!check_journal(j, &exited, &err)) {
        if (err.line <= j.header.lines() || err.what.empty()) fail("a refusal without its line");
    } else if (j.ended && !exited) {
        fail("a journal ending in \"end\" accepted for a run that did not end");
    }
    return 0;
}
