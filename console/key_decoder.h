// Turns what a terminal sends for the keyboard into the PC keyboard's codes:
// plain characters, control keys, and the escape sequences of cursor and
// function keys (xterm, VT220 and the Linux console), which become 0 and a code.
#pragma once

#include <deque>
#include <string>

// The PC codes of the control keys, which arrive alone, and of the extended
// keys, each of which arrives after a 0.
namespace pc_key {
constexpr int BACKSPACE = 8, TAB = 9, ENTER = 13, ESC = 27;
constexpr int CTRL_D = 4, CTRL_U = 21, CTRL_W = 23;
constexpr int F1 = 59;  // F1 to F10 are 59 to 68
constexpr int F11 = 133;
constexpr int F12 = 134;
constexpr int HOME = 71, UP = 72, PGUP = 73, LEFT = 75, RIGHT = 77;
constexpr int END = 79, DOWN = 80, PGDN = 81, INS = 82, DEL = 83;
}  // namespace pc_key

class KeyDecoder {
  public:
    // The wait after an Esc before it is taken as the Esc key alone.
    static constexpr int ESC_WAIT_MS = 40;

    // Takes the next character the terminal sent (already decoded from the
    // locale's character set).
    void feed(char32_t cp);
    // Nothing more came within ESC_WAIT_MS: a lone Esc is the Esc key, an
    // unfinished sequence is dropped.
    void timeout();
    // Whether a sequence has begun and waits for more (the reader then waits
    // ESC_WAIT_MS at most).
    bool pending() const { return state_ != State::GROUND; }
    // Takes the next key code decoded; false when none is ready. ch, when
    // given, gets the character a printable key stands for (0 for the others,
    // for control keys and for both codes of an extended key).
    bool next(int* code, char32_t* ch = nullptr);

  private:
    enum class State { GROUND, ESC, CSI, CSI_LINUX, SS3 };

    struct Key {
        int code;
        char32_t ch;
    };
    void key(int code, char32_t ch = 0) { out_.push_back(Key{code, ch}); }
    void extended(int code) {
        key(0);
        key(code);
    }
    void plain(char32_t cp);
    void finish_csi(char32_t final);
    void finish_ss3(char32_t final);

    State state_ = State::GROUND;
    std::string params_;  // the parameter and intermediate bytes of a sequence
    std::deque<Key> out_;
};
