// The plain console. A cursor move or a clear becomes a line break (unless the
// output already stands at the start of a line); colour and pauses do nothing.
#include "console/plain/plain_console.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cwchar>
#include <string>
#include <vector>

#include "console/posix/crash_restore.h"
#include "console/posix/signals.h"
#include "console/posix/write_all.h"
#include "console/utf8.h"

namespace {

// The columns a character takes on a terminal: two for the wide characters
// of East Asian scripts and for emoji, none for a combining mark, else one.
int columns_of(char32_t c) {
    const int w = ::wcwidth(static_cast<wchar_t>(c));
    if (w >= 0) return w;
    if ((c >= 0x0300 && c < 0x0370) || (c >= 0x200B && c <= 0x200F)) return 0;
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
                      (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

// Where a character of the typed line stands on the terminal: its row
// (counted from the prompt's) and column.
struct Spot {
    int row = 0, col = 0;
};

// Where each character of the line starts on a terminal width columns wide,
// the line begun at column start; *end: where the cursor stands after it. A
// line that fills its row ends at the start of the next: the echo makes the
// terminal go there (it would otherwise wait at the last column to wrap). A
// wide character that does not fit at a row's end goes to the next row, as
// terminals put it.
std::vector<Spot> lay_out(int start, const std::u32string& line, int width, Spot* end) {
    Spot at{start / width, start % width};
    std::vector<Spot> spots;
    for (const char32_t c : line) {
        const int w = columns_of(c);
        if (at.col + w > width) at = {at.row + 1, 0};
        spots.push_back(at);
        at.col += w;
    }
    *end = at.col >= width ? Spot{at.row + 1, 0} : at;
    return spots;
}

// What takes back the last `erased` characters of the line as the terminal
// shows it: a character on the cursor's row with Backspaces over its columns;
// across the right margin, which Backspace does not go back over, the cursor
// goes up to the row above and to the character's column, and the rest of
// that row is cleared.
std::string erasing(int start, const std::u32string& line, std::size_t erased, int width) {
    Spot cursor;
    const std::vector<Spot> spots = lay_out(start, line, width, &cursor);
    std::string out;
    for (std::size_t k = line.size(); k-- > line.size() - erased;) {
        const Spot& at = spots[k];
        const int w = cursor.row == at.row ? cursor.col - at.col : 0;
        if (cursor.row == at.row) {
            out += std::string(static_cast<std::size_t>(w), '\b') +
                   std::string(static_cast<std::size_t>(w), ' ') +
                   std::string(static_cast<std::size_t>(w), '\b');
        } else {
            if (cursor.row > at.row) out += "\x1b[" + std::to_string(cursor.row - at.row) + "A";
            out += "\r";
            if (at.col > 0) out += "\x1b[" + std::to_string(at.col) + "C";
            out += "\x1b[K";
        }
        cursor = at;
    }
    // A wide character taken back from the start of a row leaves the cursor
    // there, while the line now ends on the row above.
    Spot end;
    lay_out(start, line.substr(0, line.size() - erased), width, &end);
    if (end.row != cursor.row || end.col != cursor.col) {
        if (cursor.row > end.row) out += "\x1b[" + std::to_string(cursor.row - end.row) + "A";
        out += "\r";
        if (end.col > 0) out += "\x1b[" + std::to_string(end.col) + "C";
    }
    return out;
}

}  // namespace

// ---- Standard input ----

// Waits up to ms (ms < 0: without end) for bytes; true once there are some or
// the input has ended, false when the time ran out.
bool FdSource::fill(int ms) {
    while (pos_ >= len_) {
        if (ended_) return true;
        check_exit_signal();
        const int w = wait_fd(fd_, ms, true, reader_fd_);
        if (w == 2) throw GameExit{EXIT_READER_GONE};
        if (w == 0) return false;
        if (w < 0) {
            check_exit_signal();
            if (take_suspend()) {
                if (stops_) {
                    take_typed();
                    stops_->stop();
                } else {
                    suspend_self();
                }
            }
            // A continue also comes as a resize, which the plain console has no use for.
            take_resize();
            if (take_continue() && stops_) stops_->continued();
            continue;
        }
        const ssize_t n = ::read(fd_, buf_, sizeof buf_);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            // A read that fails or gives nothing is the end of input, never retried.
            ended_ = true;
            return true;
        }
        pos_ = 0;
        len_ = static_cast<std::size_t>(n);
    }
    return true;
}

int FdSource::peek() {
    fill(-1);
    return pos_ < len_ ? buf_[pos_] : -1;
}

bool FdSource::arrives_within(int ms) {
    return fill(ms);
}

// Ctrl-Z on a terminal that keeps what was typed (NOFLSH): the bytes not yet
// read are taken now, before the shell reads the terminal, and count after
// the continue as if typed then.
void FdSource::take_typed() {
    if (pos_ < len_) return;  // only an empty buffer is ever waited on
    int waiting = 0;
    if (ioctl(fd_, FIONREAD, &waiting) != 0 || waiting <= 0) return;
    const std::size_t want = static_cast<std::size_t>(waiting) < sizeof buf_
                                 ? static_cast<std::size_t>(waiting)
                                 : sizeof buf_;
    const ssize_t n = ::read(fd_, buf_, want);
    if (n > 0) {
        pos_ = 0;
        len_ = static_cast<std::size_t>(n);
    }
}

// ---- Standard output ----

FdSink::FdSink(int fd) : fd_(fd), terminal_(isatty(fd) != 0) {}

void FdSink::write(std::string_view bytes) {
    if (len_ + bytes.size() > sizeof buf_) flush();
    if (bytes.size() > sizeof buf_) {
        write_out(bytes);  // too long to hold: out as it stands
        return;
    }
    bytes.copy(buf_ + len_, bytes.size());
    len_ += bytes.size();
}

bool FdSink::flush() {
    write_out(std::string_view(buf_, len_));
    len_ = 0;
    return error_ == 0;
}

// A failed write fails every later one.
void FdSink::write_out(std::string_view bytes) {
    if (error_ == 0) error_ = write_all(fd_, bytes);
}

int FdSink::failure() const {
    if (error_ == 0) return 0;
    if (error_ == EPIPE) return EXIT_READER_GONE;
    if (error_ == EIO && terminal_) return EXIT_HANG_UP;
    return EXIT_WRITE_FAILED;
}

// ---- The console ----

// The terminal standard input is: the mode it was found in, given back on
// every exit and while the program is stopped, and the raw mode of the reads.
struct PlainConsole::Terminal {
    int fd;
    struct termios found;
    struct termios raw;
    bool raw_now = false;  // from the first read on
    int echo_fd;           // where typed lines are echoed: the terminal, or -1 for standard output
};

PlainConsole::PlainConsole(ByteSource& in, ByteSink& out, bool echo_lines, int tty_fd)
    : in_(in), out_(out), echo_(echo_lines) {
    if (tty_fd < 0) return;
    struct termios found {};
    if (tcgetattr(tty_fd, &found) != 0) return;
    term_ = std::make_unique<Terminal>();
    term_->fd = tty_fd;
    term_->found = found;
    term_->raw = found;
    // Keys at once and unechoed; Ctrl-C and Ctrl-Z still make their signals,
    // and what was typed before a Ctrl-Z stays (NOFLSH) to be kept.
    term_->raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    term_->raw.c_lflag |= NOFLSH;
    term_->raw.c_cc[VMIN] = 1;
    term_->raw.c_cc[VTIME] = 0;
    const int access = fcntl(tty_fd, F_GETFL);
    term_->echo_fd = access >= 0 && (access & O_ACCMODE) != O_RDONLY ? tty_fd : -1;
    arm_crash_restore(&term_->found, "");
}

PlainConsole::~PlainConsole() {
    restore();
    if (term_) disarm_crash_restore();
}

void PlainConsole::restore() {
    // The shell's prompt is not glued to the last prompt of the game.
    if (!at_line_start_) {
        line_break();
        out_.flush();
    }
    if (term_ && term_->raw_now) {
        term_->raw_now = false;
        tcsetattr(term_->fd, TCSAFLUSH, &term_->found);
    }
}

void PlainConsole::flush_out() {
    if (!out_.flush()) throw GameExit{out_.failure()};
}

void PlainConsole::line_break() {
    note_line_break();
    if (!at_line_start_) {
        out_.write("\n");
        at_line_start_ = true;
        column_ = 0;
    }
}

void PlainConsole::clrscr() {
    line_break();
    question_.clear();
    answered_ = false;
}

void PlainConsole::gotoxy(int, int) {
    line_break();
}

void PlainConsole::write(std::string_view text) {
    if (text.empty()) return;
    const std::size_t last_break = text.rfind('\n');
    if (last_break != std::string_view::npos) column_ = 0;
    for (const char32_t c :
         utf8_decode(last_break == std::string_view::npos ? text : text.substr(last_break + 1)))
        column_ += columns_of(c);
    out_.write(text);
    if (const int status = out_.failure()) throw GameExit{status};
    at_line_start_ = text.back() == '\n';
    note_text(text);
}

// ---- The question being asked ----

// Kept only where a continue can need it: with a terminal to write it on.
void PlainConsole::note_text(std::string_view text) {
    if (!term_) return;
    for (const char c : text) {
        if (c != '\n') {
            question_ += c;
        } else if (answered_ || question_.empty() || question_.back() == '\n') {
            // The line of an answer, or a blank line, ends what was asked before.
            question_.clear();
            answered_ = false;
        } else {
            question_ += c;
        }
    }
}

void PlainConsole::note_line_break() {
    if (!term_ || question_.empty() || question_.back() == '\n') return;
    note_text("\n");
}

// ---- Reading ----

int PlainConsole::next_byte() {
    const int c = in_.get();
    if (c < 0) {
        flush_out();
        // A terminal's input never ends but by a hang-up.
        throw GameExit{term_ ? EXIT_HANG_UP : 0};
    }
    return c;
}

int PlainConsole::getch() {
    if (!term_) {
        flush_out();
        return stream_key();
    }
    // Raw before the prompt goes out: a key typed as soon as it shows is not echoed.
    raw_mode();
    flush_out();
    int code = 0;
    char32_t ch = 0;
    next_key(&code, &ch);
    answered_ = true;
    return code;
}

std::string PlainConsole::read_line() {
    if (!term_) {
        flush_out();
        return stream_line();
    }
    raw_mode();
    flush_out();
    LineEditor line;
    typing_ = &line;
    const int start = column_;
    struct Typed {
        const LineEditor** typing;
        ~Typed() { *typing = nullptr; }
    } typed{&typing_};
    for (;;) {
        int code = 0;
        char32_t ch = 0;
        next_key(&code, &ch);
        const bool shows = line_shows(ch);
        const std::u32string before = line.line();
        const LineEditor::Echo e = line.key(code, shows ? ch : 0);
        std::string shown;
        if (e.erased > 0) shown += erasing(start, before, e.erased, terminal_width());
        for (const char32_t c : e.put) shown += utf8_encode(c);
        if (!e.put.empty()) {
            // A row filled to its last column: a blank and a carriage return
            // take the cursor to the next row, where the line goes on.
            const int width = terminal_width();
            Spot end;
            lay_out(start, before, width, &end);
            const int was_row = end.row;
            lay_out(start, line.line(), width, &end);
            if (end.col == 0 && end.row > was_row) shown += " \r";
        }
        if (e.done) shown += "\n";
        echo(shown);
        if (e.done) {
            at_line_start_ = true;  // the Enter was echoed
            column_ = 0;
            question_.clear();
            answered_ = false;
            return line.text();
        }
    }
}

// A byte below 128 is its own key; a whole UTF-8 character (a Cyrillic letter)
// is one key, a broken one the key 0xFF, and the byte that broke it the next key.
int PlainConsole::stream_key() {
    const int c = next_byte();
    const int len = utf8_length(static_cast<unsigned char>(c));
    if (len <= 1) return c;  // ASCII, or a byte that begins no character: one key each
    std::string seq(1, static_cast<char>(c));
    for (int k = 1; k < len; ++k) {
        const int cc = in_.peek();
        if (cc < 0 || (cc & 0xC0) != 0x80) return 0xFF;
        seq += static_cast<char>(in_.get());
    }
    const std::u32string cp = utf8_decode(seq);
    return cp.size() == 1 ? pc_code_of(cp[0]) : 0xFF;
}

std::string PlainConsole::stream_line() {
    std::string line;
    int c = next_byte();
    while (c != '\n') {
        line += static_cast<char>(c);
        c = in_.get();
        if (c < 0) break;  // a last line without its line feed is still a line
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (echo_) {
        out_.write(line);
        out_.write("\n");
    }
    at_line_start_ = true;  // echoed here, or by the terminal with its Enter
    column_ = 0;
    return line;
}

// ---- The terminal ----

void PlainConsole::raw_mode() {
    if (term_->raw_now) return;
    term_->raw_now = true;
    tcsetattr(term_->fd, TCSANOW, &term_->raw);
}

// The next key as the terminal console would read it: the bytes as UTF-8
// characters, through the key decoder, a lone Esc told by the same wait.
void PlainConsole::next_key(int* code, char32_t* ch) {
    while (!dec_.next(code, ch)) {
        if (dec_.pending() && !in_.arrives_within(KeyDecoder::ESC_WAIT_MS)) {
            dec_.timeout();
            continue;
        }
        feed_byte(static_cast<unsigned char>(next_byte()));
    }
}

void PlainConsole::feed_byte(unsigned char b) {
    if (!conv_) return feed_utf8(b);
    for (const char u : conv_->from_terminal(b)) feed_utf8(static_cast<unsigned char>(u));
}

void PlainConsole::feed_utf8(unsigned char b) {
    if (!partial_.empty()) {
        if ((b & 0xC0) == 0x80) {
            partial_ += static_cast<char>(b);
            if (static_cast<int>(partial_.size()) <
                utf8_length(static_cast<unsigned char>(partial_[0])))
                return;
            for (const char32_t cp : utf8_decode(partial_)) dec_.feed(cp);
            partial_.clear();
            return;
        }
        // A character broken off: it is one unknown character, and this byte
        // begins what comes next.
        partial_.clear();
        dec_.feed(U'\uFFFD');
    }
    const int len = utf8_length(b);
    if (len == 1) {
        dec_.feed(b);
    } else if (len == 0) {
        dec_.feed(U'\uFFFD');
    } else {
        partial_ = static_cast<char>(b);
    }
}

// The terminal's width in columns, as it is now; without one, a width no
// line reaches.
int PlainConsole::terminal_width() const {
    struct winsize ws {};
    if (ioctl(term_->fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
    return INT_MAX / 4;
}

// What the typing shows goes to the terminal it is typed on, even when
// standard output goes elsewhere, as the terminal's own echo would.
void PlainConsole::echo(std::string_view text) {
    if (text.empty()) return;
    if (term_->echo_fd >= 0) {
        // A terminal gone is met by the next read.
        write_all(term_->echo_fd, conv_ ? conv_->to_terminal(text) : std::string(text));
        return;
    }
    out_.write(text);
    flush_out();
}

void PlainConsole::stop() {
    const bool raw = term_->raw_now;
    if (raw) tcsetattr(term_->fd, TCSANOW, &term_->found);
    if (suspend_self()) {
        continued();
    } else if (raw) {
        tcsetattr(term_->fd, TCSANOW, &term_->raw);
    }
}

// The shell may have set the terminal its own way, and has written its lines
// under the question: the raw mode is set again, and the question is asked
// again on a line of its own, with what was typed of the answer.
void PlainConsole::continued() {
    if (term_->raw_now) tcsetattr(term_->fd, TCSANOW, &term_->raw);
    std::string again = "\n" + question_;
    if (typing_) again += typing_->text();
    echo(again);
}
