// The page's console. The page's script turns each keyboard event into the
// characters a terminal (xterm) sends for that key, so the one key decoder
// makes of it what the terminal console makes of the same key.
#include "console/web/web_console.h"

#include <emscripten.h>
#include <wchar.h>

#include "console/line_editor.h"

namespace {

// The page's side of the console, in its script (web/bridge.js names every call).
EM_JS(void, page_draw, (const uint32_t* cells, int count, int col, int row),
      { Module.page.draw(HEAPU32.subarray(cells >> 2, (cells >> 2) + count), col, row); });
// The next input character already typed, for what the game waits for, or -2
// when none is waiting.
EM_JS(int, page_take_input, (const char* kind),
      { return Module.page.takeInput(UTF8ToString(kind)); });
// A wait of at most ms milliseconds (ms < 0: as long as it takes); -3 when
// nothing came.
EM_ASYNC_JS(int, page_wait_input, (const char* kind, int ms),
            { return await Module.page.waitInput(UTF8ToString(kind), ms); });
EM_JS(void, page_drop_input, (), { Module.page.dropInput(); });
EM_ASYNC_JS(void, page_sleep, (int ms), { await Module.page.sleep(ms); });

// What the game waits for, as the page names it.
const char* wait_name(PageWait kind) {
    switch (kind) {
        case PageWait::NONE:
            return "";
        case PageWait::KEY:
            return "key";
        case PageWait::LINE:
            return "line";
    }
    return "";
}

constexpr int NO_INPUT = -2;
constexpr int TIMED_OUT = -3;

// Whether a typed character can be shown in the number line: one cell wide, as
// the terminal console takes it.
bool shows(char32_t ch) {
    return ch >= 0x20 && ch != 0x7F && ch != U'\uFFFD' && wcwidth(static_cast<wchar_t>(ch)) == 1;
}

}  // namespace

int page_next_input(PageWait kind) {
    const int c = page_take_input(wait_name(kind));
    if (c != NO_INPUT) return c;
    return page_wait_input(wait_name(kind), -1);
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

// The number line, edited by the terminal console's own editor: printable
// characters echoed and kept, a Tab as a blank, Backspace, Ctrl-U and Ctrl-W;
// Enter ends the line at the start of the next row.
std::string WebConsole::read_line() {
    LineEditor line;
    for (;;) {
        int code = 0;
        char32_t ch = 0;
        next_key(PageWait::LINE, &code, &ch);
        const LineEditor::Echo e = line.key(code, shows(ch) ? ch : 0);
        for (std::size_t k = 0; k < e.erased; ++k) buf_.backspace();
        for (const char32_t c : e.put) buf_.put(c);
        if (e.done) {
            buf_.put(U'\n');
            return line.text();
        }
    }
}

void WebConsole::delay(int ms) {
    present();
    page_sleep(ms);
}

// A key event comes whole: once its characters are in the decoder, the key is
// there, and the second code of an extended key follows without a wait.
int WebConsole::key_within(int ms) {
    int code = 0;
    char32_t ch = 0;
    if (dec_.next(&code, &ch)) return code;
    if (ms < 0) return getch();
    present();
    const double end = emscripten_get_now() + ms;
    for (;;) {
        int c = page_take_input(wait_name(PageWait::KEY));
        if (c == NO_INPUT) {
            const double left = end - emscripten_get_now();
            if (left <= 0) return -1;
            c = page_wait_input(wait_name(PageWait::KEY), static_cast<int>(left) + 1);
            if (c == TIMED_OUT) return -1;
        }
        if (c < 0) {
            dec_.timeout();
        } else {
            dec_.feed(static_cast<char32_t>(c));
        }
        if (dec_.next(&code, &ch)) return code;
    }
}

void WebConsole::drop_typed() {
    page_drop_input();
    dec_ = KeyDecoder();
}
