// The formatter behind every text of the game. Each conversion is handed to
// snprintf with an argument of exactly the type it names, so a "%li" given a
// 32-bit holding prints a long and a "%i" an int.
#include "console/prn.h"

#include <cstdio>
#include <cstring>

#include "console/console.h"

std::string format_text(const char* fmt, const PrnArg* args, std::size_t n) {
    std::string out;
    out.reserve(128);
    std::size_t next = 0;
    const char* p = fmt;
    while (*p) {
        if (*p != '%') {
            const char* run = p;
            while (*p && *p != '%') ++p;
            out.append(run, static_cast<std::size_t>(p - run));
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        // Collect one conversion: flags, width, precision, length, letter.
        std::string directive = "%";
        ++p;
        while (*p && std::string_view("-+ #0").find(*p) != std::string_view::npos)
            directive += *p++;
        while (*p >= '0' && *p <= '9') directive += *p++;
        if (*p == '.') {
            directive += *p++;
            while (*p >= '0' && *p <= '9') directive += *p++;
        }
        while (*p == 'l' || *p == 'h') ++p;  // the length is chosen below from the letter
        const char conv = *p ? *p++ : 's';
        const PrnArg a = next < n ? args[next++] : PrnArg{PrnArg::STR, 0, 0.0, ""};
        char buf[512];
        int len = 0;
        switch (conv) {
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X':
            case 'o': {
                const long long v = a.kind == PrnArg::INT   ? a.i
                                    : a.kind == PrnArg::DBL ? static_cast<long long>(a.d)
                                                            : 0;
                len = std::snprintf(buf, sizeof buf, (directive + "ll" + conv).c_str(), v);
                break;
            }
            case 'c': {
                const int v = a.kind == PrnArg::INT ? static_cast<int>(a.i) : '?';
                len = std::snprintf(buf, sizeof buf, (directive + 'c').c_str(), v);
                break;
            }
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G': {
                const double v = a.kind == PrnArg::DBL   ? a.d
                                 : a.kind == PrnArg::INT ? static_cast<double>(a.i)
                                                         : 0.0;
                len = std::snprintf(buf, sizeof buf, (directive + conv).c_str(), v);
                break;
            }
            default: {
                const char* s = a.kind == PrnArg::STR && a.s ? a.s : "";
                // A text may be longer than the buffer: width and precision are
                // never used with texts here, so write it whole.
                if (directive == "%") {
                    out += s;
                    continue;
                }
                len = std::snprintf(buf, sizeof buf, (directive + 's').c_str(), s);
                break;
            }
        }
        if (len > 0)
            out.append(buf, static_cast<std::size_t>(len) < sizeof buf ? len : sizeof buf - 1);
    }
    return out;
}

// Most texts of the game have no conversion at all and go out as they stand.
static bool plain_text(const char* fmt) {
    return std::strchr(fmt, '%') == nullptr;
}

void prn_args(const char* fmt, const PrnArg* args, std::size_t n) {
    if (plain_text(fmt)) {
        con().write(fmt);
        return;
    }
    con().write(format_text(fmt, args, n));
}

void cprn_args(const char* fmt, const PrnArg* args, std::size_t n) {
    if (plain_text(fmt)) {
        con().cputs(fmt);
        return;
    }
    con().cputs(format_text(fmt, args, n));
}
