// The consoles a journal is kept and played through. One wrapper stands
// between the game and the real console: it feeds the game the journal's
// inputs first, then (when asked) reads live ones and records each before the
// game acts on it. Pure: the journal's lines come from a source and go to a
// sink that the platform gives.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/journal/journal_format.h"

// Where a live input's line goes before the game acts on it.
class JournalSink {
  public:
    virtual ~JournalSink() = default;
    // Keeps the line whole; false when it cannot, and the run then ends.
    virtual bool append(std::string_view line) = 0;
};

// Where the journal's inputs come from, one at a time.
class RecordSource {
  public:
    virtual ~RecordSource() = default;
    // The next input, or nullptr when there is none left. Throws JournalError
    // for a line that cannot be taken.
    virtual const JournalRecord* next() = 0;
    // Once next() gave nullptr: the line of the "end" that closes the
    // journal, or 0 when there is none.
    virtual JournalLineNo end_line_no() const = 0;
};

// The inputs of a journal read whole into memory.
class RecordList : public RecordSource {
  public:
    explicit RecordList(const Journal& j) : j_(j) {}
    const JournalRecord* next() override {
        return pos_ < j_.records.size() ? &j_.records[pos_++] : nullptr;
    }
    JournalLineNo end_line_no() const override { return j_.ended ? j_.end_line_no : 0; }

  private:
    const Journal& j_;
    std::size_t pos_ = 0;
};

// The inputs as a reader takes them from the file, after its header: at most
// `limit` of them (those the check of the journal played through).
class ReaderSource : public RecordSource {
  public:
    explicit ReaderSource(JournalReader& reader, std::size_t limit = SIZE_MAX)
        : reader_(reader), limit_(limit) {}
    const JournalRecord* next() override;
    JournalLineNo end_line_no() const override {
        return reader_.ended() ? reader_.end_line_no() : 0;
    }

  private:
    JournalReader& reader_;
    std::size_t limit_;
    std::size_t taken_ = 0;
    JournalRecord record_;
    JournalError error_;
};

// A console that draws nothing and reads nothing (the check of a journal).
class NullConsole : public Console {
  public:
    void clrscr() override {}
    void gotoxy(int, int) override {}
    void textcolor(int) override {}
    void write(std::string_view) override {}
    int getch() override { throw GameExit{0}; }
    std::string read_line() override { throw GameExit{0}; }
    void delay(int) override {}
};

// Thrown when the journal's inputs are used up and the console was told to stop.
struct JournalUsedUp {};

class JournalConsole : public Console {
  public:
    // What happens when the game asks for more than the journal holds.
    enum class AtEnd {
        STOP,     // throw JournalUsedUp (checking a journal)
        LIVE,     // read from the console from now on (recording, resuming)
        ASK_KEY,  // say the record is over, wait for a key, end (a replay on screen)
        QUIT,     // end as at the end of input (a replay in plain text)
    };

    JournalConsole(Console& out, RecordSource& feed, AtEnd at_end);

    // Live inputs go to the journal before the game gets them.
    void set_sink(JournalSink* s) { sink_ = s; }
    // While the journal is fed, nothing is drawn: what was written since the
    // last clear is kept and drawn at once when the console goes live.
    void set_silent(bool silent) { silent_ = silent; }
    // A replay on screen: a pause before each input, and the keys typed
    // meanwhile steer it (Space pauses and goes on, + and - halve and double
    // the pause, Right or Enter shows the next input at once, q or Esc ends).
    void set_replay(int pace_ms);

    // A line of the program's own for the player, shown under the game's
    // screen before the next live input is read; where the console below has
    // no room for it, elsewhere() is called to tell it another way, and says
    // whether it could.
    void set_note(std::string line, bool (*elsewhere)() = nullptr);
    bool note_told_elsewhere() const { return note_elsewhere_; }

    // How many of the journal's inputs the game has taken.
    std::size_t fed() const { return fed_; }
    // Whether the journal's inputs are used up and the console reads live ones.
    bool live() const { return live_ || !silent_; }
    // Whether the real console ended the run (end of input, a signal, a
    // failed write): then the run did not leave through the menu.
    bool interrupted() const { return interrupted_; }

    void clrscr() override;
    void gotoxy(int x, int y) override;
    void textcolor(int colour) override;
    void write(std::string_view text) override;
    void cputs(std::string_view text) override;
    int getch() override;
    std::string read_line() override;
    void delay(int ms) override;
    // Frames drawn one over another are seen as motion where the real console
    // shows them so: a text stream gets the title's last frame, as without a journal.
    bool animates() const override { return out_.animates(); }

  private:
    // The journal's next input; false when there is none left and the console
    // has gone live. Throws when the input is not of the kind the game reads.
    const JournalRecord* next(bool line);
    void go_live();
    bool quiet() const;
    void record(const std::string& line);
    void before_live_read();
    // A wait of a replay on screen (the pause before an input, or one of
    // the game's own), meeting the keys typed meanwhile.
    void replay_wait(int ms, bool pace);
    void replay_key(int key);
    [[noreturn]] void end_replay(int status);
    // Calls the console below; whatever it throws (the exit at the end of
    // input, on a signal) marks the run as interrupted on its way out.
    template <typename Call>
    auto below(Call call) {
        try {
            return call();
        } catch (...) {
            interrupted_ = true;
            throw;
        }
    }

    // What the game drew while silent, since the last clear.
    struct Op {
        enum Kind { CLEAR, MOVE, COLOUR, WRITE, CPUTS } kind;
        int a = 0, b = 0;
        std::string text;
    };
    void keep(Op op);
    bool trim_kept();
    void compact_kept();

    Console& out_;
    RecordSource& feed_;
    std::size_t fed_ = 0;
    AtEnd at_end_;
    bool live_ = false;
    bool silent_ = false;
    int colour_ = 7;
    JournalSink* sink_ = nullptr;
    bool interrupted_ = false;
    std::vector<Op> kept_;
    std::size_t kept_bytes_ = 0;

    bool replay_ = false;
    int pace_ms_ = 0;
    bool paused_ = false;
    bool skip_ = false;  // Right or Enter: no more waiting until the next input

    std::string note_;
    bool (*note_elsewhere_fn_)() = nullptr;
    bool note_elsewhere_ = false;
    bool note_pending_ = false;
};
