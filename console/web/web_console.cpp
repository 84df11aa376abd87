// The page's console. The page's script turns each keyboard event into the
// characters a terminal (xterm) sends for that key, so the one key decoder
// makes of it what the terminal console makes of the same key.
#include "console/web/web_console.h"

#include <emscripten.h>

#include "console/posix/one_cell.h"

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

}  // namespace

int page_next_input(PageWait kind) {
    const int c = page_take_input(wait_name(kind));
    if (c != NO_INPUT) return c;
    return page_wait_input(wait_name(kind), -1);
}

WebConsole::WebConsole() : ScreenConsole(shows_in_one_cell) {}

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
void WebConsole::next_key(KeyWait wait, int* code, char32_t* ch) {
    const PageWait kind = wait == KeyWait::LINE ? PageWait::LINE : PageWait::KEY;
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
