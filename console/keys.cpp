// Key codes of characters, and the UTF-8 the game's texts are kept in.
#include "console/keys.h"

// Maps characters to one-byte PC codes and converts text between UTF-8 and code points, with no
// state kept between calls. The decoder takes each character's length from its lead byte through
// utf8_length, which callers can also use to gather whole characters first. Input that doesn't fit
// yields a marker, 0xFF or U+FFFD, not an error.
int pc_code_of(char32_t cp) {
    if (cp < 128) return static_cast<int>(cp);
    if (cp >= 0x410 && cp <= 0x43F) return static_cast<int>(0x80 + (cp - 0x410));
    // The small letters are split: U+043F ends the first run at 0xAF, and U+0440 goes on at 0xE0.
    if (cp >= 0x440 && cp <= 0x44F) return static_cast<int>(0xE0 + (cp - 0x440));
    if (cp == 0x401) return 0xF0;
    if (cp == 0x451) return 0xF1;
    return 0xFF;
}

int utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they get 0, as continuation bytes
    // do.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

std::u32string utf8_decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int len = utf8_length(c);
        if (len == 1) {
            out += c;
            ++i;
            continue;
        }
        bool ok = len > 1 && i + len <= s.size();
        char32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (ok) {
            out += cp;
            i += len;
        } else {
            // Only the lead byte is given up, so the next byte is tried afresh: E2 41 gives
            // U+FFFD, then A.
            out += U'\uFFFD';
            ++i;
        }
    }
    return out;
}

std::string utf8_encode(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}
