// What the locale in use can show, asked of the C library's own conversions.
#include "console/terminal/term_locale.h"

#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>

#include "console/terminal/term_text.h"
#include "console/utf8.h"

bool codeset_has_russian() {
    auto encodes = [](char32_t ch) {
        char mb[MB_LEN_MAX];
        std::mbstate_t st{};
        return std::wcrtomb(mb, static_cast<wchar_t>(ch), &st) != static_cast<std::size_t>(-1);
    };
    for (char32_t ch = U'А'; ch <= U'я'; ++ch)
        if (!encodes(ch)) return false;
    return encodes(U'Ё') && encodes(U'ё');
}

bool c_locale() {
    const char* name = std::setlocale(LC_CTYPE, nullptr);
    return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

std::string in_locale_charset(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::mbstate_t st{};
    char mb[MB_LEN_MAX];
    for (const char32_t ch : utf8_decode(utf8)) {
        std::size_t n = std::wcrtomb(mb, static_cast<wchar_t>(ch), &st);
        if (n == static_cast<std::size_t>(-1)) {
            // The dashes and quotes of the project's own texts, where the
            // set lacks them, as a typewriter wrote them.
            char32_t stand_in = ascii_fallback(ch);
            if (ch == U'—' || ch == U'–') stand_in = U'-';
            if (ch == U'«' || ch == U'»') stand_in = U'"';
            if (ch == U'…') stand_in = U'.';
            st = std::mbstate_t{};
            n = std::wcrtomb(mb, static_cast<wchar_t>(stand_in), &st);
        }
        if (n != static_cast<std::size_t>(-1)) out.append(mb, n);
    }
    return out;
}
