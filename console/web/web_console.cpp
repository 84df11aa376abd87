// The page's console. The page's script turns each keyboard event into the
// characters a terminal (xterm) sends for that key, so the one key decoder
// makes of it what the terminal console makes of the same key.
#include "console/web/web_console.h"

#include <emscripten.h>
#include <wchar.h>

#include "console/utf8.h"

namespace {

// The page's side of the console, in its script (web/page.js).
EM_JS(void, page_draw, (const uint32_t* cells, int count, int col, int row),
      { Module.page.draw(HEAPU32.subarray(cells >> 2, (cells >> 2) + count), col, row); });
// The next input character already typed, or -2 when none is waiting.
EM_JS(int, page_take_input, (), { return Module.page.takeInput(); });
EM_ASYNC_JS(int, page_wait_input, (int kind), { return await Module.page.waitInput(kind); });
EM_ASYNC_JS(void, page_sleep, (int ms), { await Module.page.sleep(ms); });

constexpr int NO_INPUT = -2;
constexpr int CTRL_U = 0x15;

// Whether a typed character may stand in the number line: one cell wide, as the
// terminal console takes it.
bool typeable(char32_t ch) {
    return ch >= 0x20 && ch != 0x7F && ch != U'\uFFFD' && wcwidth(static_cast<wchar_t>(ch)) == 1;
}

}  // namespace

int page_next_input(PageWait kind) {
    const int c = page_take_input();
    if (c != NO_INPUT) return c;
    return page_wait_input(static_cast<int>(kind));
}

void WebConsole::present() {
    if (buf_.generation() == drawn_gen_) return;
    drawn_gen_ = buf_.generation();
    std::size_t k = 0;
    for (int r = 0; r < ScreenBuffer::ROWS; ++r)
        for (int c = 0; c < ScreenBuffer::COLS; ++c) {
            const ScreenCell& cell = buf_.at(c, r);
            cells_[k++] = static_cast<uint32_t>(cell.ch) | static_cast<uint32_t>(cell.colour) << 24;
        }
    page_draw(cells_.data(), static_cast<int>(cells_.size()), buf_.cursor_col(), buf_.cursor_row());
}

// A key event comes whole, so an Esc with nothing after it in the same event
// is the Esc key at once: no wait is needed to tell it from a sequence.
void WebConsole::next_key(PageWait kind, int* code, char32_t* ch) {
    while (!dec_.next(code, ch)) {
        present();
        const int c = page_next_input(kind);
        if (c < 0) {
            dec_.timeout();
        } else {
            dec_.feed(static_cast<char32_t>(c));
        }
    }
}

int WebConsole::getch() {
    int code = 0;
    char32_t ch = 0;
    next_key(PageWait::KEY, &code, &ch);
    return code;
}

// The number line, edited as in the terminal console: printable characters are
// echoed and kept, a Tab as a blank, Backspace takes the last one back, Ctrl-U
// the whole line; Enter ends the line at the start of the next row.
std::string WebConsole::read_line() {
    std::u32string line;
    for (;;) {
        int code = 0;
        char32_t ch = 0;
        next_key(PageWait::LINE, &code, &ch);
        if (code == 0) {
            next_key(PageWait::LINE, &code, &ch);  // an extended key: both codes are passed over
            continue;
        }
        if (code == pc_key::ENTER) {
            buf_.put(U'\n');
            std::string s;
            for (char32_t c : line) s += utf8_encode(c);
            return s;
        }
        if (code == pc_key::TAB) {
            line += U' ';
            buf_.put(U' ');
            continue;
        }
        if (code == pc_key::BACKSPACE) {
            if (!line.empty()) {
                line.pop_back();
                buf_.backspace();
            }
            continue;
        }
        if (code == CTRL_U) {
            for (; !line.empty(); line.pop_back()) buf_.backspace();
            continue;
        }
        if (typeable(ch)) {
            line += ch;
            buf_.put(ch);
        }
    }
}

void WebConsole::delay(int ms) {
    present();
    page_sleep(ms);
}
