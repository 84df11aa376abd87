// The journal of a run: a small text file a person can read. A header names
// the format, the version of the rules the run is played under, the game's
// version, the seed and whether the title was shown; then one line per input
// in the order the game read it, and "end" when the program left through the
// main menu's exit. Pure: the bytes come and go through the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The format this program writes. Format 1, written by the game's version
// 1.2.0 before the rules had a number of their own, is still read: its
// header names the game's version in place of the rules.
inline constexpr int JOURNAL_FORMAT = 2;
inline constexpr std::string_view JOURNAL_MAGIC = "korolevstvo-journal";
// The only version that wrote format 1, and the rules it played by.
inline constexpr std::string_view JOURNAL_FORMAT_1_GAME = "1.2.0";
inline constexpr int JOURNAL_FORMAT_1_RULES = 1;

// The longest typed line a journal keeps, in bytes; a longer one is cut to it
// (at a character's start) before the game sees it. No player types so much
// at a number prompt, and the cap bounds what a reader must hold.
inline constexpr std::size_t JOURNAL_TYPED_MAX = 16384;
// The longest line the writer writes: "l " and a typed line of
// JOURNAL_TYPED_MAX bytes, each written as \xHH.
inline constexpr std::size_t JOURNAL_LINE_MAX = 2 + 4 * JOURNAL_TYPED_MAX;

// A line's number in a journal, from 1. Wide: a file may hold more lines than
// an int counts.
using JournalLineNo = std::int64_t;

struct JournalHeader {
    int format = JOURNAL_FORMAT;
    int rules = 0;     // the version of the rules the run is played under
    std::string game;  // the version of the game that began it, for information
    uint32_t seed = 0;
    bool title = true;  // the title screen was shown
    int lines() const { return format == 1 ? 4 : 5; }
};

// One input as the game received it: a key code from getch, or a typed line.
struct JournalRecord {
    bool is_line = false;
    int key = 0;                // 0 to 255
    std::string line;           // without its line end
    JournalLineNo line_no = 0;  // where it stands in the file
};

// What is wrong with a journal, and on which line (0: the file as a whole).
struct JournalError {
    JournalLineNo line = 0;
    std::string what;
};

// Reads a journal line by line from its bytes as they come, holding no more
// than one line: the header is checked before anything more is read, each
// record is checked as it is read, and a line longer than any the writer
// writes is refused at once. The reader is strict: a line is taken only if
// writing what was read gives the same line back, so a damaged journal is
// refused, never guessed at.
class JournalReader {
  public:
    // Puts up to n of the file's next bytes into buf and gives their count:
    // 0 at the end of the file, -1 when it cannot be read.
    using Read = std::function<long(char* buf, std::size_t n)>;
    explicit JournalReader(Read read) : read_(std::move(read)) {}

    // The header: false, with the reason, when the bytes are not a journal
    // this program reads.
    bool read_header(JournalHeader* h, JournalError* err);
    // The next record: false at the end of the journal (err->what empty) or
    // for a line that cannot be taken (err set).
    bool next(JournalRecord* r, JournalError* err);

    bool ended() const { return ended_; }  // the "end" line was read
    JournalLineNo end_line_no() const { return end_line_no_; }
    // Bytes up to the end of the last whole line read so far.
    std::size_t whole_len() const { return whole_len_; }
    // A last line without its line feed, left out (0: none); known at the end.
    JournalLineNo torn_line_no() const { return torn_line_no_; }

  private:
    enum class Got { LINE, TORN, END, TOO_LONG, FAILED };
    // The next line, without its line feed, into line_ (at most cap bytes).
    Got read_line(std::size_t cap);
    bool fill();

    Read read_;
    std::vector<char> buf_ = std::vector<char>(65536);
    std::size_t pos_ = 0, len_ = 0;
    bool eof_ = false, failed_ = false;
    std::string line_;      // a line gathered over the buffer's end
    std::string_view cur_;  // the line just read, in buf_ or in line_
    JournalLineNo line_no_ = 0;
    std::size_t whole_len_ = 0;
    JournalLineNo torn_line_no_ = 0;
    bool ended_ = false;
    JournalLineNo end_line_no_ = 0;
};

// A whole journal in memory (the tests, the fuzz target and the benchmarks).
struct Journal {
    JournalHeader header;
    std::vector<JournalRecord> records;
    bool ended = false;  // the "end" line is there
    JournalLineNo end_line_no = 0;
    std::size_t whole_len = 0;       // bytes up to the end of the last whole line
    JournalLineNo torn_line_no = 0;  // a last line without its line feed (0: none)
};

// Reads a journal from its bytes with JournalReader; false, with the reason,
// when they are not a journal this program reads. take, when given, sees each
// input before it is kept, and stops the reading with its reason in err by
// giving false.
using RecordCheck = std::function<bool(const JournalRecord& r, JournalError* err)>;
bool parse_journal(std::string_view bytes, Journal* out, JournalError* err,
                   const RecordCheck& take = nullptr);

// The lines the writer puts in the file, each with its line feed. The header
// is written in the header's format, so a journal of format 1 goes on in it.
std::string journal_header_lines(const JournalHeader& h);
std::string journal_key_line(int key);
std::string journal_text_line(std::string_view typed);
inline constexpr std::string_view JOURNAL_END_LINE = "end\n";

// A typed line as the journal keeps it: cut to JOURNAL_TYPED_MAX bytes, where
// a character begins.
std::string_view journal_typed_cut(std::string_view typed);

// A typed line as it stands in the journal: a backslash doubled, control bytes
// and bytes that begin no UTF-8 character as \xHH (upper-case), everything
// else as it is.
std::string escape_typed(std::string_view typed);
// The reverse; false for a text that escape_typed could not have written.
bool unescape_typed(std::string_view text, std::string* typed);
