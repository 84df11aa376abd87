// Text to and from a terminal's character set, with iconv: the locale is
// only asked its set once, so that nothing else that sets it changes this.
#include "console/plain/terminal_charset.h"

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <string>

#include "console/ascii_fallback.h"
#include "console/utf8.h"

namespace {

// What iconv_open returns on failure; a null check would not catch it.
const iconv_t NONE = reinterpret_cast<iconv_t>(-1);

// One character's bytes through cd; false when the set has no such character.
bool convert(iconv_t cd, std::string_view in, std::string* out) {
    char buf[16];
    char* from = const_cast<char*>(in.data());
    std::size_t from_left = in.size();
    char* to = buf;
    std::size_t to_left = sizeof buf;
    // Back to the initial shift state, so that a character that failed before cannot affect this
    // one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &from, &from_left, &to, &to_left) == static_cast<std::size_t>(-1)) return false;
    out->append(buf, sizeof buf - to_left);
    return true;
}

}  // namespace

std::string terminal_charset() {
    const char* was = std::setlocale(LC_CTYPE, nullptr);
    // Copied, because the next setlocale call may overwrite the string that was points to.
    const std::string saved = was ? was : "C";
    std::string set;
    if (std::setlocale(LC_CTYPE, "")) set = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, saved.c_str());
    if (set.empty() || set == "UTF-8" || set == "ANSI_X3.4-1968") return "";
    const iconv_t cd = iconv_open(set.c_str(), "UTF-8");
    if (cd == NONE) return "";
    bool russian = true;
    std::string sink;
    // The 64 letters from U+0410 to U+044F are contiguous; Ё (U+0401) and ё (U+0451) lie outside
    // them and are tried below.
    for (char32_t c = U'А'; c <= U'я' && russian; ++c) russian = convert(cd, utf8_encode(c), &sink);
    russian = russian && convert(cd, "Ё", &sink) && convert(cd, "ё", &sink);
    iconv_close(cd);
    return russian ? set : "";
}

// Either descriptor may fail to open on its own; that direction then passes its bytes through
// unchanged.
CharsetConverter::CharsetConverter(const std::string& charset)
    : out_(iconv_open(charset.c_str(), "UTF-8")), in_(iconv_open("UTF-8", charset.c_str())) {}

CharsetConverter::~CharsetConverter() {
    if (out_ != NONE) iconv_close(out_);
    if (in_ != NONE) iconv_close(in_);
}

std::string CharsetConverter::to_terminal(std::string_view utf8) {
    if (out_ == NONE) return std::string(utf8);
    std::string out;
    for (const std::string_view ch : utf8_characters(utf8)) {
        if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x80) {
            out += ch;
            continue;
        }
        if (convert(out_, ch, &out)) continue;
        const std::u32string cp = utf8_decode(ch);
        const char32_t stand_in = cp.size() == 1 ? ascii_fallback(cp[0]) : U'?';
        out += static_cast<char>(stand_in);
    }
    return out;
}

std::string CharsetConverter::from_terminal(unsigned char b) {
    if (in_ == NONE) return std::string(1, static_cast<char>(b));
    // Only with nothing pending: in some multibyte sets a byte below 0x80 can end a character.
    if (b < 0x80 && pending_.empty()) return std::string(1, static_cast<char>(b));
    pending_ += static_cast<char>(b);
    std::string out;
    char buf[16];
    char* from = pending_.data();
    std::size_t from_left = pending_.size();
    char* to = buf;
    std::size_t to_left = sizeof buf;
    // All the pending bytes are converted again from the start, so no state may remain from the
    // last try.
    iconv(in_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(in_, &from, &from_left, &to, &to_left) != static_cast<std::size_t>(-1)) {
        pending_.clear();
        return std::string(buf, sizeof buf - to_left);
    }
    // EINVAL is iconv's word for input that stops inside a character; the eighth byte without a
    // result ends the wait.
    if (errno == EINVAL && pending_.size() < 8) return "";  // a character not yet whole
    pending_.clear();
    return "\xEF\xBF\xBD";
}
