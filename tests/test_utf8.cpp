// The UTF-8 codec: code points from text and back, text cut into its
// characters, malformed bytes one at a time, and text quoted in a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/utf8.h"

TEST(Utf8, DecodesWhatItEncodesAndMarksEachMalformedByte) {
    const struct {
        const char* what;
        std::string text;
        std::u32string points;
        std::vector<std::string> pieces;
    } cases[] = {
        {"ASCII", "a1 ", U"a1 ", {"a", "1", " "}},
        {"two, three and four bytes",
         "Ё▀\xF0\x9F\x91\x91",
         U"Ё▀\U0001F451",
         {"Ё", "▀", "\xF0\x9F\x91\x91"}},
        {"a lone continuation byte", "\x80z", U"\uFFFDz", {"\x80", "z"}},
        {"a lead byte that begins nothing", "\xC0\xFF", U"\uFFFD\uFFFD", {"\xC0", "\xFF"}},
        {"a sequence cut short by text", "\xD0z", U"\uFFFDz", {"\xD0", "z"}},
        {"a sequence cut short by the end", "я\xE2\x96", U"я\uFFFD\uFFFD", {"я", "\xE2", "\x96"}},
        // What Unicode forbids is as malformed as a broken sequence, a byte at a time.
        {"an overlong '<' in three bytes",
         "\xE0\x80\xBC",
         U"\uFFFD\uFFFD\uFFFD",
         {"\xE0", "\x80", "\xBC"}},
        {"an overlong NUL in two bytes", "\xC0\x80", U"\uFFFD\uFFFD", {"\xC0", "\x80"}},
        {"an overlong in four bytes",
         "\xF0\x8F\xBF\xBF",
         U"\uFFFD\uFFFD\uFFFD\uFFFD",
         {"\xF0", "\x8F", "\xBF", "\xBF"}},
        {"the surrogates U+D800 and U+DFFF",
         "\xED\xA0\x80\xED\xBF\xBF",
         U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD",
         {"\xED", "\xA0", "\x80", "\xED", "\xBF", "\xBF"}},
        {"U+110000, above the last code",
         "\xF4\x90\x80\x80",
         U"\uFFFD\uFFFD\uFFFD\uFFFD",
         {"\xF4", "\x90", "\x80", "\x80"}},
        {"a lead byte past F4",
         "\xF5\x80\x80\x80",
         U"\uFFFD\uFFFD\uFFFD\uFFFD",
         {"\xF5", "\x80", "\x80", "\x80"}},
        {"the shortest and longest sequences of each length",
         "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         U"\u0080\u07FF\u0800\uD7FF\uE000\U00010000\U0010FFFF",
         {"\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEE\x80\x80",
          "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8_decode(c.text), c.points) << c.what;
        const std::vector<std::string_view> got = utf8_characters(c.text);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.pieces) << c.what;
        if (c.points.find(U'\uFFFD') != std::u32string::npos) continue;
        std::string back;
        for (char32_t cp : c.points) back += utf8_encode(cp);
        EXPECT_EQ(back, c.text) << c.what;
    }
}

// What a message quotes from a file or the command line cannot act on the
// terminal or the page that shows it: controls, bytes that are not UTF-8 and
// the controls that turn bidirectional text around are named, never written.
TEST(Utf8, AMessageQuotesHostileTextAsEscapes) {
    const struct {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"letters, a wide character, marks that reorder nothing",
         "Журнал 5 \xF0\x9F\x91\x91 \u200F", "Журнал 5 \xF0\x9F\x91\x91 \u200F"},
        {"C0 controls and DEL", "a\x1B]0;x\x07\r\x7F", "a\\x1B]0;x\\x07\\x0D\\x7F"},
        {"C1 controls, and the first character past them",
         "\xC2\x9B"
         "31m\xC2\x85\xC2\xA0",
         "\\xC2\\x9B31m\\xC2\\x85\xC2\xA0"},
        {"bytes that are no UTF-8, overlong and surrogate ones", "\xFF\xE0\x80\xBC\xED\xA0\x80",
         "\\xFF\\xE0\\x80\\xBC\\xED\\xA0\\x80"},
        {"the embeddings and overrides", "\u202A\u202B\u202C\u202D\u202Eabc",
         "\\u202A\\u202B\\u202C\\u202D\\u202Eabc"},
        {"the isolates", "x\u2066\u2067\u2068\u2069y", "x\\u2066\\u2067\\u2068\\u2069y"},
        {"the characters beside them", "\u2029\u202F\u2065\u206A", "\u2029\u202F\u2065\u206A"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown_in_message(c.text), c.shown) << c.what;
    // A long text is cut at a character, each escape one character of it.
    EXPECT_EQ(shown_in_message("\u202Eя\x01zz", 3), "\\u202Eя\\x01…");
    EXPECT_EQ(shown_in_message("яяя", 3), "яяя");
}
