// The consoles a journal is kept and played through. One wrapper stands
// between the game and the real console: it feeds the game the journal's
// inputs first, then (when asked) reads live ones and records each before the
// game acts on it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/journal/journal_format.h"

// Where the journal's lines go as the game reads its live inputs: a file, or
// the storage of a browser page.
class JournalSink {
  public:
    virtual ~JournalSink() = default;
    // Keeps the line whole; false (and nothing more is kept) on an error.
    virtual bool append(std::string_view line) = 0;
};

// Appends the journal's lines to its file, each with one write(2).
class JournalWriter : public JournalSink {
  public:
    explicit JournalWriter(int fd) : fd_(fd) {}
    // Writes the line whole; false (and nothing more is written) on an error.
    bool append(std::string_view line) override;
    // Makes what was written since the last sync durable; false on an error.
    bool sync();
    bool failed() const { return failed_; }
    // The reason of the first failure, as the system tells it.
    int error() const { return errno_; }

  private:
    int fd_;
    bool failed_ = false;
    bool unsynced_ = false;
    int errno_ = 0;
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

    JournalConsole(Console& out, std::vector<JournalRecord> feed, AtEnd at_end);

    // Live inputs are written to the journal before the game gets them.
    void set_writer(JournalSink* w) { writer_ = w; }
    // While the journal is fed, nothing is drawn: what was written since the
    // last clear is kept and drawn at once when the console goes live.
    void set_silent(bool silent) { silent_ = silent; }
    // A pause before each input of the journal (a replay at a steady pace).
    void set_pace(int ms) { pace_ms_ = ms; }

    // How many of the journal's inputs the game has taken.
    std::size_t fed() const { return pos_; }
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
    // Calls the console below; an exit it throws (the end of input, a signal)
    // marks the run as interrupted on its way out.
    template <typename Call>
    auto below(Call call) {
        try {
            return call();
        } catch (...) {
            interrupted_ = true;
            throw;
        }
    }

    struct Op {
        enum Kind { CLEAR, MOVE, COLOUR, WRITE, CPUTS } kind;
        int a = 0, b = 0;
        std::string text;
    };
    void keep(Op op);

    Console& out_;
    std::vector<JournalRecord> feed_;
    std::size_t pos_ = 0;
    AtEnd at_end_;
    bool live_ = false;
    bool silent_ = false;
    int pace_ms_ = 0;
    int colour_ = 7;
    JournalSink* writer_ = nullptr;
    bool interrupted_ = false;
    std::vector<Op> screen_;  // since the last clear, while silent
};
