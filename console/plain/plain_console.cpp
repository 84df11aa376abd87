// The plain console. A cursor move or a clear becomes a line break (unless the
// output already stands at the start of a line); colour and pauses do nothing.
#include "console/plain/plain_console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "console/posix/signals.h"
#include "console/utf8.h"

struct PlainConsole::Saved {
    struct termios mode;  // as the terminal was found
    struct termios raw;   // for key reads
    bool raw_now = false;
};

// The terminal of the plain console that reads keys from it, where the wait
// for input meets a stop and a continue: while stopped the terminal is the
// shell's, in the mode it was found in; once continued, a key read that was
// going on has its raw mode again, whatever the shell did to the terminal.
namespace {
int stop_tty = -1;
const struct termios* stop_mode = nullptr;
const struct termios* stop_raw = nullptr;
const bool* stop_raw_now = nullptr;

void stop_with_terminal_back() {
    if (stop_mode) tcsetattr(stop_tty, TCSANOW, stop_mode);
    suspend_self();
}

void after_continue() {
    if (stop_raw && *stop_raw_now) tcsetattr(stop_tty, TCSANOW, stop_raw);
}
}  // namespace

int FdSource::peek() {
    while (pos_ >= len_) {
        if (ended_) return -1;
        check_exit_signal();
        const int w = wait_fd(fd_, -1);
        if (w < 0) {
            check_exit_signal();
            // A continue also comes as a resize, after a stop of our own or from outside.
            if (take_suspend()) stop_with_terminal_back();
            if (take_resize()) after_continue();
            continue;
        }
        const ssize_t n = ::read(fd_, buf_, sizeof buf_);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            // A read that fails or gives nothing is the end of input, never retried.
            ended_ = true;
            return -1;
        }
        pos_ = 0;
        len_ = static_cast<std::size_t>(n);
    }
    return buf_[pos_];
}

void FdSink::write(std::string_view bytes) {
    if (len_ + bytes.size() > sizeof buf_) flush();
    if (bytes.size() > sizeof buf_) {
        write_all(bytes.data(), bytes.size());  // too long to hold: out as it stands
        return;
    }
    bytes.copy(buf_ + len_, bytes.size());
    len_ += bytes.size();
}

bool FdSink::flush() {
    write_all(buf_, len_);
    len_ = 0;
    return !failed_;
}

// Writes all n bytes: a write broken off by a signal, or writing only a part,
// goes on with the rest. A failed write fails every later one.
void FdSink::write_all(const char* p, std::size_t n) {
    while (n > 0 && !failed_) {
        const ssize_t w = ::write(fd_, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            failed_ = true;
            break;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

PlainConsole::PlainConsole(ByteSource& in, ByteSink& out, bool echo_lines, int tty_fd)
    : in_(in), out_(out), echo_(echo_lines), tty_(tty_fd) {
    if (tty_ >= 0) {
        saved_ = new Saved;
        have_saved_ = tcgetattr(tty_, &saved_->mode) == 0;
        if (have_saved_) {
            saved_->raw = saved_->mode;
            saved_->raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
            saved_->raw.c_cc[VMIN] = 1;
            saved_->raw.c_cc[VTIME] = 0;
            stop_tty = tty_;
            stop_mode = &saved_->mode;
            stop_raw = &saved_->raw;
            stop_raw_now = &saved_->raw_now;
        }
    }
}

PlainConsole::~PlainConsole() {
    restore();
    if (saved_ && stop_mode == &saved_->mode) {
        stop_tty = -1;
        stop_mode = stop_raw = nullptr;
        stop_raw_now = nullptr;
    }
    delete saved_;
}

void PlainConsole::restore() {
    // The shell's prompt is not glued to the last prompt of the game.
    if (!at_line_start_) {
        line_break();
        out_.flush();
    }
    if (have_saved_) tcsetattr(tty_, TCSAFLUSH, &saved_->mode);
}

void PlainConsole::flush_out() {
    if (!out_.flush()) throw GameExit{0};  // nobody reads us any more
}

void PlainConsole::line_break() {
    if (!at_line_start_) {
        out_.write("\n");
        at_line_start_ = true;
    }
}

void PlainConsole::clrscr() {
    line_break();
}

void PlainConsole::gotoxy(int, int) {
    line_break();
}

void PlainConsole::write(std::string_view text) {
    if (text.empty()) return;
    out_.write(text);
    at_line_start_ = text.back() == '\n';
}

int PlainConsole::next_byte() {
    const int c = in_.get();
    if (c < 0) {
        flush_out();
        throw GameExit{0};
    }
    return c;
}

int PlainConsole::getch() {
    // Raw before the prompt goes out: a key typed as soon as it shows is not echoed.
    if (have_saved_) {
        tcsetattr(tty_, TCSANOW, &saved_->raw);
        saved_->raw_now = true;
    }
    struct Back {
        PlainConsole* c;
        ~Back() {
            if (c->have_saved_) {
                c->saved_->raw_now = false;
                tcsetattr(c->tty_, TCSANOW, &c->saved_->mode);
            }
        }
    } back{this};
    flush_out();
    const int c = next_byte();
    const int len = utf8_length(static_cast<unsigned char>(c));
    if (len <= 1) return c;  // ASCII, or a byte that begins no character: one key each
    // A whole UTF-8 character is one key; a broken one is the key 0xFF, and the
    // byte that broke it is the next key.
    std::string seq(1, static_cast<char>(c));
    for (int k = 1; k < len; ++k) {
        const int cc = in_.peek();
        if (cc < 0 || (cc & 0xC0) != 0x80) return 0xFF;
        seq += static_cast<char>(in_.get());
    }
    const std::u32string cp = utf8_decode(seq);
    return cp.size() == 1 ? pc_code_of(cp[0]) : 0xFF;
}

std::string PlainConsole::read_line() {
    flush_out();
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
        at_line_start_ = true;
    } else {
        at_line_start_ = true;  // the terminal echoed the line and its Enter
    }
    return line;
}
