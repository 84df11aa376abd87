// The typed line of a number prompt, edited key by key the same way in every
// console that echoes the line itself: what the line holds and what the
// screen must show after each key.
#pragma once

#include <string>

class LineEditor {
  public:
    // What one key does to the line as shown: erased characters are taken back
    // before the cursor first, then put ones are shown at it.
    struct Echo {
        std::size_t erased = 0;
        std::u32string put;
        bool done = false;  // Enter: the line is whole
    };

    // Takes a key as the key decoder gives it: its PC code, and the character
    // it stands for when the console can show it (0 otherwise). A character is
    // kept, a Tab as a blank (it parts words as one does); Backspace takes back
    // the last character, Ctrl-U the whole line, Ctrl-W the last word with the
    // blanks after it; Enter ends the line. Every other key, an extended key
    // with both its codes, Ctrl-D too, is passed over.
    Echo key(int code, char32_t ch);

    const std::u32string& line() const { return line_; }
    // The line as UTF-8, as a number read takes it.
    std::string text() const;

  private:
    Echo erase(std::size_t n);

    std::u32string line_;
    bool extended_ = false;  // the 0 of an extended key came: its code is next
};

// Whether a text stream's number line keeps and echoes a typed character:
// not a control (C0, DEL, C1), not an invisible mark that turns or joins the
// text around it (zero-width and bidirectional controls), not U+FFFD (bytes
// that are no character).
bool line_shows(char32_t ch);
