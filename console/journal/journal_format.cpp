// Writing and reading the journal's lines. The reader is strict: it takes only
// what the writer writes, so a damaged journal is refused, never guessed at.
#include "console/journal/journal_format.h"

#include <algorithm>
#include <cstring>

#include "console/utf8.h"

namespace {

// The first line is short; a file whose first line is longer is no journal,
// and is refused before more of it is read. The other header lines are short too.
constexpr std::size_t HEADER_LINE_MAX = 64;
constexpr std::size_t GAME_VERSION_MAX = 40;

const char* const TORN_AT_CREATION =
    "запись прервалась, когда журнал создавался; удалите файл, и --record начнёт партию заново";

bool is_control(unsigned char b) {
    return b < 0x20 || b == 0x7F;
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

// A version as a build names itself: letters, digits and . + ~ _ -.
bool is_version(std::string_view v) {
    if (v.empty() || v.size() > GAME_VERSION_MAX) return false;
    for (const char c : v) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                        (c >= 'A' && c <= 'Z') || c == '.' || c == '+' || c == '~' || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

// Whether a first line cut off by the end of the file is the start of a
// journal's first line.
bool begins_first_line(std::string_view s) {
    const std::string magic = std::string(JOURNAL_MAGIC) + " ";
    if (s.size() <= magic.size()) return magic.compare(0, s.size(), s) == 0;
    if (s.substr(0, magic.size()) != magic) return false;
    for (const char c : s.substr(magic.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

bool fail(JournalError* err, JournalLineNo line, std::string what) {
    err->line = line;
    err->what = std::move(what);
    return false;
}

}  // namespace

std::string_view journal_typed_cut(std::string_view typed) {
    if (typed.size() <= JOURNAL_TYPED_MAX) return typed;
    std::size_t n = JOURNAL_TYPED_MAX;
    // Back to the start of the character the cut would split.
    while (n > 0 && (static_cast<unsigned char>(typed[n]) & 0xC0) == 0x80 &&
           JOURNAL_TYPED_MAX - n < 3)
        --n;
    return typed.substr(0, n);
}

std::string escape_typed(std::string_view typed) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(typed.size());
    for (std::size_t i = 0; i < typed.size();) {
        const unsigned char b = static_cast<unsigned char>(typed[i]);
        const std::size_t len = utf8_sequence_at(typed, i);
        if (b == '\\') {
            out += "\\\\";
            ++i;
        } else if (len == 1 && !is_control(b)) {
            out += static_cast<char>(b);
            ++i;
        } else if (len > 1) {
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
    // Most typed lines are printable ASCII without a backslash: as they stand.
    bool plain = true;
    for (const char c : text) plain = plain && c >= 0x20 && c < 0x7F && c != '\\';
    if (plain) {
        typed->assign(text);
        return true;
    }
    typed->clear();
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '\\') {
            *typed += text[i++];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            *typed += '\\';
            i += 2;
            continue;
        }
        if (i + 3 >= text.size() || text[i + 1] != 'x') return false;
        int v = 0;
        for (std::size_t k = i + 2; k < i + 4; ++k) {
            const char c = text[k];
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        *typed += static_cast<char>(v);
        i += 4;
    }
    // Taken only as the writer writes it: no escape of a byte it leaves bare,
    // no bare byte it escapes.
    return escape_typed(*typed) == text;
}

std::string journal_header_lines(const JournalHeader& h) {
    std::string s = std::string(JOURNAL_MAGIC) + " " + std::to_string(h.format) + "\n";
    if (h.format != 1) s += "rules " + std::to_string(h.rules) + "\n";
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

// ---- The reader ----

bool JournalReader::fill() {
    if (eof_ || failed_) return false;
    const long n = read_(buf_.data(), buf_.size());
    if (n <= 0) {
        (n < 0 ? failed_ : eof_) = true;
        return false;
    }
    pos_ = 0;
    len_ = static_cast<std::size_t>(n);
    return true;
}

JournalReader::Got JournalReader::read_line(std::size_t cap) {
    line_.clear();
    cur_ = {};
    ++line_no_;
    for (;;) {
        if (pos_ >= len_ && !fill()) {
            if (failed_) return Got::FAILED;
            cur_ = line_;
            return line_.empty() ? Got::END : Got::TORN;
        }
        const char* begin = buf_.data() + pos_;
        const std::size_t avail = len_ - pos_;
        // Most lines are a few bytes: looked at byte by byte before memchr is called.
        const char* nl = nullptr;
        const std::size_t near = std::min<std::size_t>(avail, 16);
        for (std::size_t k = 0; k < near; ++k) {
            if (begin[k] == '\n') {
                nl = begin + k;
                break;
            }
        }
        if (!nl && avail > near)
            nl = static_cast<const char*>(std::memchr(begin + near, '\n', avail - near));
        const std::size_t take = nl ? static_cast<std::size_t>(nl - begin) : avail;
        if (line_.size() + take > cap) return Got::TOO_LONG;
        pos_ += take;
        if (nl) {
            ++pos_;
            // A line whole in the buffer is read where it stands; one that
            // runs over the buffer's end was gathered in line_.
            if (line_.empty()) {
                cur_ = std::string_view(begin, take);
            } else {
                line_.append(begin, take);
                cur_ = line_;
            }
            whole_len_ += cur_.size() + 1;
            return Got::LINE;
        }
        line_.append(begin, take);
    }
}

bool JournalReader::read_header(JournalHeader* h, JournalError* err) {
    *h = JournalHeader{};
    // The first line tells a journal from any other file, even a torn one.
    switch (read_line(HEADER_LINE_MAX)) {
        case Got::FAILED:
            return fail(err, 0, "не удаётся прочесть файл");
        case Got::END:
            return fail(err, 0, std::string("файл пуст: ") + TORN_AT_CREATION);
        case Got::TOO_LONG:
            return fail(err, 0, "это не журнал игры");
        case Got::TORN:
            if (begins_first_line(cur_))
                return fail(err, 1, std::string("заголовок журнала оборван: ") + TORN_AT_CREATION);
            return fail(err, 0, "это не журнал игры");
        case Got::LINE:
            break;
    }
    std::string_view format;
    if (!field(cur_, JOURNAL_MAGIC, &format)) return fail(err, 0, "это не журнал игры");
    if (format.ends_with('\r'))
        return fail(err, 0,
                    "строки журнала кончаются на CR LF (файл сохранили как текст Windows?), а "
                    "журнал пишется с одним LF; верните концы строк LF, и журнал прочтётся");
    if (format == "1") {
        h->format = 1;
    } else if (format == "2") {
        h->format = 2;
    } else {
        return fail(err, 1,
                    "журнал в формате версии " + shown_in_message(format, 20) +
                        ", а эта программа читает форматы 1 и 2");
    }

    // The rest of the header, a line each; a short file is a header torn off.
    const auto header_line = [&](JournalError* e) {
        switch (read_line(HEADER_LINE_MAX)) {
            case Got::LINE:
                return true;
            case Got::FAILED:
                return fail(e, 0, "не удаётся прочесть файл");
            case Got::END:
            case Got::TORN:
                return fail(e, line_no_,
                            std::string("заголовок журнала оборван: ") + TORN_AT_CREATION);
            case Got::TOO_LONG:
                return fail(e, line_no_, "слишком длинная строка заголовка");
        }
        return false;
    };
    std::string_view v;
    uint64_t n = 0;
    if (h->format != 1) {
        if (!header_line(err)) return false;
        if (!field(cur_, "rules", &v) || !parse_decimal(v, 9, &n) || n == 0)
            return fail(err, line_no_, "неверная строка с версией правил");
        h->rules = static_cast<int>(n);
    }
    if (!header_line(err)) return false;
    if (!field(cur_, "game", &v) || !is_version(v))
        return fail(err, line_no_, "неверная строка с версией игры");
    h->game = std::string(v);
    if (h->format == 1) {
        if (v != JOURNAL_FORMAT_1_GAME)
            return fail(err, line_no_,
                        "журнал в формате версии 1 назван журналом версии игры " + h->game +
                            ", а этот формат писала только версия " +
                            std::string(JOURNAL_FORMAT_1_GAME));
        h->rules = JOURNAL_FORMAT_1_RULES;
    }
    if (!header_line(err)) return false;
    if (!field(cur_, "seed", &v) || !parse_decimal(v, 10, &n) || n > 0xffffffffull)
        return fail(err, line_no_, "неверная строка с начальным числом");
    h->seed = static_cast<uint32_t>(n);
    if (!header_line(err)) return false;
    if (cur_ == "title yes") {
        h->title = true;
    } else if (cur_ == "title no") {
        h->title = false;
    } else {
        return fail(err, line_no_, "неверная строка о заставке");
    }
    return true;
}

bool JournalReader::next(JournalRecord* r, JournalError* err) {
    // The line of nearly every record, "k" and a key's code, read straight
    // from the buffer when it stands whole there; anything else, or anything
    // unusual about it, is left to the reading below.
    if (!ended_ && len_ - pos_ >= 6) {
        const char* p = buf_.data() + pos_;
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (p[0] == 'k' && p[1] == ' ' && digit(p[2])) {
            int key = p[2] - '0';
            std::size_t n = 3;
            if (p[2] != '0' && digit(p[3])) {
                key = key * 10 + (p[3] - '0');
                n = 4;
                if (digit(p[4])) {
                    key = key * 10 + (p[4] - '0');
                    n = 5;
                }
            }
            if (p[n] == '\n' && key <= 255) {
                pos_ += n + 1;
                whole_len_ += n + 1;
                r->line_no = ++line_no_;
                r->is_line = false;
                r->key = key;
                r->line.clear();
                return true;
            }
        }
    }
    for (;;) {
        const Got g = read_line(JOURNAL_LINE_MAX);
        const JournalLineNo no = line_no_;
        switch (g) {
            case Got::END:
                return fail(err, 0, "");
            case Got::TORN:
                torn_line_no_ = no;
                return fail(err, 0, "");
            case Got::FAILED:
                return fail(err, 0, "не удаётся прочесть файл");
            case Got::TOO_LONG:
                if (ended_) return fail(err, no, "запись после строки «end»");
                return fail(err, no, "строка длиннее любой, что пишет игра");
            case Got::LINE:
                break;
        }
        if (ended_) return fail(err, no, "запись после строки «end»");
        // Most lines are keys: "k", a blank, one to three digits.
        if (cur_.size() >= 3 && cur_.size() <= 5 && cur_[0] == 'k' && cur_[1] == ' ') {
            uint64_t key = 0;
            if (!parse_decimal(cur_.substr(2), 3, &key) || key > 255)
                return fail(err, no, "неверный код клавиши");
            r->line_no = no;
            r->is_line = false;
            r->key = static_cast<int>(key);
            r->line.clear();
            return true;
        }
        if (cur_ == "end") {
            // Nothing may follow it; the next round makes sure.
            ended_ = true;
            end_line_no_ = no;
            continue;
        }
        r->line_no = no;
        std::string_view v;
        if (field(cur_, "k", &v)) {
            uint64_t key = 0;
            if (!parse_decimal(v, 3, &key) || key > 255)
                return fail(err, no, "неверный код клавиши");
            r->is_line = false;
            r->key = static_cast<int>(key);
            r->line.clear();
            return true;
        }
        if (cur_ == "l") {
            r->is_line = true;
            r->line.clear();
            return true;
        }
        if (field(cur_, "l", &v)) {
            r->is_line = true;
            if (!unescape_typed(v, &r->line) || r->line.size() > JOURNAL_TYPED_MAX)
                return fail(err, no, "неверно записанная строка ввода");
            return true;
        }
        return fail(err, no, "непонятная запись: «" + shown_in_message(cur_, 40) + "»");
    }
}

bool parse_journal(std::string_view bytes, Journal* out, JournalError* err,
                   const RecordCheck& take) {
    *out = Journal{};
    std::size_t at = 0;
    JournalReader reader([&](char* buf, std::size_t n) {
        const std::size_t k = std::min(n, bytes.size() - at);
        bytes.copy(buf, k, at);
        at += k;
        return static_cast<long>(k);
    });
    if (!reader.read_header(&out->header, err)) return false;
    JournalRecord r;
    while (reader.next(&r, err)) {
        if (take && !take(r, err)) return false;
        out->records.push_back(r);
    }
    if (!err->what.empty()) return false;
    out->ended = reader.ended();
    out->end_line_no = reader.end_line_no();
    out->whole_len = reader.whole_len();
    out->torn_line_no = reader.torn_line_no();
    return true;
}
