// The journal of a run: a small text file a person can read. A header names
// the format, the game's version, the seed and whether the title was shown;
// then one line per input in the order the game read it, and "end" when the
// program left through the main menu's exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int JOURNAL_FORMAT = 1;
inline constexpr std::string_view JOURNAL_MAGIC = "korolevstvo-journal";

struct JournalHeader {
    std::string game;  // the version of the game that wrote it
    uint32_t seed = 0;
    bool title = true;  // the title screen was shown
};

// One input as the game received it: a key code from getch, or a typed line.
struct JournalRecord {
    bool is_line = false;
    int key = 0;       // 0 to 255
    std::string line;  // without its line end
    int line_no = 0;   // where it stands in the file, from 1
};

struct Journal {
    JournalHeader header;
    std::vector<JournalRecord> records;
    bool ended = false;  // the "end" line is there
    int end_line_no = 0;
    std::size_t whole_len = 0;  // bytes up to the end of the last whole line
    int torn_line_no = 0;       // a last line without its line feed (0: none)
};

// What is wrong with a journal, and on which line (0: the file as a whole).
struct JournalError {
    int line = 0;
    std::string what;
};

// Reads a journal written by this game's version. A last line without its line
// feed is left out and told in torn_line_no. False, with the reason, when the
// bytes are not such a journal.
bool parse_journal(std::string_view bytes, std::string_view game_version, Journal* out,
                   JournalError* err);

// The lines the writer puts in the file, each with its line feed.
std::string journal_header_lines(const JournalHeader& h);
std::string journal_key_line(int key);
std::string journal_text_line(std::string_view typed);
inline constexpr std::string_view JOURNAL_END_LINE = "end\n";

// A typed line as it stands in the journal: a backslash doubled, control bytes
// and bytes that begin no UTF-8 character as \xHH, everything else as it is.
std::string escape_typed(std::string_view typed);
// The reverse; false for a text that escape_typed could not have written.
bool unescape_typed(std::string_view text, std::string* typed);
