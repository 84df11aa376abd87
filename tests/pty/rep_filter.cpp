// The REP filter: a small ECMA-48 parser that knows where each escape
// sequence ends, so that only a real REP is expanded and everything else
// reaches libvterm byte for byte.
#include "tests/pty/rep_filter.h"

#include "console/utf8.h"

namespace {

using Mode = RepState::Mode;

bool intermediate(unsigned char b) {
    return b >= 0x20 && b <= 0x2F;
}
bool parameter(unsigned char b) {
    return b >= 0x30 && b <= 0x3F;
}
bool csi_final(unsigned char b) {
    return b >= 0x40 && b <= 0x7E;
}
// CAN and SUB break off a sequence; the other controls act inside one.
bool cancels(unsigned char b) {
    return b == 0x18 || b == 0x1A;
}

// The count of a REP whose parameters are params, or -1 when they are not
// one plain number (a private marker, several parameters, an intermediate).
int rep_count(std::string_view params) {
    long long n = 0;
    for (char c : params) {
        if (c < '0' || c > '9') return -1;
        if (n < REP_MAX) n = n * 10 + (c - '0');
    }
    if (n == 0) return 1;
    return static_cast<int>(n < REP_MAX ? n : REP_MAX);
}

void text_byte(unsigned char b, RepState* s) {
    if (s->partial_left > 0 && (b & 0xC0) == 0x80) {
        s->partial += static_cast<char>(b);
        if (--s->partial_left == 0) s->last_char = s->partial;
        return;
    }
    s->partial_left = 0;
    if (b >= 0x20 && b < 0x7F) {
        s->last_char.assign(1, static_cast<char>(b));
    } else if (b >= 0xC0 && utf8_length(b) > 1) {
        s->partial.assign(1, static_cast<char>(b));
        s->partial_left = utf8_length(b) - 1;
    }
}

}  // namespace

std::string expand_rep(std::string_view bytes, RepState* s) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        switch (s->mode) {
            case Mode::TEXT:
                if (b == 0x1B) {
                    s->mode = Mode::ESC;  // written out once it is known not to be a CSI
                    s->held.assign(1, c);
                    s->partial_left = 0;
                    continue;
                }
                text_byte(b, s);
                out += c;
                continue;
            case Mode::ESC:
                if (b == '[') {
                    s->mode = Mode::CSI;
                    s->held += c;
                    continue;
                }
                out += s->held;  // the ESC, now known to begin no CSI
                s->held.clear();
                if (b == 0x1B) {
                    s->held.assign(1, c);  // a new escape begins
                    continue;
                }
                out += c;
                if (b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X') {
                    s->mode = Mode::STRING;
                } else if (intermediate(b)) {
                    s->mode = Mode::ESC_INTERMEDIATE;  // ESC ( B and the like
                } else if (b >= 0x30 || cancels(b)) {
                    s->mode = Mode::TEXT;  // a final byte, or one no escape holds
                    if (b >= 0x80) text_byte(b, s);
                }
                // Any other control acts and the escape goes on.
                continue;
            case Mode::ESC_INTERMEDIATE:
                if (b == 0x1B) {
                    s->mode = Mode::ESC;
                    s->held.assign(1, c);
                    continue;
                }
                out += c;
                // Only a final byte (0x30 to 0x7E) ends it, or CAN and SUB
                // break it off; intermediates and anything else go on.
                if ((b >= 0x30 && b <= 0x7E) || cancels(b)) s->mode = Mode::TEXT;
                continue;
            case Mode::CSI:
                if (parameter(b) || intermediate(b)) {
                    s->held += c;
                    continue;
                }
                if (csi_final(b)) {
                    const int count =
                        b == 'b' ? rep_count(std::string_view(s->held).substr(2)) : -1;
                    if (count < 0) {
                        out += s->held;
                        out += c;
                    } else {
                        for (int k = 0; k < count; ++k) out += s->last_char;
                    }
                    s->held.clear();
                    s->mode = Mode::TEXT;
                    continue;
                }
                if (b < 0x20 && b != 0x1B && !cancels(b)) {
                    out += c;  // a control inside a CSI acts and the CSI goes on
                    continue;
                }
                // ESC, CAN, SUB, DEL or a byte of text: the CSI is broken off and
                // libvterm is left to make of it what a terminal would.
                out += s->held;
                s->held.clear();
                if (b == 0x1B) {
                    s->mode = Mode::ESC;
                    s->held.assign(1, c);
                    continue;
                }
                s->mode = Mode::TEXT;
                text_byte(b, s);
                out += c;
                continue;
            case Mode::STRING:
                out += c;
                if (b == 0x07) s->mode = Mode::TEXT;
                if (b == 0x1B) s->mode = Mode::STRING_ESC;
                continue;
            case Mode::STRING_ESC:
                out += c;
                s->mode = b == '\\' ? Mode::TEXT : Mode::STRING;
                continue;
        }
    }
    return out;
}
