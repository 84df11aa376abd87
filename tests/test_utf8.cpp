// The UTF-8 codec: code points from text and back, and text cut into its
// characters, malformed bytes one at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/utf8.h"

// Each row is checked by decoding, by cutting into pieces and, where nothing is malformed, by
// encoding back. The row "\xE2\x96" expects two marks and two pieces, since an unfinished sequence
// is given up byte by byte and not as a whole.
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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8_decode(c.text), c.points) << c.what;
        const std::vector<std::string_view> got = utf8_characters(c.text);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.pieces) << c.what;
        // U+FFFD no longer tells which byte it stood for: "\x80z" would come back as the mark's
        // own encoding and z, so only rows without a mark can make the round trip.
        if (c.points.find(U'\uFFFD') != std::u32string::npos) continue;
        std::string back;
        for (char32_t cp : c.points) back += utf8_encode(cp);
        EXPECT_EQ(back, c.text) << c.what;
    }
}
