// Decoding what terminals send for keys into the PC keyboard's codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/utf8.h"

namespace {

// Feeds each step's text (UTF-8, as code points); a step "<wait>" lets the
// Esc wait run out. Gives every code decoded.
std::vector<int> decode_keys(const std::vector<std::string>& steps) {
    // One decoder serves all the steps, so a sequence begun in one step can be finished in a later
    // one: "\x1b", "[", "2", "4~" gives just the pair 0, 134.
    KeyDecoder d;
    std::vector<int> out;
    for (const std::string& s : steps) {
        if (s == "<wait>") {
            d.timeout();
        } else {
            for (char32_t cp : utf8_decode(s)) d.feed(cp);
        }
        // Read until next() returns false, because one step can leave several codes: an up arrow
        // leaves 0 and then 72.
        int code = 0;
        while (d.next(&code)) out.push_back(code);
    }
    return out;
}

using Codes = std::vector<int>;

}  // namespace

// An extended key gives two codes, 0 and then its own number, so F12 is 0, 134. Where a sequence
// ends in ~, its first number picks the key: in "\x1b[5;3~" the 5 gives 0, 73 and the 3 changes
// nothing. The unknown sequences are followed by a plain 1, which must be the sole code out; a
// character left over from one of them would show up as an extra key.
TEST(KeyDecoder, KeysAndSequencesGiveThePcCodes) {
    const struct {
        const char* what;
        // Each string is one step for decode_keys. Ctrl-Space is built as std::string(1, '\0')
        // because the literal "\0" would convert to an empty string and feed nothing.
        std::vector<std::string> input;
        Codes codes;
    } cases[] = {
        {"digits and letters", {"1y"}, {'1', 'y'}},
        {"Enter as CR and as LF", {"\r\n"}, {13, 13}},
        {"Backspace as DEL and as BS", {"\x7f\b"}, {8, 8}},
        {"Tab", {"\t"}, {9}},
        {"a Cyrillic letter is one key", {"Да"}, {0x84, 0xA0}},
        {"Ё and ё", {"Ёё"}, {0xF0, 0xF1}},
        {"a character outside the PC's set", {"€"}, {0xFF}},
        {"Ctrl-Space", {std::string(1, '\0')}, {0, 3}},
        {"xterm arrows", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, {0, 72, 0, 80, 0, 77, 0, 75}},
        {"application-mode arrows", {"\x1bOA\x1bOD"}, {0, 72, 0, 75}},
        {"Home and End", {"\x1b[H\x1b[F\x1bOH\x1bOF"}, {0, 71, 0, 79, 0, 71, 0, 79}},
        {"VT220 editing keys",
         {"\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~"},
         {0, 71, 0, 82, 0, 83, 0, 79, 0, 73, 0, 81}},
        {"rxvt Home and End", {"\x1b[7~\x1b[8~"}, {0, 71, 0, 79}},
        {"F1-F4 as SS3", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {0, 59, 0, 60, 0, 61, 0, 62}},
        {"F1-F5 as VT220", {"\x1b[11~\x1b[15~"}, {0, 59, 0, 63}},
        {"F6-F10",
         {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"},
         {0, 64, 0, 65, 0, 66, 0, 67, 0, 68}},
        {"F11 and F12", {"\x1b[23~\x1b[24~"}, {0, 133, 0, 134}},
        {"Linux console F1-F5", {"\x1b[[A\x1b[[E"}, {0, 59, 0, 63}},
        {"modifiers ignored", {"\x1b[1;5A\x1b[5;3~\x1b[1;2P\x1bO5Q"}, {0, 72, 0, 73, 0, 59, 0, 60}},
        {"keypad in application mode", {"\x1bOp\x1bOy\x1bOM\x1bOk"}, {'0', '9', 13, '+'}},
        {"unknown sequences swallowed whole", {"\x1b[200~\x1b[?1;2c\x1b[E\x1b[99~\x1bOZ1"}, {'1'}},
        {"a sequence split between reads", {"\x1b", "[", "2", "4~"}, {0, 134}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_keys(c.input), c.codes) << c.what;
}

// ESC by itself may be the key or the start of a sequence, so nothing comes out until the next
// character or timeout() settles it: ESC and n give 27, 'n' with no wait. Once [ has followed, the
// timeout drops what was gathered and gives no 27.
TEST(KeyDecoder, LoneEscIsTheEscKeyAfterTheWait) {
    const struct {
        const char* what;
        std::vector<std::string> input;
        Codes codes;
    } cases[] = {
        {"Esc alone", {"\x1b"}, {}},
        {"Esc and the wait", {"\x1b", "<wait>"}, {27}},
        {"Esc Esc", {"\x1b\x1b", "<wait>"}, {27, 27}},
        {"Esc, then a key before the wait (Alt)", {"\x1bn"}, {27, 'n'}},
        {"an unfinished sequence is dropped", {"\x1b[1;", "<wait>", "y"}, {'y'}},
        {"a control character breaks a sequence", {"\x1b[1\r"}, {13}},
        {"Esc ends a sequence and begins one", {"\x1b[\x1b[A"}, {0, 72}},
        {"the wait with nothing begun", {"<wait>", "1"}, {'1'}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_keys(c.input), c.codes) << c.what;
}

// pending() speaks of an unfinished sequence, not of unread codes: after the final ~ it is false
// although nothing has called next() yet.
TEST(KeyDecoder, PendingWhileASequenceIsUnfinished) {
    KeyDecoder d;
    EXPECT_FALSE(d.pending());
    d.feed(0x1B);
    EXPECT_TRUE(d.pending());
    d.feed(U'[');
    d.feed(U'5');
    EXPECT_TRUE(d.pending());
    d.feed(U'~');
    EXPECT_FALSE(d.pending());
}

TEST(KeyDecoder, PrintableKeysCarryTheirCharacter) {
    KeyDecoder d;
    for (char32_t cp : utf8_decode("Я5\r\x1b[A")) d.feed(cp);
    const struct {
        int code;
        char32_t ch;
    } want[] = {{0x9F, U'Я'}, {'5', U'5'}, {13, 0}, {0, 0}, {72, 0}};
    // The arrow takes two calls, 0 and then 72, both with character 0. Since 72 is also the code
    // of 'H', the character is what tells the two apart.
    for (const auto& w : want) {
        // Both start at values that no row expects, so a next() that left either one unwritten
        // would fail the comparison.
        int code = -1;
        char32_t ch = 1;
        ASSERT_TRUE(d.next(&code, &ch));
        EXPECT_EQ(code, w.code);
        EXPECT_EQ(ch, w.ch);
    }
    int code = 0;
    EXPECT_FALSE(d.next(&code));
}
