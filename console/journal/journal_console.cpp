// Feeding the game from a journal, recording what it reads live, and the keys
// of a replay on screen.
#include "console/journal/journal_console.h"

#include <algorithm>
#include <utility>

#include "console/dialog.h"
#include "console/journal/journal_mode.h"
#include "console/line_editor.h"
#include "console/screen_buffer.h"
#include "console/utf8.h"

namespace {

// What the game draws while silent is kept as it was drawn, since the last
// clear. A screen that is never cleared (a crafted journal that makes the game
// say the same thing a million times) is folded into the screen it shows once
// the kept drawing passes these bounds, so that it stays small.
constexpr std::size_t KEPT_OPS_MAX = 16384;
constexpr std::size_t KEPT_BYTES_MAX = std::size_t{1} << 20;

// The keys of a replay on screen (PC codes).
constexpr int KEY_SPACE = 32, KEY_ENTER = 13, KEY_ESC = 27, KEY_RIGHT = 77;
// How long the second code of an extended key may keep us: it comes with the first.
constexpr int SECOND_CODE_MS = 50;

// A journal's typed line as the line editor shows it when it is typed live:
// the characters it keeps, a Tab as a blank. Controls, C1 controls, the
// invisible marks that turn text around and bytes that are not UTF-8 never
// reach the screen, whatever a file holds.
std::string as_echoed(std::string_view line) {
    std::string out;
    for (char32_t c : utf8_decode(line)) {
        if (c == U'\t') c = U' ';
        if (!line_shows(c)) continue;
        out += utf8_encode(c);
    }
    return out;
}

}  // namespace

const JournalRecord* ReaderSource::next() {
    if (taken_ >= limit_) return nullptr;
    if (!reader_.next(&record_, &error_)) {
        if (!error_.what.empty()) throw error_;
        return nullptr;
    }
    ++taken_;
    return &record_;
}

JournalConsole::JournalConsole(Console& out, RecordSource& feed, AtEnd at_end)
    : out_(out), feed_(feed), at_end_(at_end) {}

void JournalConsole::set_replay(int pace_ms) {
    replay_ = true;
    pace_ms_ = pace_ms;
}

void JournalConsole::set_note(std::string line, bool (*elsewhere)()) {
    note_ = std::move(line);
    note_elsewhere_fn_ = elsewhere;
    note_pending_ = true;
}

void JournalConsole::keep(Op op) {
    if (op.kind == Op::CLEAR) {
        kept_.clear();
        kept_bytes_ = 0;
        kept_.push_back({Op::COLOUR, colour_, 0, {}});
    }
    kept_bytes_ += op.text.size();
    kept_.push_back(std::move(op));
    if (kept_.size() > KEPT_OPS_MAX || kept_bytes_ > KEPT_BYTES_MAX) {
        if (!trim_kept()) compact_kept();
    }
}

// Text that has scrolled off the screen for good: once the drawing since the
// last cursor move holds a screenful of line breaks, nothing drawn before them
// is on the screen any more, wherever it stood, and only the text from the
// line after the screenful's first break on is kept. False when a move comes
// first.
bool JournalConsole::trim_kept() {
    int breaks = 0;
    for (std::size_t i = kept_.size(); i-- > 0;) {
        const Op& op = kept_[i];
        if (op.kind == Op::MOVE || op.kind == Op::CLEAR) return false;
        if (op.kind == Op::COLOUR) continue;
        for (std::size_t k = op.text.size(); k-- > 0;) {
            if (op.text[k] != '\n' || ++breaks <= ScreenBuffer::ROWS) continue;
            int colour = 7;  // the console's own, before anything set it
            for (std::size_t j = i; j-- > 0;) {
                if (kept_[j].kind == Op::COLOUR) {
                    colour = kept_[j].a;
                    break;
                }
            }
            std::vector<Op> ops;
            ops.push_back({Op::CLEAR, 0, 0, {}});
            ops.push_back({Op::COLOUR, colour, 0, {}});
            ops.push_back({op.kind, 0, 0, op.text.substr(k + 1)});
            for (std::size_t j = i + 1; j < kept_.size(); ++j) ops.push_back(std::move(kept_[j]));
            kept_ = std::move(ops);
            kept_bytes_ = 0;
            for (const Op& o : kept_) kept_bytes_ += o.text.size();
            return true;
        }
    }
    return false;
}

// The kept drawing replaced by the screen it makes: each row's text in its
// colours, then the cursor and the colour where the game left them.
void JournalConsole::compact_kept() {
    ScreenBuffer screen;
    for (const Op& op : kept_) {
        switch (op.kind) {
            case Op::CLEAR:
                screen.clrscr();
                break;
            case Op::MOVE:
                screen.gotoxy(op.a - 1, op.b - 1);
                break;
            case Op::COLOUR:
                screen.set_colour(op.a);
                break;
            case Op::WRITE:
            case Op::CPUTS:
                screen.write(op.text);
                break;
        }
    }
    std::vector<Op> ops;
    ops.push_back({Op::CLEAR, 0, 0, {}});
    std::size_t bytes = 0;
    for (int r = 0; r < ScreenBuffer::ROWS; ++r) {
        int last = ScreenBuffer::COLS - 1;
        while (last >= 0 && screen.at(last, r).ch == U' ') --last;
        if (last < 0) continue;
        ops.push_back({Op::MOVE, 1, r + 1, {}});
        for (int c = 0; c <= last;) {
            const int colour = static_cast<int>(screen.at(c, r).colour);
            std::string text;
            for (; c <= last && static_cast<int>(screen.at(c, r).colour) == colour; ++c)
                text += utf8_encode(screen.at(c, r).ch);
            bytes += text.size();
            ops.push_back({Op::COLOUR, colour, 0, {}});
            ops.push_back({Op::WRITE, 0, 0, std::move(text)});
        }
    }
    ops.push_back({Op::MOVE, screen.cursor_col() + 1, screen.cursor_row() + 1, {}});
    ops.push_back({Op::COLOUR, screen.colour(), 0, {}});
    kept_ = std::move(ops);
    kept_bytes_ = bytes;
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
    for (const Op& op : kept_) {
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
    kept_.clear();
    kept_.shrink_to_fit();
}

const JournalRecord* JournalConsole::next(bool line) {
    if (live_) return nullptr;
    if (const JournalRecord* r = feed_.next()) {
        if (r->is_line != line)
            throw JournalError{r->line_no, line ? "клавиша там, где игра ждёт строку ввода"
                                                : "строка ввода там, где игра ждёт клавишу"};
        ++fed_;
        if (replay_) replay_wait(pace_ms_, true);
        skip_ = false;
        return r;
    }
    switch (at_end_) {
        case AtEnd::STOP:
            throw JournalUsedUp{};
        case AtEnd::QUIT:
            throw GameExit{0};
        case AtEnd::ASK_KEY:
            // A key typed before the line shows does not answer it.
            out_.drop_typed();
            out_.write("\n\nЗапись окончена. Нажмите любую клавишу...");
            wait_key(out_);
            end_replay(0);
        case AtEnd::LIVE:
            go_live();
            break;
    }
    return nullptr;
}

// ---- A replay on screen ----

void JournalConsole::replay_wait(int ms, bool pace) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // The pause before an input follows the pace as + and - change it.
    const auto left_ms = [&] {
        const auto end = start + std::chrono::milliseconds(pace ? pace_ms_ : ms);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    };
    try {
        while (!skip_) {
            const int key = out_.key_within(paused_ ? -1 : left_ms());
            if (key >= 0) {
                replay_key(key);
                continue;
            }
            if (!paused_) return;
        }
    } catch (const GameExit&) {
        // Ctrl-C or a hang-up: what was typed does not go on to the shell.
        interrupted_ = true;
        out_.drop_typed();
        throw;
    }
}

void JournalConsole::replay_key(int key) {
    switch (key) {
        case 0:
            if (out_.key_within(SECOND_CODE_MS) == KEY_RIGHT) skip_ = true;
            break;
        case KEY_ENTER:
            skip_ = true;
            break;
        case KEY_SPACE:
            paused_ = !paused_;
            out_.status(paused_ ? "Пауза. Пробел — дальше, Enter — следующий ввод, q — конец."
                                : "");
            break;
        case '+':
            pace_ms_ /= 2;
            break;
        case '-':
            pace_ms_ = std::clamp(pace_ms_ * 2, 1, REPLAY_PACE_MAX_MS);
            break;
        case 'q':
        case 'Q':
        case KEY_ESC:
            end_replay(0);
        default:
            break;  // any other key is the replay's, and does nothing
    }
}

void JournalConsole::end_replay(int status) {
    out_.drop_typed();
    throw GameExit{status};
}

// ---- Live input ----

// A live input goes to the journal first; when it cannot, the run ends here,
// so that the game never acts on an input the journal lacks.
void JournalConsole::record(const std::string& line) {
    if (sink_ && !sink_->append(line)) {
        interrupted_ = true;
        throw GameExit{1};
    }
}

// A note waiting for the player is shown as the game waits for them.
void JournalConsole::before_live_read() {
    if (!note_pending_) return;
    note_pending_ = false;
    if (!out_.note(note_) && note_elsewhere_fn_) note_elsewhere_ = note_elsewhere_fn_();
}

int JournalConsole::getch() {
    if (const JournalRecord* r = next(false)) return r->key;
    before_live_read();
    const int c = below([&] { return out_.getch(); });
    record(journal_key_line(c));
    return c;
}

std::string JournalConsole::read_line() {
    if (const JournalRecord* r = next(true)) {
        // Shown as the line editor leaves it: the text, then the Enter.
        write(as_echoed(r->line) + "\n");
        return r->line;
    }
    before_live_read();
    std::string s(journal_typed_cut(below([&] { return out_.read_line(); })));
    record(journal_text_line(s));
    return s;
}

void JournalConsole::delay(int ms) {
    if (quiet()) return;
    if (replay_) return replay_wait(ms, false);
    below([&] { out_.delay(ms); });
}
