// The screen console's keys and number line, the same on every platform.
#include "console/screen_console.h"

#include "console/line_editor.h"

int ScreenConsole::getch() {
    int code = 0;
    char32_t ch = 0;
    // The character is dropped here; the caller gets only the key's code.
    next_key(KeyWait::KEY, &code, &ch);
    return code;
}

std::string ScreenConsole::read_line() {
    LineEditor line;
    for (;;) {
        int code = 0;
        char32_t ch = 0;
        next_key(KeyWait::LINE, &code, &ch);
        const LineEditor::Echo e = line.key(code, shows_(ch) ? ch : 0);
        // Each backspace() blanks one cell and steps back over a row's start, so even a wrapped
        // line is taken back before the new echo.
        for (std::size_t k = 0; k < e.erased; ++k) buf_.backspace();
        for (const char32_t c : e.put) buf_.put(c);
        if (e.done) {
            buf_.put(U'\n');
            return line.text();
        }
    }
}
