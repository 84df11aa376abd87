// Cells read out of libvterm.
#include "tests/pty/vterm_cells.h"

#include <vterm.h>

namespace {

CellColour colour_of(VTermScreen* screen, VTermColor c, bool is_default) {
    CellColour out;
    // The kind is read before the conversion below, which overwrites c with its RGB form;
    // is_default comes first because a default colour also carries an indexed or RGB kind.
    if (!is_default && VTERM_COLOR_IS_INDEXED(&c)) out.index = c.indexed.idx;
    out.direct = !is_default && VTERM_COLOR_IS_RGB(&c);
    vterm_screen_convert_color_to_rgb(screen, &c);
    out.r = c.rgb.red;
    out.g = c.rgb.green;
    out.b = c.rgb.blue;
    return out;
}

}  // namespace

TermCell read_cell(VTerm* vt, int row, int col) {
    TermCell t;
    VTermScreen* screen = vterm_obtain_screen(vt);
    VTermScreenCell cell{};
    int rows = 0, cols = 0;
    vterm_get_size(vt, &rows, &cols);
    // The bounds are tested first, so libvterm is asked only for cells on the screen.
    if (row < 0 || row >= rows || col < 0 || col >= cols ||
        !vterm_screen_get_cell(screen, VTermPos{row, col}, &cell)) {
        t.chars.push_back(U' ');
        return t;
    }
    if (cell.chars[0] == 0xFFFFFFFFu) return t;  // the right half of a wide character
    // An empty cell gives one space, and the loop below then stops at once; its colours are still
    // read.
    if (cell.chars[0] == 0) t.chars.push_back(U' ');
    for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k]; ++k)
        t.chars.push_back(cell.chars[k]);
    t.fg = colour_of(screen, cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
    t.bg = colour_of(screen, cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    t.bold = cell.attrs.bold != 0;
    t.reverse = cell.attrs.reverse != 0;
    return t;
}

// The length can differ from width: a wide character over columns 4 and 5 gives one character for
// two cells, while combining marks add more.
std::u32string read_cells(VTerm* vt, int row, int col, int width) {
    std::u32string s;
    for (int c = col; c < col + width; ++c) s += read_cell(vt, row, c).chars;
    return s;
}
