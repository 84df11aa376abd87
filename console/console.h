// The console the game talks through: an 80x25 text screen with a cursor, raw
// keys and typed lines. A platform stands behind it: the curses terminal
// (console/terminal/) or a plain text stream (console/plain/: pipes, scripts,
// screen readers and the tests); a journal's console (console/journal/) wraps
// either.
#pragma once

#include <string>
#include <string_view>

// Screen size every layout of the game is drawn for.
constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_ROWS = 25;

// Thrown by a console when the program must end at once: the input has ended,
// the terminal has gone or a replayed journal is over (status 0), curses could
// not make the game's 80x25 window or an input could not be written to the
// journal (1), or a signal asked to stop (128 + signal). It unwinds to the
// entry, which restores the terminal and exits with the status.
struct GameExit {
    int status;
};

class Console {
  public:
    virtual ~Console() = default;

    // Clears the screen; the cursor goes to column 1, row 1.
    virtual void clrscr() = 0;
    // Moves the cursor to column x, row y, both counted from 1.
    virtual void gotoxy(int x, int y) = 0;
    // Sets the colour of the text written from now on (0 to 15, 7 light grey).
    virtual void textcolor(int colour) = 0;
    // Writes UTF-8 text at the cursor as the standard output stream would:
    // "\n" starts the next line, the screen scrolls at the bottom.
    virtual void write(std::string_view text) = 0;
    // Writes UTF-8 text straight onto the screen in the current colour.
    virtual void cputs(std::string_view text) { write(text); }
    // Reads one raw key without echo: a PC key code; an extended key comes as
    // 0 and then its code on the next call.
    virtual int getch() = 0;
    // Reads one typed line (echoed, editable, ended by Enter) without its line end.
    virtual std::string read_line() = 0;
    // Pauses for ms milliseconds, showing what has been drawn so far.
    virtual void delay(int ms) = 0;
    // Waits at most ms milliseconds (ms < 0: as long as it takes) for a key,
    // showing what has been drawn, and gives the key as getch would, or -1
    // when none came. A console without keys of its own only pauses.
    virtual int key_within(int ms) {
        delay(ms < 0 ? 0 : ms);
        return -1;
    }
    // Forgets the keys that were typed and not yet read.
    virtual void drop_typed() {}
    // Shows one line of the program's own under the game's screen, where there
    // is room for it, until the program ends; false where there is none.
    virtual bool note(std::string_view line) {
        (void)line;
        return false;
    }
    // Shows one line of the program's own over the screen's last row until
    // it is taken away with an empty one (where the console has a screen).
    virtual void status(std::string_view line) { (void)line; }
    // Whether frames drawn one over another are seen as motion. Where they are
    // not (a text stream), a screen that slides shows only its last frame.
    virtual bool animates() const { return true; }
};

// The console of this run; set once at start (or by a test).
Console& con();
void set_console(Console* c);
