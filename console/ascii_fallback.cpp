// The ASCII stand-ins of the characters a terminal's set may lack.
#include "console/ascii_fallback.h"

#include <string_view>

// CP1251 has none of the box-drawing and block characters; the title and the
// tables keep their shape in ASCII.
char32_t ascii_fallback(char32_t ch) {
    constexpr std::u32string_view horizontal = U"─━┄┅┈┉╌╍";
    constexpr std::u32string_view vertical = U"│┃┆┇┊┋╎╏║";
    constexpr std::u32string_view blocks = U"█▓▒░▌▐";
    if (ch == U'═') return U'=';
    if (ch == U'×') return U'x';
    if (horizontal.find(ch) != std::u32string_view::npos) return U'-';
    if (vertical.find(ch) != std::u32string_view::npos) return U'|';
    if (blocks.find(ch) != std::u32string_view::npos) return U'#';
    if (ch == U'▀') return U'"';
    if (ch == U'▄') return U'_';
    if (ch >= 0x2500 && ch <= 0x257F) return U'+';
    return U'?';
}
