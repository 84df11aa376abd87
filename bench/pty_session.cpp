// The pseudo-terminal session of the benchmarks and the screen pictures: the
// program forked onto an 80x25 terminal, its output read with the moment it
// came, and fed (REP expanded) to libvterm once a burst is over.
#include "bench/pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>

#include "console/utf8.h"

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

namespace {

// libvterm's answers to the program's queries go back to it.
void vterm_output(const char* s, std::size_t len, void* user) {
    const int fd = *static_cast<int*>(user);
    if (fd >= 0) {
        const ssize_t w = ::write(fd, s, len);
        (void)w;
    }
}

}  // namespace

PtySession::PtySession(const std::vector<std::string>& argv) {
    // Everything the child needs is made before the fork.
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "TERM=xterm-256color", "LANG=C.UTF-8"};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& a : args) argp.push_back(a.data());
    argp.push_back(nullptr);

    vt_ = vterm_new(ROWS, COLS);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    vterm_output_set_callback(vt_, vterm_output, &master_);

    struct winsize ws {};
    ws.ws_row = ROWS;
    ws.ws_col = COLS;
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
        execve(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    if (pid_ < 0) {
        master_ = -1;
        reaped_ = true;
    }
}

PtySession::~PtySession() {
    finish();
    vterm_free(vt_);
}

Clock::time_point PtySession::send(std::string_view keys) {
    const Clock::time_point t = Clock::now();
    if (master_ >= 0) {
        const ssize_t w = ::write(master_, keys.data(), keys.size());
        (void)w;
    }
    return t;
}

Burst PtySession::settle(int quiet_ms, int first_ms) {
    Burst b;
    const Clock::time_point give_up = Clock::now() + std::chrono::milliseconds(first_ms);
    const auto quiet = std::chrono::milliseconds(quiet_ms);
    char buf[8192];
    while (master_ >= 0) {
        const Clock::time_point until = b.any ? b.last + quiet : give_up;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) break;
        struct pollfd p {
            master_, POLLIN, 0
        };
        const int r = poll(&p, 1, static_cast<int>(left) + 1);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;  // the loop's head sees the time is up
        const Clock::time_point t = Clock::now();
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) break;  // the program has closed the terminal
        b.any = true;
        b.last = t;
        b.bytes += static_cast<std::size_t>(n);
        total_ += static_cast<std::size_t>(n);
        pending_.append(buf, static_cast<std::size_t>(n));
    }
    feed(pending_.data(), pending_.size());
    last_burst_.swap(pending_);
    pending_.clear();
    return b;
}

void PtySession::feed_char(std::string_view ch) {
    vterm_input_write(vt_, ch.data(), ch.size());
}

void PtySession::feed(const char* bytes, std::size_t n) {
    std::string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        switch (esc_) {
            case Esc::GROUND:
                if (b == 0x1B) {
                    esc_ = Esc::ESC;  // written out once it is known not to be a CSI
                } else if (utf8_left_ > 0 && (b & 0xC0) == 0x80) {
                    utf8_ += static_cast<char>(b);
                    if (--utf8_left_ == 0) last_char_ = utf8_;
                    out += static_cast<char>(b);
                } else if (b < 0x20 || b == 0x7F) {
                    utf8_left_ = 0;
                    out += static_cast<char>(b);
                } else {
                    utf8_.assign(1, static_cast<char>(b));
                    const int len = utf8_length(b);
                    utf8_left_ = len > 1 ? len - 1 : 0;
                    if (utf8_left_ == 0) last_char_ = utf8_;
                    out += static_cast<char>(b);
                }
                break;
            case Esc::ESC:
                if (b == '[') {
                    csi_ = "\x1b[";
                    esc_ = Esc::CSI;
                    break;
                }
                out += '\x1b';
                out += static_cast<char>(b);
                if (b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X')
                    esc_ = Esc::STRING;
                else if (b >= 0x20 && b <= 0x2F)
                    esc_ = Esc::ESC_PASS;  // an intermediate byte: ESC ( B
                else
                    esc_ = Esc::GROUND;
                break;
            case Esc::ESC_PASS:
                out += static_cast<char>(b);
                if (b >= 0x30 && b <= 0x7E) esc_ = Esc::GROUND;
                break;
            case Esc::CSI:
                csi_ += static_cast<char>(b);
                if (b >= 0x40 && b <= 0x7E) {
                    esc_ = Esc::GROUND;
                    const std::string params = csi_.substr(2, csi_.size() - 3);
                    if (b == 'b' && params.find_first_not_of("0123456789") == std::string::npos) {
                        const int count = params.empty() ? 1 : std::atoi(params.c_str());
                        for (int k = 0; k < count; ++k) out += last_char_;
                    } else {
                        out += csi_;
                    }
                }
                break;
            case Esc::STRING:
                out += static_cast<char>(b);
                if (b == 0x07) esc_ = Esc::GROUND;
                if (b == 0x1B) esc_ = Esc::STRING_ESC;
                break;
            case Esc::STRING_ESC:
                out += static_cast<char>(b);
                esc_ = b == '\\' ? Esc::GROUND : Esc::STRING;
                break;
        }
    }
    if (!out.empty()) feed_char(out);
}

Cell PtySession::cell(int row, int col) const {
    Cell c;
    VTermScreenCell vc;
    const VTermPos pos{row, col};
    if (!vterm_screen_get_cell(screen_, pos, &vc)) return c;
    c.ch = vc.chars[0] ? static_cast<char32_t>(vc.chars[0]) : U' ';
    c.bold = vc.attrs.bold != 0;
    VTermColor fg = vc.fg;
    if (VTERM_COLOR_IS_DEFAULT_FG(&fg)) {
        c.indexed = true;
        c.index = 7;
    } else if (VTERM_COLOR_IS_INDEXED(&fg)) {
        c.indexed = true;
        c.index = fg.indexed.idx;
    }
    vterm_screen_convert_color_to_rgb(screen_, &fg);
    c.r = fg.rgb.red;
    c.g = fg.rgb.green;
    c.b = fg.rgb.blue;
    return c;
}

std::string PtySession::row_text(int row) const {
    std::u32string s;
    for (int c = 0; c < COLS; ++c) s += cell(row, c).ch;
    while (!s.empty() && s.back() == U' ') s.pop_back();
    std::string out;
    for (char32_t ch : s) out += utf8_encode(ch);
    return out;
}

bool PtySession::contains(std::string_view text) const {
    for (int r = 0; r < ROWS; ++r)
        if (row_text(r).find(text) != std::string::npos) return true;
    return false;
}

int PtySession::cursor_row() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row;
}

int PtySession::cursor_col() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col;
}

std::string PtySession::dump() const {
    std::string s;
    for (int r = 0; r < ROWS; ++r) {
        std::string row = row_text(r);
        const std::size_t width = utf8_decode(row).size();
        s += row + std::string(width < COLS ? COLS - width : 0, ' ') + "|\n";
    }
    return s;
}

int PtySession::finish() {
    if (master_ >= 0) {
        close(master_);
        master_ = -1;
    }
    if (reaped_) return status_;
    const Clock::time_point give_up = Clock::now() + std::chrono::seconds(1);
    while (waitpid(pid_, &status_, WNOHANG) == 0) {
        if (Clock::now() > give_up) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    reaped_ = true;
    return status_;
}
