// The page's console: the game's 80x25 screen kept in a buffer and drawn into
// the page's <pre>, keys from the page's keyboard events decoded as the
// terminal's, pauses as the browser's timers. The game's waits give the
// browser its turn (Asyncify), so the page stays alive while it waits.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen_console.h"

// What the game waits for, as the page is told (its input line in ?plain, and
// the tests, read it).
enum class PageWait { NONE = 0, KEY = 1, LINE = 2 };

// The next character of the page's keyboard, waiting for one as kind; a
// negative value ends one key event (a lone Esc is then the Esc key).
int page_next_input(PageWait kind);

class WebConsole : public ScreenConsole {
  public:
    WebConsole();

    void delay(int ms) override;
    int key_within(int ms) override;
    void drop_typed() override;

    // Brings the page's screen up to date with the buffer.
    void present();

  private:
    void next_key(KeyWait wait, int* code, char32_t* ch) override;

    // The cells as the page is given them: the character in the low 24 bits,
    // the colour above.
    std::array<uint32_t, ScreenBuffer::COLS * ScreenBuffer::ROWS> cells_{};
    uint64_t drawn_gen_ = ~uint64_t{0};
};
