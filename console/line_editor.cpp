// The number line's editing keys.
#include "console/line_editor.h"

#include "console/key_decoder.h"
#include "console/utf8.h"

// n must not exceed the line's length, or the unsigned subtraction wraps; key() works it out from
// the line itself.
LineEditor::Echo LineEditor::erase(std::size_t n) {
    line_.resize(line_.size() - n);
    Echo e;
    e.erased = n;
    return e;
}

LineEditor::Echo LineEditor::key(int code, char32_t ch) {
    // Tested before the switch, since an extended key's second code may equal an ordinary key's
    // code.
    if (extended_) {
        extended_ = false;
        return {};
    }
    switch (code) {
        case 0:
            extended_ = true;
            return {};
        case pc_key::ENTER: {
            Echo e;
            e.done = true;
            return e;
        }
        case pc_key::TAB:
            ch = U' ';
            break;
        case pc_key::BACKSPACE:
            return erase(line_.empty() ? 0 : 1);
        case pc_key::CTRL_U:
            return erase(line_.size());
        case pc_key::CTRL_W: {
            // For "12 34" with two blanks after it, start goes from 7 to 5 over the blanks, then
            // to 3 over the word; four characters go and "12 " stays.
            std::size_t start = line_.size();
            while (start > 0 && line_[start - 1] == U' ') --start;
            while (start > 0 && line_[start - 1] != U' ') --start;
            return erase(line_.size() - start);
        }
        default:
            break;
    }
    // A Tab passes even when the caller gave 0 for it.
    if (ch == 0) return {};
    line_ += ch;
    Echo e;
    e.put = std::u32string(1, ch);
    return e;
}

std::string LineEditor::text() const {
    std::string s;
    for (char32_t c : line_) s += utf8_encode(c);
    return s;
}

// read_line() passes key() a 0 for a character refused here, so only its code counts.
bool line_shows(char32_t ch) {
    if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0) || ch == U'\uFFFD') return false;
    const bool invisible = (ch >= 0x200B && ch <= 0x200F) || (ch >= 0x202A && ch <= 0x202E) ||
                           (ch >= 0x2060 && ch <= 0x2069) || ch == 0xFEFF;
    return !invisible;
}
