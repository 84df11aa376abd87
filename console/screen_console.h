// What the terminal's console and the page's have in common: the game's 80x25
// screen kept in a ScreenBuffer, which the platform draws, and keys decoded
// by the KeyDecoder from the characters a terminal sends, which the platform
// brings. The number line is echoed into the buffer as the LineEditor says.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/key_decoder.h"
#include "console/screen_buffer.h"

class ScreenConsole : public Console {
  public:
    void clrscr() override { buf_.clrscr(); }
    void gotoxy(int x, int y) override { buf_.gotoxy(x - 1, y - 1); }
    void textcolor(int colour) override { buf_.set_colour(colour); }
    void write(std::string_view text) override { buf_.write(text); }
    int getch() override;
    // The number line: printable characters echoed and kept, a Tab as a
    // blank, Backspace, Ctrl-U and Ctrl-W; Enter ends it at the start of the
    // next row. Only characters that shows() takes are kept, so that each
    // takes back one cell.
    std::string read_line() override;

  protected:
    // What a key is read for: a key of its own, or the number line.
    enum class KeyWait { KEY, LINE };

    // shows: whether a typed character can be echoed in the number line.
    explicit ScreenConsole(bool (*shows)(char32_t)) : shows_(shows) {}

    // The next key from the decoder, the platform's characters waited for and
    // fed to it as long as it takes.
    virtual void next_key(KeyWait wait, int* code, char32_t* ch) = 0;

    ScreenBuffer buf_;
    KeyDecoder dec_;

  private:
    bool (*shows_)(char32_t);
};
