// Feeding the game from a journal, and recording what it reads live.
#include "console/journal/journal_console.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

bool JournalWriter::append(std::string_view line) {
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0 && !failed_) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            errno_ = n < 0 ? errno : ENOSPC;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
        unsynced_ = true;
    }
    return !failed_;
}

bool JournalWriter::sync() {
    if (failed_) return false;
    if (!unsynced_) return true;  // nothing new since the last sync
    unsynced_ = false;
    if (::fdatasync(fd_) != 0 && errno != EINVAL) {
        failed_ = true;
        errno_ = errno;
    }
    return !failed_;
}

JournalConsole::JournalConsole(Console& out, std::vector<JournalRecord> feed, AtEnd at_end)
    : out_(out), feed_(std::move(feed)), at_end_(at_end) {
    live_ = feed_.empty() && at_end_ == AtEnd::LIVE;
}

void JournalConsole::keep(Op op) {
    if (op.kind == Op::CLEAR) {
        screen_.clear();
        screen_.push_back({Op::COLOUR, colour_, 0, {}});
    }
    screen_.push_back(std::move(op));
}

bool JournalConsole::quiet() const {
    return silent_ && !live_;
}

void JournalConsole::clrscr() {
    if (quiet()) return keep({Op::CLEAR, 0, 0, {}});
    out_.clrscr();
}

void JournalConsole::gotoxy(int x, int y) {
    if (quiet()) return keep({Op::MOVE, x, y, {}});
    out_.gotoxy(x, y);
}

void JournalConsole::textcolor(int colour) {
    colour_ = colour;
    if (quiet()) return keep({Op::COLOUR, colour, 0, {}});
    out_.textcolor(colour);
}

void JournalConsole::write(std::string_view text) {
    if (quiet()) return keep({Op::WRITE, 0, 0, std::string(text)});
    out_.write(text);
}

void JournalConsole::cputs(std::string_view text) {
    if (quiet()) return keep({Op::CPUTS, 0, 0, std::string(text)});
    out_.cputs(text);
}

// The screen as the game left it, drawn on the real console in one go.
void JournalConsole::go_live() {
    live_ = true;
    for (const Op& op : screen_) {
        switch (op.kind) {
            case Op::CLEAR:
                out_.clrscr();
                break;
            case Op::MOVE:
                out_.gotoxy(op.a, op.b);
                break;
            case Op::COLOUR:
                out_.textcolor(op.a);
                break;
            case Op::WRITE:
                out_.write(op.text);
                break;
            case Op::CPUTS:
                out_.cputs(op.text);
                break;
        }
    }
    screen_.clear();
    screen_.shrink_to_fit();
}

const JournalRecord* JournalConsole::next(bool line) {
    if (live_) return nullptr;
    if (pos_ < feed_.size()) {
        const JournalRecord& r = feed_[pos_];
        if (r.is_line != line)
            throw JournalError{r.line_no, line ? "клавиша там, где игра ждёт строку ввода"
                                               : "строка ввода там, где игра ждёт клавишу"};
        ++pos_;
        if (pace_ms_ > 0) out_.delay(pace_ms_);
        return &r;
    }
    switch (at_end_) {
        case AtEnd::STOP:
            throw JournalUsedUp{};
        case AtEnd::QUIT:
            throw GameExit{0};
        case AtEnd::ASK_KEY:
            out_.write("\n\nЗапись окончена. Нажмите любую клавишу...");
            if (out_.getch() == 0) out_.getch();
            throw GameExit{0};
        case AtEnd::LIVE:
            go_live();
            break;
    }
    return nullptr;
}

// A live input goes to the journal first; when it cannot, the run ends here,
// so that the game never acts on an input the journal lacks.
void JournalConsole::record(const std::string& line) {
    if (writer_ && !writer_->append(line)) {
        interrupted_ = true;
        throw GameExit{1};
    }
}

int JournalConsole::getch() {
    if (const JournalRecord* r = next(false)) return r->key;
    const int c = below([&] { return out_.getch(); });
    record(journal_key_line(c));
    return c;
}

std::string JournalConsole::read_line() {
    if (const JournalRecord* r = next(true)) {
        // Shown as the line editor leaves it: the text, then the Enter.
        write(r->line + "\n");
        return r->line;
    }
    std::string s = below([&] { return out_.read_line(); });
    record(journal_text_line(s));
    return s;
}

void JournalConsole::delay(int ms) {
    if (quiet()) return;
    below([&] { out_.delay(ms); });
}
