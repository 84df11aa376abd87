// The UTF-8 codec of the whole program, and the PC key code of a character.
#include "console/utf8.h"

#include <algorithm>

int pc_code_of(char32_t cp) {
    if (cp < 128) return static_cast<int>(cp);
    // Code page 866 keeps the Russian letters in two runs with other characters between them: А to
    // п fill 0x80 to 0xAF, and р to я start again at 0xE0. So п (U+043F) gives 0x80 + 0x2F = 0xAF,
    // while р (U+0440) gives 0xE0. Ё and ё lie outside both runs and are mapped singly.
    if (cp >= 0x410 && cp <= 0x43F) return static_cast<int>(0x80 + (cp - 0x410));
    if (cp >= 0x440 && cp <= 0x44F) return static_cast<int>(0xE0 + (cp - 0x440));
    if (cp == 0x401) return 0xF0;
    if (cp == 0x451) return 0xF1;
    return 0xFF;
}

int utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only begin an overlong form of an ASCII
    // character; bytes from 0xF5 up would lead past U+10FFFF. Continuation bytes, 0x80 to 0xBF,
    // fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Unicode's table of well-formed sequences: after most lead bytes any
// continuation byte (0x80 to 0xBF) may follow, but after these four the second
// byte is narrower, so that no character is encoded longer than it must be
// (E0, F0), no surrogate is encoded (ED) and nothing lies above U+10FFFF (F4).
std::size_t utf8_sequence_at(std::string_view s, std::size_t i) {
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    const auto len = static_cast<std::size_t>(utf8_length(lead));
    if (len == 0 || i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    if (len > 2) {
        const unsigned char second = static_cast<unsigned char>(s[i + 1]);
        const bool narrow_ok = lead == 0xE0   ? second >= 0xA0
                               : lead == 0xED ? second < 0xA0
                               : lead == 0xF0 ? second >= 0x90
                               : lead == 0xF4 ? second < 0x90
                                              : true;
        if (!narrow_ok) return 0;
    }
    return len;
}

std::u32string utf8_decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = utf8_sequence_at(s, i);
        if (len == 0) {
            out += U'\uFFFD';
            // Moves on by one byte only, so a good character right after a broken sequence is
            // still read: 0xD0 followed by "A" gives U+FFFD and then "A".
            ++i;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The mask strips the length bits from the lead byte, and each continuation byte then adds
        // six bits. For 0xD0 0x96 this is 0x10, then 0x10 << 6 | 0x16 = 0x416, the letter Ж.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += cp;
        i += len;
    }
    return out;
}

int text_columns(std::string_view s) {
    return static_cast<int>(utf8_decode(s).size());
}

std::vector<std::string_view> utf8_characters(std::string_view s) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < s.size();) {
        // Taking at least one byte keeps the loop moving and in step with utf8_decode, so piece k
        // here is code point k there. The pieces point into s and are good only while its text
        // lives.
        const std::size_t len = std::max<std::size_t>(utf8_sequence_at(s, i), 1);
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}

// The reverse of the decoder's arithmetic: the lead byte carries the length mark and the top bits,
// each later byte six more. U+0416 gives 0xC0 | 0x10 and 0x80 | 0x16, that is 0xD0 0x96.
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

std::string shown_in_message(std::string_view s, std::size_t max_chars) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (chars == max_chars) {
            out += "…";
            break;
        }
        const std::size_t len = utf8_sequence_at(s, i);
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // C1 controls are two bytes from 0xC2 0x80 to 0xC2 0x9F; some terminals
        // take them as the start of an escape sequence.
        const bool control =
            len == 1 ? b < 0x20 || b == 0x7F
                     : len == 2 && b == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
        if (len == 3 && b == 0xE2) {
            // The embeddings, overrides and isolates of bidirectional text
            // (U+202A to U+202E, U+2066 to U+2069) would turn the rest of the
            // message around: named, never written.
            const char32_t cp = utf8_decode(s.substr(i, 3))[0];
            if ((cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069)) {
                out += "\\u";
                for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(cp >> shift) & 0xF];
                i += 3;
                ++chars;
                continue;
            }
        }
        if (len == 0 || control) {
            for (std::size_t k = 0; k < std::max<std::size_t>(len, 1); ++k) {
                const unsigned char c = static_cast<unsigned char>(s[i + k]);
                out += "\\x";
                out += HEX[c >> 4];
                out += HEX[c & 0xF];
            }
        } else {
            out.append(s.substr(i, len));
        }
        i += std::max<std::size_t>(len, 1);
        ++chars;
    }
    return out;
}

std::string shell_word(std::string_view s, std::size_t max_chars) {
    if (shown_in_message(s, max_chars) != s) return "";
    const auto plain = [](unsigned char c) {
        return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               (c >= '0' && c <= '9') ||
               std::string_view("%+,-./:=@_").find(static_cast<char>(c)) != std::string_view::npos;
    };
    if (!s.empty() && std::all_of(s.begin(), s.end(), [&](char c) { return plain(c); }))
        return std::string(s);
    std::string out = "'";
    for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
