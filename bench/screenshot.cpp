// The README's pictures: the real program is played in an 80x25
// pseudo-terminal with a fixed seed and fixed keys, and the screen libvterm
// keeps is written as SVG, every cell in its place: the letters as text in a
// monospace font, the frame and block characters drawn as lines and boxes.
//
//     screenshot DIR      (writes DIR/title.svg, DIR/year.svg, DIR/exchange.svg)
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/pty_session.h"
#include "bench/scripted_year.h"
#include "console/utf8.h"

namespace {

constexpr int CELL_W = 10;  // pixels of one character cell
constexpr int CELL_H = 20;
constexpr int PAD = 10;           // the black margin round the screen
constexpr double FONT_PX = 16.6;  // DejaVu Sans Mono's letters are then a cell wide
constexpr int BASELINE = 15;      // from the top of a cell
constexpr double STROKE = 1.2;    // a frame line
constexpr double GAP = 2.4;       // from the middle of a double line to each of its lines
constexpr int QUIET_MS = 25;
constexpr int TITLE_QUIET_MS = 400;  // longer than any pause of the title

struct Picture {
    const char* file;
    const char* caption;
    std::vector<std::string> args;
    std::vector<std::string> keys;
    const char* shows;  // a text the finished screen must hold
    bool cursor;        // whether the cursor belongs in the picture
};

// The VGA text palette, as a PC showed the game's colours 0-15.
const char* const VGA[16] = {"#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa",
                             "#00aaaa", "#aaaaaa", "#555555", "#ff5555", "#55ff55", "#ffff55",
                             "#5555ff", "#ff55ff", "#55ffff", "#ffffff"};

std::string colour_of(const Cell& c) {
    if (c.indexed && c.index < 16) {
        // The terminal's ANSI order is red before blue, a PC's blue before
        // red; both palettes here are in the ANSI order. Bold is bright.
        const int i = c.index < 8 && c.bold ? c.index + 8 : c.index;
        return VGA[i];
    }
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
    return s;
}

// The arms of a frame character: up, right, down, left; 0 none, 1 single, 2 double.
struct Arms {
    int up, right, down, left;
};

bool frame_arms(char32_t ch, Arms* a) {
    struct Entry {
        char32_t ch;
        Arms arms;
    };
    static const Entry table[] = {
        {U'─', {0, 1, 0, 1}}, {U'━', {0, 1, 0, 1}}, {U'│', {1, 0, 1, 0}}, {U'┃', {1, 0, 1, 0}},
        {U'┌', {0, 1, 1, 0}}, {U'┐', {0, 0, 1, 1}}, {U'└', {1, 1, 0, 0}}, {U'┘', {1, 0, 0, 1}},
        {U'├', {1, 1, 1, 0}}, {U'┤', {1, 0, 1, 1}}, {U'┬', {0, 1, 1, 1}}, {U'┴', {1, 1, 0, 1}},
        {U'┼', {1, 1, 1, 1}}, {U'═', {0, 2, 0, 2}}, {U'║', {2, 0, 2, 0}}, {U'╒', {0, 2, 1, 0}},
        {U'╓', {0, 1, 2, 0}}, {U'╔', {0, 2, 2, 0}}, {U'╕', {0, 0, 1, 2}}, {U'╖', {0, 0, 2, 1}},
        {U'╗', {0, 0, 2, 2}}, {U'╘', {1, 2, 0, 0}}, {U'╙', {2, 1, 0, 0}}, {U'╚', {2, 2, 0, 0}},
        {U'╛', {1, 0, 0, 2}}, {U'╜', {2, 0, 0, 1}}, {U'╝', {2, 0, 0, 2}}, {U'╞', {1, 2, 1, 0}},
        {U'╟', {2, 1, 2, 0}}, {U'╠', {2, 2, 2, 0}}, {U'╡', {1, 0, 1, 2}}, {U'╢', {2, 0, 2, 1}},
        {U'╣', {2, 0, 2, 2}}, {U'╤', {0, 2, 1, 2}}, {U'╥', {0, 1, 2, 1}}, {U'╦', {0, 2, 2, 2}},
        {U'╧', {1, 2, 0, 2}}, {U'╨', {2, 1, 0, 1}}, {U'╩', {2, 2, 0, 2}}, {U'╪', {1, 2, 1, 2}},
        {U'╫', {2, 1, 2, 1}}, {U'╬', {2, 2, 2, 2}},
    };
    for (const Entry& e : table) {
        if (e.ch == ch) {
            *a = e.arms;
            return true;
        }
    }
    return false;
}

void rect(std::ostringstream& svg, double x, double y, double w, double h,
          const std::string& fill) {
    if (w <= 0 || h <= 0) return;
    svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << w << "\" height=\"" << h
        << "\" fill=\"" << fill << "\"/>";
}

// A frame character drawn in its cell. A double arm is a broad bar with its
// middle taken out again; single arms are drawn last, starting at the double
// line they meet, so that every joint closes as the character shows it.
void draw_frame(std::ostringstream& svg, const Arms& a, double x0, double y0,
                const std::string& fill) {
    const double cx = x0 + CELL_W / 2.0, cy = y0 + CELL_H / 2.0;
    const double x1 = x0 + CELL_W, y1 = y0 + CELL_H;
    const double h = STROKE / 2;
    const bool vert_double = a.up == 2 || a.down == 2;
    const bool horiz_double = a.left == 2 || a.right == 2;
    // How far a double bar reaches back over the middle, and where its hole begins.
    const double reach_h = vert_double ? GAP + h : h, hole_h = vert_double ? GAP - h : h;
    const double reach_v = horiz_double ? GAP + h : h, hole_v = horiz_double ? GAP - h : h;
    const double band = GAP + h, inner = GAP - h;

    if (a.right == 2) rect(svg, cx - reach_h, cy - band, x1 - cx + reach_h, 2 * band, fill);
    if (a.left == 2) rect(svg, x0, cy - band, cx + reach_h - x0, 2 * band, fill);
    if (a.down == 2) rect(svg, cx - band, cy - reach_v, 2 * band, y1 - cy + reach_v, fill);
    if (a.up == 2) rect(svg, cx - band, y0, 2 * band, cy + reach_v - y0, fill);
    const std::string black = "#000000";
    if (a.right == 2) rect(svg, cx - hole_h, cy - inner, x1 - cx + hole_h, 2 * inner, black);
    if (a.left == 2) rect(svg, x0, cy - inner, cx + hole_h - x0, 2 * inner, black);
    if (a.down == 2) rect(svg, cx - inner, cy - hole_v, 2 * inner, y1 - cy + hole_v, black);
    if (a.up == 2) rect(svg, cx - inner, y0, 2 * inner, cy + hole_v - y0, black);

    // Where a single arm starts, counted from the middle towards its end.
    auto start = [&](bool across_double, bool through, bool opposite) {
        if (!across_double) return -h;
        if (opposite) return -h;              // it crosses the double line whole
        return through ? GAP - h : -GAP - h;  // from the near line, or from the far one
    };
    const bool horiz_through = a.left != 0 && a.right != 0;
    const bool vert_through = a.up != 0 && a.down != 0;
    if (a.down == 1) {
        const double s = start(horiz_double, horiz_through, a.up == 1);
        rect(svg, cx - h, cy + s, STROKE, y1 - cy - s, fill);
    }
    if (a.up == 1) {
        const double s = start(horiz_double, horiz_through, a.down == 1);
        rect(svg, cx - h, y0, STROKE, cy - s - y0, fill);
    }
    if (a.right == 1) {
        const double s = start(vert_double, vert_through, a.left == 1);
        rect(svg, cx + s, cy - h, x1 - cx - s, STROKE, fill);
    }
    if (a.left == 1) {
        const double s = start(vert_double, vert_through, a.right == 1);
        rect(svg, x0, cy - h, cx - s - x0, STROKE, fill);
    }
}

// A block character as the part of its cell it fills, and how densely.
bool block_part(char32_t ch, double* fx, double* fy, double* fw, double* fh, double* opacity) {
    *fx = 0, *fy = 0, *fw = 1, *fh = 1, *opacity = 1;
    switch (ch) {
        case U'█':
            return true;
        case U'▀':
            *fh = 0.5;
            return true;
        case U'▄':
            *fy = 0.5, *fh = 0.5;
            return true;
        case U'▌':
            *fw = 0.5;
            return true;
        case U'▐':
            *fx = 0.5, *fw = 0.5;
            return true;
        case U'░':
            *opacity = 0.25;
            return true;
        case U'▒':
            *opacity = 0.5;
            return true;
        case U'▓':
            *opacity = 0.75;
            return true;
        default:
            return false;
    }
}

void escape_into(std::string& out, char32_t ch) {
    switch (ch) {
        case U'&':
            out += "&amp;";
            break;
        case U'<':
            out += "&lt;";
            break;
        case U'>':
            out += "&gt;";
            break;
        case U'"':
            out += "&quot;";
            break;
        default:
            out += utf8_encode(ch);
    }
}

// The screen as SVG: a black ground, then each row's words, frames and blocks.
std::string to_svg(const PtySession& s, const char* caption, bool cursor) {
    const int width = PtySession::COLS * CELL_W + 2 * PAD;
    const int height = PtySession::ROWS * CELL_H + 2 * PAD;
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\">\n";
    svg << "<title>" << caption << "</title>\n";
    svg << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\"#000000\"/>\n";
    // Boxes edge to edge, with no seam of smoothing between them.
    svg << "<g font-family=\"'DejaVu Sans Mono', 'Liberation Mono', Menlo, Consolas, monospace\" "
           "font-size=\""
        << FONT_PX << "px\" shape-rendering=\"crispEdges\">\n";
    for (int r = 0; r < PtySession::ROWS; ++r) {
        const int y0 = PAD + r * CELL_H;
        int c = 0;
        while (c < PtySession::COLS) {
            const Cell cell = s.cell(r, c);
            const std::string fill = colour_of(cell);
            const int x0 = PAD + c * CELL_W;
            Arms arms{};
            double fx, fy, fw, fh, opacity;
            if (cell.ch == U' ') {
                ++c;
            } else if (frame_arms(cell.ch, &arms)) {
                draw_frame(svg, arms, x0, y0, fill);
                svg << "\n";
                ++c;
            } else if (block_part(cell.ch, &fx, &fy, &fw, &fh, &opacity)) {
                // A run of the same block in the same colour is one box, so
                // that no seam shows between its cells.
                int end = c + 1;
                while (end < PtySession::COLS && s.cell(r, end).ch == cell.ch &&
                       colour_of(s.cell(r, end)) == fill)
                    ++end;
                svg << "<rect x=\"" << x0 + fx * CELL_W << "\" y=\"" << y0 + fy * CELL_H
                    << "\" width=\"" << (end - c - 1 + fw) * CELL_W << "\" height=\"" << fh * CELL_H
                    << "\" fill=\"" << fill << "\"";
                if (opacity < 1) svg << " fill-opacity=\"" << opacity << "\"";
                svg << "/>\n";
                c = end;
            } else {
                // A word: letters up to a blank, a frame or a block, or a change
                // of colour, each letter placed at its own cell.
                std::string text, xs;
                int end = c;
                while (end < PtySession::COLS) {
                    const Cell e = s.cell(r, end);
                    if (e.ch == U' ' || frame_arms(e.ch, &arms) ||
                        block_part(e.ch, &fx, &fy, &fw, &fh, &opacity) || colour_of(e) != fill)
                        break;
                    escape_into(text, e.ch);
                    if (!xs.empty()) xs += ' ';
                    xs += std::to_string(PAD + end * CELL_W);
                    ++end;
                }
                svg << "<text x=\"" << xs << "\" y=\"" << y0 + BASELINE << "\" fill=\"" << fill
                    << "\"" << (cell.bold ? " font-weight=\"bold\"" : "") << ">" << text
                    << "</text>\n";
                c = end;
            }
        }
    }
    // The cursor, as a PC showed it: a line under its cell.
    const int cr = s.cursor_row(), cc = s.cursor_col();
    if (cursor && cr >= 0 && cr < PtySession::ROWS && cc >= 0 && cc < PtySession::COLS) {
        svg << "<rect x=\"" << PAD + cc * CELL_W << "\" y=\"" << PAD + cr * CELL_H + CELL_H - 4
            << "\" width=\"" << CELL_W << "\" height=\"2\" fill=\"" << VGA[7] << "\"/>\n";
    }
    svg << "</g>\n</svg>\n";
    return svg.str();
}

// Plays one picture's keys and writes its screen; false if it did not come.
bool take(const Picture& p, const std::string& dir) {
    std::vector<std::string> argv = {KOROLEVSTVO_BIN};
    argv.insert(argv.end(), p.args.begin(), p.args.end());
    PtySession s(argv);
    s.settle(p.keys.empty() ? TITLE_QUIET_MS : 150, 5000);
    for (const std::string& k : p.keys) {
        s.send(k);
        if (!s.settle(QUIET_MS, 2000).any) {
            std::fprintf(stderr, "%s: no answer to a key at:\n%s", p.file, s.dump().c_str());
            return false;
        }
    }
    if (!s.contains(p.shows)) {
        std::fprintf(stderr, "%s: no \"%s\" on the screen:\n%s", p.file, p.shows, s.dump().c_str());
        return false;
    }
    const std::string path = dir + "/" + p.file;
    std::ofstream out(path);
    out << to_svg(s, p.caption, p.cursor);
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    s.send("\x03");  // Ctrl-C ends the game at once
    s.settle(50, 1000);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    std::vector<std::string> year_keys(std::begin(scripted_year::KEYS),
                                       std::end(scripted_year::KEYS));
    const Picture pictures[] = {
        {"title.svg",
         "Королевство: заставка",
         {"--seed", "1"},
         {},
         "современных терминалов",
         false},  // the title leaves the cursor at the top left, out of the way
        {"year.svg",
         "Королевство: второй год, состояние дел и доклад визиря",
         {"--seed", scripted_year::SEED, "no"},
         year_keys,
         "Визирь сообщает:",
         true},
        {"exchange.svg",
         "Королевство: биржа",
         {"--seed", "1000", "no"},
         {"1", "y", "3", "1", "1", "0"},
         "желаете купить: 10",
         true},
    };
    bool ok = true;
    for (const Picture& p : pictures) ok = take(p, dir) && ok;
    return ok ? 0 : 1;
}
