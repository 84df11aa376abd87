// The width test of the number line's echo, in the C library's locale.
#include "console/posix/one_cell.h"

#include <wchar.h>

bool shows_in_one_cell(char32_t ch) {
    return ch >= 0x20 && ch != 0x7F && ch != U'\uFFFD' && wcwidth(static_cast<wchar_t>(ch)) == 1;
}
