// The number line's editing keys, as both consoles that echo the line apply
// them: what the line keeps and what the screen is told to show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/line_editor.h"
#include "console/utf8.h"

namespace {

// A key as the decoder gives it: a code, and the character it shows (0 for none).
struct Key {
    int code;
    char32_t ch;
};

// The code is worked out from the character, so a typed key carries both, as from the decoder:
// chr(U'H') is {72, U'H'}.
Key chr(char32_t c) {
    return {pc_code_of(c), c};
}

std::vector<Key> typed(const std::u32string& text) {
    std::vector<Key> keys;
    for (const char32_t c : text) keys.push_back(chr(c));
    return keys;
}

// The left side is taken by value and returned, so a case can chain typed text and special keys
// without changing its operands.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// These keys show nothing, so their character is 0 and the editor can know them by the code alone.
const Key BACKSPACE{pc_key::BACKSPACE, 0}, TAB{pc_key::TAB, 0}, CTRL_U{pc_key::CTRL_U, 0},
    CTRL_W{pc_key::CTRL_W, 0}, CTRL_D{pc_key::CTRL_D, 0}, ESC{pc_key::ESC, 0};

}  // namespace

// The editor must remember a 0 code until the next call, because the two codes of an extended key
// come as separate keys. The up arrow is 0, 72 and 72 is also 'H', so after a 0 even a key that
// carries a character is dropped: 0, H, 5 leaves "5". Ctrl-W erases trailing blanks first and then
// the word: "12 34  " loses 2 + 2 characters and keeps "12 ".
TEST(LineEditor, EditingKeysChangeTheLineAndSayWhatToShow) {
    const struct {
        const char* what;
        std::vector<Key> keys;
        std::u32string line;
        std::size_t last_erased;  // by the last key
    } cases[] = {
        {"characters are kept", typed(U"12 Жx"), U"12 Жx", 0},
        {"a Tab is a blank", typed(U"1") + std::vector<Key>{TAB} + typed(U"2"), U"1 2", 0},
        {"Backspace takes one back", typed(U"123") + std::vector<Key>{BACKSPACE}, U"12", 1},
        {"Backspace on nothing", {BACKSPACE}, U"", 0},
        {"Ctrl-U takes the line", typed(U"12 34") + std::vector<Key>{CTRL_U}, U"", 5},
        {"Ctrl-W takes the last word", typed(U"12 34") + std::vector<Key>{CTRL_W}, U"12 ", 2},
        {"Ctrl-W takes the blanks after it too", typed(U"12 34  ") + std::vector<Key>{CTRL_W},
         U"12 ", 4},
        {"Ctrl-W on one word", typed(U"1234") + std::vector<Key>{CTRL_W}, U"", 4},
        {"Ctrl-W on blanks alone", typed(U"  ") + std::vector<Key>{CTRL_W}, U"", 2},
        {"Ctrl-W on nothing", {CTRL_W}, U"", 0},
        {"an extended key is passed over with both codes",
         typed(U"1") + std::vector<Key>{{0, 0}, {pc_key::LEFT, 0}, {0, 0}, {59, 0}} + typed(U"2"),
         U"12", 0},
        {"the second code is passed over even when it is a character's",
         std::vector<Key>{{0, 0}, chr(U'H')} + typed(U"5"), U"5", 0},
        {"Ctrl-D, Esc and keys that show nothing are passed over",
         typed(U"1") + std::vector<Key>{CTRL_D, ESC, {1, 0}} + typed(U"2"), U"12", 0},
    };
    for (const auto& c : cases) {
        // A new editor for each case, so that neither text nor a half-read extended key passes
        // into the next one.
        LineEditor ed;
        LineEditor::Echo last;
        // Each echo overwrites the one before, so the checks below see what the last key did; the
        // line itself is the sum of all the keys.
        for (const Key& k : c.keys) last = ed.key(k.code, k.ch);
        EXPECT_EQ(ed.line(), c.line) << c.what;
        EXPECT_EQ(last.erased, c.last_erased) << c.what;
        // No case holds Enter, so no key here may end the line.
        EXPECT_FALSE(last.done) << c.what;
    }
}

TEST(LineEditor, EnterEndsTheLineAndItsTextIsUtf8) {
    LineEditor ed;
    for (const char32_t c : std::u32string(U"600 жук")) ed.key(pc_code_of(c), c);
    const LineEditor::Echo e = ed.key(pc_key::ENTER, 0);
    EXPECT_TRUE(e.done);
    EXPECT_TRUE(e.put.empty());
    EXPECT_EQ(e.erased, 0u);
    // line() holds code points and text() gives UTF-8: these 7 characters are 10 bytes, two for
    // each Cyrillic letter.
    EXPECT_EQ(ed.text(), "600 жук");
}
