// The harness's character-set conversion through iconv.
#include "tests/e2e/harness_charset.h"

#include <iconv.h>

#include <cerrno>

namespace {

// iconv_open reports failure with this value, not with null, which leaves null free to mean "no
// conversion" in from_ and to_.
const void* const FAILED = reinterpret_cast<void*>(-1);

// Text from one character set to another; what cannot be converted stays as
// it was, byte for byte.
std::string convert(void* cd, std::string_view text) {
    std::string out;
    char* in = const_cast<char*>(text.data());
    std::size_t left = text.size();
    // Each pass fills at most one buffer; iconv moves in and left past what it consumed, so E2BIG
    // just means go round again.
    while (left > 0) {
        char buf[4096];
        char* o = buf;
        std::size_t room = sizeof buf;
        const std::size_t r = iconv(static_cast<iconv_t>(cd), &in, &left, &o, &room);
        out.append(buf, static_cast<std::size_t>(o - buf));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // Stepping over the byte iconv stopped at keeps the loop moving, also for a sequence
            // cut off at the end of the text.
            out += *in++;
            --left;
        }
    }
    return out;
}

}  // namespace

TermCharset::TermCharset(const std::string& name) {
    if (name.empty()) return;
    from_ = iconv_open("UTF-8", name.c_str());
    to_ = iconv_open(name.c_str(), "UTF-8");
    // If either direction fails, both are dropped, so the object passes text through unchanged and
    // the destructor has nothing to close.
    if (from_ == FAILED || to_ == FAILED) {
        if (from_ != FAILED) iconv_close(static_cast<iconv_t>(from_));
        if (to_ != FAILED) iconv_close(static_cast<iconv_t>(to_));
        from_ = to_ = nullptr;
        ok_ = false;
    }
}

TermCharset::~TermCharset() {
    if (from_) iconv_close(static_cast<iconv_t>(from_));
    if (to_) iconv_close(static_cast<iconv_t>(to_));
}

std::string TermCharset::from_terminal(std::string_view bytes) const {
    if (!from_) return std::string(bytes);
    std::string text = convert(from_, bytes);
    // U+0080 to U+009F are C2 80 to C2 9F in UTF-8. The replacement is a byte longer, but none of
    // its bytes is C2, so the scan can go on from k + 1.
    for (std::size_t k = 0; k + 1 < text.size(); ++k)
        if (text[k] == '\xC2' && static_cast<unsigned char>(text[k + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[k + 1]) <= 0x9F)
            text.replace(k, 2, "\xEF\xBF\xBD");
    return text;
}

std::string TermCharset::to_terminal(std::string_view keys) const {
    return to_ ? convert(to_, keys) : std::string(keys);
}
