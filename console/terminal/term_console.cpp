// The terminal console on ncursesw: the game's 80x25 screen kept in a buffer and
// drawn centred in the terminal, keys read straight from the terminal and
// decoded here, signals met at every wait. The only file that sees curses.
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "console/posix/crash_restore.h"
#include "console/posix/one_cell.h"
#include "console/posix/signals.h"
#include "console/screen_console.h"
#include "console/terminal/term_locale.h"
#include "console/terminal/term_text.h"
#include "console/terminal_console.h"
#include "console/utf8.h"

// Curses last: its headers define macros with common names.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace {

// A terminfo string without its padding; "" when the terminal has none.
std::string unpadded(const char* cap) {
    const char* s = tigetstr(cap);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return std::string();
    return without_padding(s);
}

}  // namespace

class TermConsole : public ScreenConsole {
  public:
    explicit TermConsole(SCREEN* screen) : ScreenConsole(shows_in_one_cell), screen_(screen) {
        forget_drawn();
    }
    ~TermConsole() override;

    void delay(int ms) override;
    int key_within(int ms) override;
    void drop_typed() override;
    bool note(std::string_view line) override;
    void status(std::string_view line) override;

    // Ends curses and gives the terminal its mode back; safe to call twice.
    void close();

    void start();

  private:
    void next_key(KeyWait wait, int* code, char32_t* ch) override;
    void read_more(int ms = -1);
    void feed_byte(unsigned char b);
    void service();
    void suspend();
    void resize();
    void present();
    void show_notice();
    void draw_note();
    void draw_over();
    void took_key();
    void keep_typed_ahead();
    void drop_unseen();
    void forget_drawn();
    void draw_buffer();
    wchar_t shown(char32_t ch);
    attr_t colour_attr(int colour, short* pair) const;

    SCREEN* screen_;
    // The 80x25 screen where it stands in the terminal: a part of stdscr that
    // shares its cells, so the terminal's size costs curses no second screen.
    WINDOW* win_ = nullptr;
    bool open_ = true;
    bool colours_ = false;
    bool layout_dirty_ = true;    // the terminal must be drawn afresh
    bool notice_shown_ = false;   // the notice stands on the terminal as it is now
    bool hidden_ = false;         // the notice hides the game: keys typed now are dropped
    bool cursor_hidden_ = false;  // hidden for the notice
    uint64_t drawn_gen_ = ~uint64_t{0};
    // The cells as the window holds them since the last draw. The window's own
    // blank, which erasing and scrolling leave, is the blank of colour 7.
    static constexpr ScreenCell BLANK_CELL{U' ', 7};
    std::array<std::array<ScreenCell, ScreenBuffer::COLS>, ScreenBuffer::ROWS> drawn_;
    uint64_t drawn_scrolls_ = 0, drawn_clears_ = 0;  // the buffer's counts at the last draw
    std::mbstate_t mbs_{};
    unsigned char in_[256];
    std::size_t in_pos_ = 0, in_len_ = 0;
    std::unordered_map<char32_t, wchar_t> shown_cache_;
    std::u32string note_;  // a line of the program's own under the game's screen
    // Lines over the game screen's last row: the status (a replay's pause)
    // until it is taken away, else a note with no row under the screen,
    // until the next key.
    std::u32string status_, flash_;
    bool over_drawn_ = false;  // one of them stands over the row now
};

static std::unique_ptr<TermConsole> the_console;
static struct termios saved_mode;  // the terminal's mode as it was found
static bool have_saved_mode = false;
// Where the terminal has no screen of its own to give back at the end (no
// rmcup), the cursor goes home on the cleared one; "" where it has.
static std::string home_at_end;

void TermConsole::start() {
    cbreak();  // keys at once; Ctrl-C, Ctrl-Z and the like still make signals
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);  // the bytes are read and decoded here
    typeahead(-1);          // an update is never broken off for a key that waits
    leaveok(stdscr, FALSE);
    // NO_COLOR (set, and not empty): the terminal's own colours, none set.
    const char* no_colour = std::getenv("NO_COLOR");
    if ((no_colour == nullptr || *no_colour == '\0') && has_colors() && start_color() == OK) {
        colours_ = true;
        // DOS colours 0-7 (8-15 are the same in bold), each on black.
        static const short dos_to_curses[8] = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                               COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                               COLOR_YELLOW, COLOR_WHITE};
        for (short k = 0; k < 8; ++k)
            init_pair(static_cast<short>(k + 1), dos_to_curses[k], COLOR_BLACK);
    }
    curs_set(1);
    // Until its first endwin, ncurses writes out after every cursor move; once
    // resumed it keeps an update together and writes it at the end. The first
    // update resumes it, so the game's first screen is that whole update; the
    // keys stay unechoed meanwhile.
    endwin();
    reset_prog_mode();
}

TermConsole::~TermConsole() {
    close();
}

void TermConsole::close() {
    if (!open_) return;
    open_ = false;
    if (win_) delwin(win_);
    win_ = nullptr;
    // Nothing of the game stays on the terminal, however the program ends: the
    // cleared screen goes out before curses ends, for terminals that keep what
    // was drawn (no alternate screen, or one switched off as GNU screen has it).
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    clearok(curscr, TRUE);
    wmove(stdscr, 0, 0);
    wnoutrefresh(stdscr);
    doupdate();
    endwin();
    if (!home_at_end.empty()) {
        // endwin leaves the cursor on the bottom row; the shell starts at the top.
        const ssize_t w = ::write(STDOUT_FILENO, home_at_end.data(), home_at_end.size());
        (void)w;
    }
    if (have_saved_mode) tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_mode);
    delscreen(screen_);
    screen_ = nullptr;
    disarm_crash_restore();
}

// ---- Drawing ----

attr_t TermConsole::colour_attr(int colour, short* pair) const {
    const attr_t bold = (colour & 8) ? A_BOLD : A_NORMAL;
    *pair = colours_ ? static_cast<short>((colour & 7) + 1) : 0;
    return bold;
}

// The character to put on the terminal for ch: itself when the locale's
// character set has it, else its ASCII stand-in. Asked once per character.
wchar_t TermConsole::shown(char32_t ch) {
    if (ch >= 0x20 && ch < 0x7F) return static_cast<wchar_t>(ch);
    if (ch < 0x20 || ch == 0x7F) return L' ';
    const auto it = shown_cache_.find(ch);
    if (it != shown_cache_.end()) return it->second;
    char mb[MB_LEN_MAX];
    std::mbstate_t st{};
    const bool fits =
        std::wcrtomb(mb, static_cast<wchar_t>(ch), &st) != static_cast<std::size_t>(-1) &&
        wcwidth(static_cast<wchar_t>(ch)) == 1;
    const wchar_t w = fits ? static_cast<wchar_t>(ch) : static_cast<wchar_t>(ascii_fallback(ch));
    shown_cache_.emplace(ch, w);
    return w;
}

// A new window holds only blanks: the cells that are not are written again.
void TermConsole::forget_drawn() {
    for (auto& row : drawn_) row.fill(BLANK_CELL);
    drawn_scrolls_ = buf_.scrolls();
    drawn_clears_ = buf_.clears();
}

// Puts into the window what changed in the buffer since the last draw: of each
// row only the span from its first to its last changed cell, so that one echoed
// digit is one cell for curses to copy and compare, not the whole screen.
void TermConsole::draw_buffer() {
    // Where the screen scrolled, the window and the copy scroll as much first,
    // and only the rows that came in at the bottom are written whole. After a
    // clear, or when every row scrolled away, there is nothing worth keeping:
    // the changes are drawn as they stand.
    const uint64_t up = buf_.scrolls() - drawn_scrolls_;
    if (up > 0 && up < ScreenBuffer::ROWS && buf_.clears() == drawn_clears_) {
        const int n = static_cast<int>(up);
        scrollok(win_, TRUE);
        wscrl(win_, n);
        scrollok(win_, FALSE);  // so writing the bottom right cell never scrolls
        std::move(drawn_.begin() + n, drawn_.end(), drawn_.begin());
        for (int r = ScreenBuffer::ROWS - n; r < ScreenBuffer::ROWS; ++r)
            drawn_[r].fill(BLANK_CELL);  // blanks of the window's own background
    }
    drawn_scrolls_ = buf_.scrolls();
    drawn_clears_ = buf_.clears();

    cchar_t row[ScreenBuffer::COLS];
    for (int r = 0; r < ScreenBuffer::ROWS; ++r) {
        std::array<ScreenCell, ScreenBuffer::COLS>& was = drawn_[r];
        int first = 0, end = ScreenBuffer::COLS;
        while (first < end && buf_.at(first, r) == was[first]) ++first;
        if (first == end) continue;
        while (buf_.at(end - 1, r) == was[end - 1]) --end;
        for (int c = first; c < end; ++c) {
            const ScreenCell& cell = buf_.at(c, r);
            short pair = 0;
            const attr_t a = colour_attr(cell.colour, &pair);
            const wchar_t wc[2] = {shown(cell.ch), L'\0'};
            setcchar(&row[c - first], wc, a, pair, nullptr);
            was[c] = cell;
        }
        mvwadd_wchnstr(win_, r, first, row, end - first);
    }
}

// The terminal is smaller than the game's screen: say what is needed, in the
// middle of the terminal.
void TermConsole::show_notice() {
    char size[256];
    std::snprintf(size, sizeof size,
                  "Окно терминала слишком маленькое: нужно не меньше %d×%d символов, сейчас %d×%d. "
                  "Увеличьте окно или запустите игру с --plain.",
                  SCREEN_COLS, SCREEN_ROWS, COLS, LINES);
    const int width = COLS > 0 ? COLS : 1;
    std::u32string whole = utf8_decode(size);
    for (char32_t& c : whole) c = static_cast<char32_t>(shown(c));
    const std::vector<std::wstring> text = wrap_clauses(whole, width);
    werase(stdscr);
    int row = (LINES - static_cast<int>(text.size())) / 2;
    if (row < 0) row = 0;
    for (const std::wstring& l : text) {
        if (row >= LINES) break;
        const int col = (width - static_cast<int>(l.size())) / 2;
        mvwaddnwstr(stdscr, row++, col < 0 ? 0 : col, l.c_str(), width);
    }
    curs_set(0);
    cursor_hidden_ = true;
    wnoutrefresh(stdscr);
    doupdate();
    notice_shown_ = true;
}

// The game is about to be hidden: what the terminal holds was typed while
// the game could be seen, and is taken for it.
void TermConsole::keep_typed_ahead() {
    while (in_pos_ < in_len_) feed_byte(in_[in_pos_++]);
    while (wait_fd(STDIN_FILENO, 0) > 0) {
        unsigned char b[256];
        const ssize_t n = ::read(STDIN_FILENO, b, sizeof b);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw GameExit{EXIT_HANG_UP};
        for (ssize_t k = 0; k < n; ++k) feed_byte(b[k]);
    }
}

// Keys typed while the notice hides the game are not the game's: the player
// cannot see what they would answer.
void TermConsole::drop_unseen() {
    unsigned char b[256];
    const ssize_t n = ::read(STDIN_FILENO, b, sizeof b);
    if (n < 0 && errno == EINTR) return;
    if (n <= 0) throw GameExit{EXIT_HANG_UP};
}

// Brings the terminal up to date with the game's screen, in one update; while
// the terminal is too small the game is held here, showing the notice.
void TermConsole::present() {
    service();
    while (COLS < SCREEN_COLS || LINES < SCREEN_ROWS) {
        if (!hidden_) {
            keep_typed_ahead();
            hidden_ = true;
        }
        if (!notice_shown_) show_notice();
        // Only a signal (Ctrl-C, a resize) or a hang-up counts; keys are dropped.
        if (wait_fd(STDIN_FILENO, -1) > 0) drop_unseen();
        service();
    }
    if (hidden_) {
        hidden_ = false;
        // What was begun before the notice and went on under it is dropped.
        if (dec_.pending()) dec_.timeout();
        mbs_ = std::mbstate_t{};
    }
    if (notice_shown_) {
        notice_shown_ = false;
        layout_dirty_ = true;
    }
    // The cursor hidden under the notice comes back however the notice went:
    // the resize that ended it forgets the notice, not the cursor.
    if (cursor_hidden_) {
        cursor_hidden_ = false;
        curs_set(1);
    }
    if (layout_dirty_) {
        layout_dirty_ = false;
        if (win_) delwin(win_);
        win_ = derwin(stdscr, ScreenBuffer::ROWS, ScreenBuffer::COLS,
                      (LINES - ScreenBuffer::ROWS) / 2, (COLS - ScreenBuffer::COLS) / 2);
        if (!win_) throw GameExit{1};
        // The window's blank is the game's blank, so that only the cells that
        // are not blank are drawn into a fresh window.
        short pair = 0;
        const attr_t a = colour_attr(BLANK_CELL.colour, &pair);
        cchar_t blank;
        setcchar(&blank, L" ", a, pair, nullptr);
        wbkgrndset(win_, &blank);
        werase(stdscr);
        werase(win_);
        wnoutrefresh(stdscr);
        drawn_gen_ = ~uint64_t{0};
        forget_drawn();
    }
    if (buf_.generation() != drawn_gen_) {
        draw_buffer();
        drawn_gen_ = buf_.generation();
    }
    draw_note();
    draw_over();
    wmove(win_, buf_.cursor_row(), buf_.cursor_col());
    wnoutrefresh(win_);
    doupdate();
}

// The note stands on the terminal's row under the game's screen, from the
// screen's first column, cut to the screen's width.
void TermConsole::draw_note() {
    const int row = (LINES - ScreenBuffer::ROWS) / 2 + ScreenBuffer::ROWS;
    if (note_.empty() || row >= LINES) return;
    std::wstring text;
    for (const char32_t c : note_) {
        if (static_cast<int>(text.size()) == ScreenBuffer::COLS) break;
        text += shown(c);
    }
    wattrset(stdscr, A_NORMAL);
    mvwaddnwstr(stdscr, row, (COLS - ScreenBuffer::COLS) / 2, text.c_str(),
                static_cast<int>(text.size()));
    wnoutrefresh(stdscr);
}

bool TermConsole::note(std::string_view line) {
    note_ = utf8_decode(line);
    layout_dirty_ = true;  // drawn with the next update
    // With no row to spare it is shown over the last row until a key.
    if ((LINES - ScreenBuffer::ROWS) / 2 + ScreenBuffer::ROWS >= LINES) flash_ = note_;
    return true;
}

void TermConsole::status(std::string_view line) {
    status_ = utf8_decode(line);
}

// The status or the note over the game screen's last row, in reverse video
// across the whole row; once neither is there, the row is the game's again.
void TermConsole::draw_over() {
    const std::u32string& line = status_.empty() ? flash_ : status_;
    constexpr int LAST = ScreenBuffer::ROWS - 1;
    if (line.empty()) {
        if (!over_drawn_) return;
        over_drawn_ = false;
        drawn_[LAST].fill(ScreenCell{char32_t{0xFFFFFF}, 0});  // no cell is drawn so
        draw_buffer();
        return;
    }
    std::wstring text;
    for (const char32_t c : line) {
        if (static_cast<int>(text.size()) == ScreenBuffer::COLS) break;
        text += shown(c);
    }
    text.resize(ScreenBuffer::COLS, L' ');
    wattrset(win_, A_REVERSE);
    mvwaddnwstr(win_, LAST, 0, text.c_str(), ScreenBuffer::COLS - 1);
    wattrset(win_, A_NORMAL);
    drawn_[LAST].fill(ScreenCell{char32_t{0xFFFFFF}, 0});
    over_drawn_ = true;
}

// A key was read: a note over the last row has been seen.
void TermConsole::took_key() {
    flash_.clear();
}

// ---- Signals ----

// Meets what the signal handlers recorded: an ending signal ends the game, a
// suspend stops it with the terminal given back, a resize lays it out again.
void TermConsole::service() {
    check_exit_signal();
    if (take_suspend()) suspend();
    take_continue();  // a continue comes as a resize as well
    if (take_resize()) resize();
}

void TermConsole::suspend() {
    endwin();
    if (have_saved_mode) tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_mode);
    suspend_self();
    // The next update puts curses' mode back; the window may have changed meanwhile.
    resize();
}

void TermConsole::resize() {
    if (win_) delwin(win_);
    win_ = nullptr;
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resize_term(ws.ws_row, ws.ws_col);
    clearok(curscr, TRUE);
    layout_dirty_ = true;
    notice_shown_ = false;
    // A continue comes this way too. After a stop from outside (SIGSTOP, not
    // Ctrl-Z) a shell such as bash gives the terminal back its own mode, which
    // curses would not set again by itself: keys would be echoed and held
    // until Enter.
    reset_prog_mode();
}

// ---- Reading ----

void TermConsole::feed_byte(unsigned char b) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool fresh = std::mbsinit(&mbs_) != 0;
        wchar_t wc = 0;
        const char c = static_cast<char>(b);
        const std::size_t r = std::mbrtowc(&wc, &c, 1, &mbs_);
        if (r == static_cast<std::size_t>(-2)) return;  // more bytes to come
        if (r == static_cast<std::size_t>(-1)) {
            mbs_ = std::mbstate_t{};
            // A byte that broke off an unfinished character may begin the next one.
            if (!fresh) {
                dec_.feed(U'\uFFFD');
                continue;
            }
            dec_.feed(U'\uFFFD');
            return;
        }
        dec_.feed(static_cast<char32_t>(wc));
        return;
    }
}

// Waits for the terminal (ms at most, -1 as long as it takes; a sequence
// begun waits its own short while) and takes what it sent. A read that fails
// or gives nothing is a hang-up: the window was closed, whether SIGHUP came
// or not.
void TermConsole::read_more(int ms) {
    if (in_pos_ < in_len_) {
        while (in_pos_ < in_len_) feed_byte(in_[in_pos_++]);
        return;
    }
    present();
    const bool esc = dec_.pending();
    const int w = wait_fd(STDIN_FILENO, esc ? KeyDecoder::ESC_WAIT_MS : ms);
    if (w < 0) return;  // a signal, met on the next round
    if (w == 0) {
        dec_.timeout();
        return;
    }
    const ssize_t n = ::read(STDIN_FILENO, in_, sizeof in_);
    if (n < 0 && errno == EINTR) return;
    if (n <= 0) throw GameExit{EXIT_HANG_UP};
    in_pos_ = 0;
    in_len_ = static_cast<std::size_t>(n);
}

void TermConsole::next_key(KeyWait, int* code, char32_t* ch) {
    while (!dec_.next(code, ch)) read_more();
    took_key();
}

// A key read that gives up after ms (ms < 0: waits as long as it takes).
int TermConsole::key_within(int ms) {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long end = now.tv_sec * 1000LL + now.tv_nsec / 1000000 + (ms > 0 ? ms : 0);
    int code = 0;
    char32_t ch = 0;
    while (!dec_.next(&code, &ch)) {
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long left = end - (now.tv_sec * 1000LL + now.tv_nsec / 1000000);
        if (ms >= 0 && left <= 0 && !dec_.pending() && in_pos_ >= in_len_) {
            present();
            return -1;
        }
        read_more(ms < 0 ? -1 : static_cast<int>(left > 0 ? left : 0));
    }
    took_key();
    return code;
}

// What the terminal sent and no read took: the bytes held here, the keys
// decoded from them, and what waits in the terminal's input queue.
void TermConsole::drop_typed() {
    in_pos_ = in_len_ = 0;
    dec_.timeout();
    int code = 0;
    while (dec_.next(&code)) {
    }
    mbs_ = std::mbstate_t{};
    tcflush(STDIN_FILENO, TCIFLUSH);
}

// A pause that shows the screen, and ends at once for Ctrl-C or a hang-up.
void TermConsole::delay(int ms) {
    present();
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long end = now.tv_sec * 1000LL + now.tv_nsec / 1000000 + (ms > 0 ? ms : 0);
    for (;;) {
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long left = end - (now.tv_sec * 1000LL + now.tv_nsec / 1000000);
        if (left <= 0) return;
        const int w = wait_fd(STDIN_FILENO, static_cast<int>(left), false);
        if (w > 0) throw GameExit{EXIT_HANG_UP};
        if (w < 0) present();  // meets the signal; redraws after a resize
    }
}

// ---- Opening and closing ----

Console* open_terminal_console(std::string* why_not) {
    if (the_console) return the_console.get();
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        *why_not = "переменная TERM не задана";
        return nullptr;
    }
    std::setlocale(LC_ALL, "");
    if (!codeset_has_russian()) {
        // A set without Russian letters is told of; in the C locale the
        // terminal is taken to be UTF-8 without a word.
        const std::string codeset = nl_langinfo(CODESET);
        const bool say_so = !c_locale();
        if (!std::setlocale(LC_ALL, "C.UTF-8") || !codeset_has_russian()) {
            std::setlocale(LC_ALL, "C");
            *why_not = "в кодировке нет кириллицы, а локали C.UTF-8 в системе нет";
            return nullptr;
        }
        if (say_so)
            std::fprintf(stderr,
                         "korolevstvo: в кодировке «%s» нет русских букв; вывод идёт в UTF-8\n",
                         codeset.c_str());
    }
    std::setlocale(LC_NUMERIC, "C");  // the game's numbers keep their decimal point

    // Can the terminal be driven at all? Asked before curses starts.
    int err = 0;
    if (setupterm(term, STDOUT_FILENO, &err) != OK) {
        *why_not = err < 0 ? std::string("не найдена база terminfo")
                           : term_note("терминала", term, "нет в базе terminfo");
        return nullptr;
    }
    const char* cup = tigetstr("cup");
    if (cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
        del_curterm(cur_term);
        *why_not = term_note("терминал", term, "не умеет перемещать курсор");
        return nullptr;
    }
    const std::string exit_sequences = unpadded("sgr0") + unpadded("cnorm") + unpadded("rmcup");
    home_at_end = unpadded("rmcup").empty() ? unpadded("home") : std::string();
    del_curterm(cur_term);

    have_saved_mode = tcgetattr(STDIN_FILENO, &saved_mode) == 0;
    use_tioctl(TRUE);  // the size the terminal reports wins over LINES and COLUMNS
    SCREEN* screen = newterm(term, stdout, stdin);
    if (screen == nullptr) {
        *why_not = "не удалось открыть терминал";
        return nullptr;
    }
    set_term(screen);
    arm_crash_restore(have_saved_mode ? &saved_mode : nullptr, exit_sequences);
    the_console = std::make_unique<TermConsole>(screen);
    the_console->start();
    return the_console.get();
}

void close_terminal_console() {
    if (!the_console) return;
    the_console->close();
    the_console.reset();
}
