// Writing and reading the journal's lines. The reader is strict: it takes only
// what the writer writes, so a damaged journal is refused, never guessed at.
#include "console/journal/journal_format.h"

#include "console/utf8.h"

namespace {

bool is_control(unsigned char b) {
    return b < 0x20 || b == 0x7F;
}

// Whether the bytes at i begin a UTF-8 character: a lead byte and as many
// continuation bytes as it announces.
std::size_t utf8_char_at(std::string_view s, std::size_t i) {
    const int len = utf8_length(static_cast<unsigned char>(s[i]));
    if (len < 2 || i + static_cast<std::size_t>(len) > s.size()) return 0;
    for (int k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return static_cast<std::size_t>(len);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A decimal number of at most `digits` digits, no sign, no leading zero.
bool parse_decimal(std::string_view s, std::size_t digits, uint64_t* out) {
    if (s.empty() || s.size() > digits || (s.size() > 1 && s[0] == '0')) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    *out = v;
    return true;
}

// "name value" with exactly one blank between them.
bool field(std::string_view line, std::string_view name, std::string_view* value) {
    if (line.size() <= name.size() + 1 || line.substr(0, name.size()) != name ||
        line[name.size()] != ' ')
        return false;
    *value = line.substr(name.size() + 1);
    return true;
}

}  // namespace

std::string escape_typed(std::string_view typed) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(typed.size());
    for (std::size_t i = 0; i < typed.size();) {
        const unsigned char b = static_cast<unsigned char>(typed[i]);
        if (b == '\\') {
            out += "\\\\";
            ++i;
        } else if (b < 0x80 && !is_control(b)) {
            out += static_cast<char>(b);
            ++i;
        } else if (const std::size_t len = b >= 0x80 ? utf8_char_at(typed, i) : 0; len > 0) {
            out.append(typed.substr(i, len));
            i += len;
        } else {
            out += "\\x";
            out += HEX[b >> 4];
            out += HEX[b & 0xF];
            ++i;
        }
    }
    return out;
}

bool unescape_typed(std::string_view text, std::string* typed) {
    typed->clear();
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (is_control(b)) return false;
        if (b >= 0x80) {
            // Kept as it is only as a whole UTF-8 character, as the writer keeps it.
            const std::size_t len = utf8_char_at(text, i);
            if (len == 0) return false;
            typed->append(text.substr(i, len));
            i += len;
            continue;
        }
        if (b != '\\') {
            *typed += static_cast<char>(b);
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            *typed += '\\';
            i += 2;
            continue;
        }
        if (i + 3 < text.size() && text[i + 1] == 'x') {
            const int hi = hex_digit(text[i + 2]), lo = hex_digit(text[i + 3]);
            if (hi < 0 || lo < 0) return false;
            *typed += static_cast<char>(hi * 16 + lo);
            i += 4;
            continue;
        }
        return false;
    }
    return true;
}

std::string journal_header_lines(const JournalHeader& h) {
    std::string s;
    s += std::string(JOURNAL_MAGIC) + " " + std::to_string(JOURNAL_FORMAT) + "\n";
    s += "game " + h.game + "\n";
    s += "seed " + std::to_string(h.seed) + "\n";
    s += h.title ? "title yes\n" : "title no\n";
    return s;
}

std::string journal_key_line(int key) {
    return "k " + std::to_string(key) + "\n";
}

std::string journal_text_line(std::string_view typed) {
    return typed.empty() ? std::string("l\n") : "l " + escape_typed(typed) + "\n";
}

bool parse_journal(std::string_view bytes, std::string_view game_version, Journal* out,
                   JournalError* err) {
    *out = Journal{};
    auto fail = [&](int line, std::string what) {
        err->line = line;
        err->what = std::move(what);
        return false;
    };
    const std::size_t last_nl = bytes.rfind('\n');
    out->whole_len = last_nl == std::string_view::npos ? 0 : last_nl + 1;
    std::string_view whole = bytes.substr(0, out->whole_len);

    std::vector<std::string_view> lines;
    for (std::size_t p = 0; p < whole.size();) {
        const std::size_t nl = whole.find('\n', p);
        lines.push_back(whole.substr(p, nl - p));
        p = nl + 1;
    }
    if (out->whole_len < bytes.size()) out->torn_line_no = static_cast<int>(lines.size()) + 1;

    // The first line tells a journal from any other file, even a torn one.
    const std::string_view first = lines.empty() ? bytes.substr(0, bytes.find('\n')) : lines[0];
    std::string_view format;
    if (!field(first, JOURNAL_MAGIC, &format)) return fail(0, "это не журнал игры");
    if (format != std::to_string(JOURNAL_FORMAT))
        return fail(1, "журнал в формате версии " + std::string(format) +
                           ", а программа читает версию " + std::to_string(JOURNAL_FORMAT));
    if (lines.size() < 4)
        return fail(static_cast<int>(lines.size()) + 1, "заголовок журнала оборван");

    std::string_view v;
    if (!field(lines[1], "game", &v)) return fail(2, "нет строки с версией игры");
    if (v != game_version)
        return fail(2, "журнал записан версией игры " + std::string(v) + ", а это версия " +
                           std::string(game_version));
    out->header.game = std::string(v);
    uint64_t seed = 0;
    if (!field(lines[2], "seed", &v) || !parse_decimal(v, 10, &seed) || seed > 0xffffffffull)
        return fail(3, "неверная строка с начальным числом");
    out->header.seed = static_cast<uint32_t>(seed);
    if (lines[3] == "title yes") {
        out->header.title = true;
    } else if (lines[3] == "title no") {
        out->header.title = false;
    } else {
        return fail(4, "неверная строка о заставке");
    }

    for (std::size_t k = 4; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        const int no = static_cast<int>(k) + 1;
        if (out->ended) return fail(no, "запись после строки «end»");
        JournalRecord r;
        r.line_no = no;
        uint64_t key = 0;
        if (line == "end") {
            out->ended = true;
            out->end_line_no = no;
            continue;
        }
        if (field(line, "k", &v)) {
            if (!parse_decimal(v, 3, &key) || key > 255) return fail(no, "неверный код клавиши");
            r.key = static_cast<int>(key);
        } else if (line == "l") {
            r.is_line = true;
        } else if (field(line, "l", &v)) {
            r.is_line = true;
            if (!unescape_typed(v, &r.line)) return fail(no, "неверно записанная строка ввода");
        } else {
            return fail(no, "непонятная запись");
        }
        out->records.push_back(std::move(r));
    }
    return true;
}
