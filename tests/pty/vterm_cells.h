// The cells of a libvterm screen as the tests and the benchmarks read them:
// the characters and the colours each cell shows.
#pragma once

#include <cstdint>
#include <string>

struct VTerm;

// A colour as the terminal has it: one of the palette's, the terminal's
// default one, or one given as red, green and blue; each with the red, green
// and blue it shows as.
struct CellColour {
    int index = -1;       // 0 to 255; -1 for the default or a direct colour
    bool direct = false;  // given as red, green and blue
    uint8_t r = 0, g = 0, b = 0;
};

struct TermCell {
    std::u32string chars;  // "" for the right half of a wide character, " " for a blank
    CellColour fg, bg;
    bool bold = false, reverse = false;
};

// The cell at row, col (0-based); a blank with default colours outside the screen.
TermCell read_cell(VTerm* vt, int row, int col);

// The characters of width cells of a row from col (0-based): blanks for cells
// outside the screen, the right half of a wide character taking nothing.
std::u32string read_cells(VTerm* vt, int row, int col, int width);
