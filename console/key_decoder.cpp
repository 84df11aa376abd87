// Key decoding: characters and escape sequences into PC key codes. Modifiers
// (Shift, Ctrl, Alt in "CSI 1;5A" and the like) are ignored; a sequence no key
// of the PC keyboard matches is swallowed whole.
#include "console/key_decoder.h"

#include <cstdlib>

#include "console/utf8.h"

namespace {

constexpr char32_t ESC = 0x1B;
constexpr std::size_t MAX_PARAMS = 32;  // longer parameter runs are garbage, kept short

// The first number of a parameter string such as "15;5" (0 when none).
int first_param(const std::string& p) {
    int n = 0;
    for (char c : p) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > 10000) break;
    }
    return n;
}

// The key of a VT220-style "CSI n ~" sequence, or 0.
int tilde_key(int n) {
    switch (n) {
        case 1:
        case 7:
            return pc_key::HOME;  // 7 and 8: rxvt
        case 2:
            return pc_key::INS;
        case 3:
            return pc_key::DEL;
        case 4:
        case 8:
            return pc_key::END;
        case 5:
            return pc_key::PGUP;
        case 6:
            return pc_key::PGDN;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return pc_key::F1 + (n - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return pc_key::F1 + 5 + (n - 17);
        case 23:
            return pc_key::F11;
        case 24:
            return pc_key::F12;
        default:
            return 0;
    }
}

// The cursor and function keys named by a final letter (CSI or SS3), or 0.
int letter_key(char32_t final) {
    switch (final) {
        case U'A':
            return pc_key::UP;
        case U'B':
            return pc_key::DOWN;
        case U'C':
            return pc_key::RIGHT;
        case U'D':
            return pc_key::LEFT;
        case U'H':
            return pc_key::HOME;
        case U'F':
            return pc_key::END;
        case U'P':
        case U'Q':
        case U'R':
        case U'S':
            return pc_key::F1 + static_cast<int>(final - U'P');
        default:
            return 0;
    }
}

}  // namespace

bool KeyDecoder::next(int* code, char32_t* ch) {
    if (out_.empty()) return false;
    *code = out_.front().code;
    if (ch) *ch = out_.front().ch;
    out_.pop_front();
    return true;
}

// A character outside any sequence.
void KeyDecoder::plain(char32_t cp) {
    switch (cp) {
        case 0:  // Ctrl-Space: the PC's Ctrl-@, an extended key 3
            extended(3);
            return;
        case 0x7F:
        case 0x08:
            key(pc_key::BACKSPACE);
            return;
        case U'\r':
        case U'\n':  // Enter comes as a line feed when the terminal maps CR
            key(pc_key::ENTER);
            return;
        default:
            key(pc_code_of(cp), cp >= 0x20 ? cp : 0);
    }
}

void KeyDecoder::feed(char32_t cp) {
    // A control character never belongs to a sequence: what was begun is
    // given up (a lone Esc being the Esc key) and the character stands alone.
    if (state_ != State::GROUND && cp < 0x20) {
        if (state_ == State::ESC) key(pc_key::ESC);
        state_ = State::GROUND;
        params_.clear();
        if (cp == ESC) {
            state_ = State::ESC;
            return;
        }
        plain(cp);
        return;
    }
    switch (state_) {
        case State::GROUND:
            if (cp == ESC) {
                state_ = State::ESC;
            } else {
                plain(cp);
            }
            return;
        case State::ESC:
            if (cp == U'[') {
                state_ = State::CSI;
            } else if (cp == U'O') {
                state_ = State::SS3;
            } else {
                // Alt with a key, or Esc typed quickly before it: Esc, then the key.
                key(pc_key::ESC);
                state_ = State::GROUND;
                plain(cp);
            }
            return;
        case State::CSI:
            if (params_.empty() && cp == U'[') {
                state_ = State::CSI_LINUX;  // the Linux console's F1-F5: ESC [ [ A..E
                return;
            }
            if (cp >= 0x20 && cp <= 0x3F) {
                if (params_.size() < MAX_PARAMS) params_ += static_cast<char>(cp);
                return;
            }
            finish_csi(cp);
            return;
        case State::CSI_LINUX:
            if (cp >= U'A' && cp <= U'E') extended(pc_key::F1 + static_cast<int>(cp - U'A'));
            state_ = State::GROUND;
            return;
        case State::SS3:
            if (cp >= 0x20 && cp <= 0x3F) {  // some terminals put modifiers here
                if (params_.size() < MAX_PARAMS) params_ += static_cast<char>(cp);
                return;
            }
            finish_ss3(cp);
            return;
    }
}

// The final character of "ESC [ params final" (anything from 0x40 up ends it).
void KeyDecoder::finish_csi(char32_t final) {
    const bool private_marker = !params_.empty() && (params_[0] < '0' || params_[0] > ';');
    if (!private_marker) {
        if (final == U'~') {
            if (const int k = tilde_key(first_param(params_))) extended(k);
        } else if (const int k = letter_key(final)) {
            extended(k);
        }
    }
    state_ = State::GROUND;
    params_.clear();
}

// The final character of "ESC O final": cursor keys, F1-F4, and the keypad in
// application mode giving its own characters.
void KeyDecoder::finish_ss3(char32_t final) {
    if (const int k = letter_key(final)) {
        extended(k);
    } else if (final == U'M') {
        key(pc_key::ENTER);
    } else if (final >= U'j' && final <= U'y') {
        const char32_t c = U'*' + (final - U'j');  // * + , - . / 0 .. 9
        key(static_cast<int>(c), c);
    } else if (final == U'X') {
        key('=', U'=');
    }
    state_ = State::GROUND;
    params_.clear();
}

void KeyDecoder::timeout() {
    if (state_ == State::ESC) key(pc_key::ESC);
    state_ = State::GROUND;
    params_.clear();
}
