// The chart of a reign: six small charts, one a holding, each on its own scale,
// under a heading with the score; years of war and blockade shaded, the year of
// a revolution ruled in black. Drawn in greys only, so it prints in black and
// white, and laid out for a page 800 pixels wide.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/chronicle/chronicle.h"

namespace {

// Builds the SVG as one growing string, from back to front, since later elements paint over
// earlier ones. chronicle_svg writes the heading, the legend and the description, then calls panel
// once for each holding; panel scales the values with scale_top and places the years with year_x.
// The elements carry just a class at first, and styled adds the matching look in a last pass over
// the whole text. A reign without years gives an empty string at the start, which the helpers that
// read the first or last year rely on.
constexpr int WIDTH = 800;
constexpr int MARGIN = 16;
constexpr int PANEL_GAP = 24;
// (800 - 32 - 24) / 2 = 372 for each of the two columns, which leaves a plot 372 - 64 - 44 = 264
// wide.
constexpr int PANEL_W = (WIDTH - 2 * MARGIN - PANEL_GAP) / 2;
constexpr int PANEL_H = 168;
constexpr int PANELS_TOP = 116;
// Three rows of panels with two gaps of 16 between them: 116 + 504 + 32 + 16 = 668. The gap is
// written again where chronicle_svg sets each panel's top, and the two must agree.
constexpr int HEIGHT = PANELS_TOP + 3 * PANEL_H + 2 * 16 + MARGIN;
// The plot inside a panel: room for the scale on the left, the name above,
// the years below.
constexpr int PLOT_LEFT = 64, PLOT_RIGHT = 44, PLOT_TOP = 26, PLOT_BOTTOM = 24;

struct Holding {
    const char* key;   // the series' name in the document
    const char* name;  // its heading
    const char* unit;
};
// In the order of ChronicleHoldings, as one index picks both the name and the number. panel puts
// these strings into the document without escaping them, so they must hold no markup characters.
const Holding HOLDING_NAMES[HOLDINGS] = {
    {"money", "Казна", "руб."}, {"gold", "Золото", "кг"},         {"land", "Земля", "га"},
    {"grain", "Зерно", "т"},    {"peasants", "Крестьяне", "душ"}, {"guards", "Гвардия", "чел."},
};

// Text as XML holds it.
std::string escaped(std::string_view s) {
    // Works byte by byte, which suits UTF-8: no byte of a Russian letter equals one of these four
    // characters. Because quotes are replaced, no escaped text can look like a class attribute to
    // styled.
    std::string out;
    for (const char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string fixed(double v) {
    char buf[32];
    // The decimal sign comes from the numeric locale, while SVG needs a dot, so the chart counts
    // on a numeric locale that has one. run_chronicle draws it before for_terminal sets the user's
    // locale.
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// The top of a scale: the smallest of 1, 2, 2.5, 5 times a power of ten
// that is not below the highest value (1 for none above 0).
int64_t scale_top(int64_t high) {
    if (high <= 0) return 1;
    for (int64_t p = 1;; p *= 10) {
        // The factors are tenfold so that 2.5 stays a whole number: 230 passes 100 and 200 and
        // gives 250, while 730 passes 500 and gives 1000. With p = 1 the 25 is cut to 2, which
        // merely repeats the step before. The largest int32_t gives 2500000000, hence the 64 bits.
        for (const int64_t m : {10, 20, 25, 50})
            if (p * m / 10 >= high) return p * m / 10;
    }
}

bool has(const ChronicleYear& y, Befell what) {
    for (const ChronicleEvent& e : y.events)
        if (e.what == what) return true;
    return false;
}

bool war_year(const ChronicleYear& y) {
    return has(y, Befell::WAR_WON) || has(y, Befell::WAR_LOST);
}

// Where the year k (from 0) of n stands across a plot of width w from x0.
double year_x(std::size_t k, std::size_t n, double x0, double w) {
    // A single year stands in the middle; the formula below would divide by zero for it.
    if (n <= 1) return x0 + w / 2;
    return x0 + w * static_cast<double>(k) / static_cast<double>(n - 1);
}

// The years told under a plot: all of a short reign; of a long one the
// first, the last and every tenth between that leaves room for them.
std::vector<std::size_t> year_ticks(std::size_t n) {
    std::vector<std::size_t> ticks{1};
    if (n <= 12) {
        // Stops before n, which is added at the end for short and long reigns alike.
        for (std::size_t y = 2; y < n; ++y) ticks.push_back(y);
    } else {
        // A tenth year needs at least three years between it and the last for its number to fit:
        // 50 years give 1, 10, 20, 30, 40, 50, but 22 years give 1, 10, 22.
        for (std::size_t y = 10; y + 3 <= n; y += 10) ticks.push_back(y);
    }
    // A reign of one year already has its tick, and would get it twice.
    if (n > 1) ticks.push_back(n);
    return ticks;
}

void panel(std::string& out, const ChronicleReign& r, int k, int left, int top) {
    const Holding& h = HOLDING_NAMES[k];
    const std::size_t n = r.years.size();
    const double x0 = left + PLOT_LEFT, y0 = top + PLOT_TOP;
    const double w = PANEL_W - PLOT_LEFT - PLOT_RIGHT, hgt = PANEL_H - PLOT_TOP - PLOT_BOTTOM;
    // Starting from 0 makes scale_top give 1 when no year has anything of this holding, so the
    // divisions by topv below are never by zero.
    int64_t high = 0;
    for (const ChronicleYear& y : r.years) high = std::max<int64_t>(high, y.holdings[k]);
    const int64_t topv = scale_top(high);
    // The width of one year's band. With one year it is the whole plot, so that its mark fills the
    // panel.
    const double step = n > 1 ? w / static_cast<double>(n - 1) : w;
    // SVG counts y downwards, so 0 falls on the bottom edge of the plot and topv on the top edge.
    auto y_of = [&](int32_t v) {
        return y0 + hgt - hgt * static_cast<double>(v) / static_cast<double>(topv);
    };

    out += "<g class=\"panel\" id=\"panel-" + std::string(h.key) + "\">\n";
    out += "<text class=\"name\" x=\"" + std::to_string(left + PLOT_LEFT) + "\" y=\"" +
           std::to_string(top + 16) + "\">" + h.name + ", " + h.unit + "</text>\n";
    // The marked years first, under everything else.
    for (std::size_t i = 0; i < n; ++i) {
        // A band reaches half a step to either side of its year and is cut at the plot's edges.
        // With 5 years the step is 66: the first band covers 0 to 33 from the left edge, the
        // second 33 to 99.
        const double xa = std::max(x0, year_x(i, n, x0, w) - step / 2);
        const double xb = std::min(x0 + w, year_x(i, n, x0, w) + step / 2);
        const std::string band = "x=\"" + fixed(xa) + "\" y=\"" + fixed(y0) + "\" width=\"" +
                                 fixed(xb - xa) + "\" height=\"" + fixed(hgt) + "\"";
        // The grey goes down before the hatching, whose pattern has no ground of its own, so a
        // year with both war and blockade shows both.
        if (war_year(r.years[i])) out += "<rect class=\"war\" " + band + "/>\n";
        if (has(r.years[i], Befell::BLOCKADE)) out += "<rect class=\"blockade\" " + band + "/>\n";
        if (has(r.years[i], Befell::REVOLUTION)) {
            const std::string x = fixed(year_x(i, n, x0, w));
            out += "<line class=\"revolution\" x1=\"" + x + "\" y1=\"" + fixed(y0) + "\" x2=\"" +
                   x + "\" y2=\"" + fixed(y0 + hgt) + "\"/>\n";
        }
    }
    // The frame, the scale and the years.
    out += "<rect class=\"frame\" x=\"" + fixed(x0) + "\" y=\"" + fixed(y0) + "\" width=\"" +
           fixed(w) + "\" height=\"" + fixed(hgt) + "\"/>\n";
    std::vector<int64_t> marks{0, topv};
    // The scale's numbers are whole, so an odd top such as 1, 5 or 25 gets no middle line.
    if (topv % 2 == 0) marks.push_back(topv / 2);
    for (const int64_t v : marks) {
        const double y = y0 + hgt - hgt * static_cast<double>(v) / static_cast<double>(topv);
        out += "<line class=\"grid\" x1=\"" + fixed(x0) + "\" y1=\"" + fixed(y) + "\" x2=\"" +
               fixed(x0 + w) + "\" y2=\"" + fixed(y) + "\"/>\n";
        // The 4 units lower the baseline so that the number is centred on its line; x is where the
        // text ends, by the anchor that styled gives this class.
        out += "<text class=\"scale\" x=\"" + fixed(x0 - 6) + "\" y=\"" + fixed(y + 4) + "\">" +
               std::to_string(v) + "</text>\n";
    }
    // Ticks count years from 1, year_x from 0.
    for (const std::size_t t : year_ticks(n))
        out += "<text class=\"year\" x=\"" + fixed(year_x(t - 1, n, x0, w)) + "\" y=\"" +
               fixed(y0 + hgt + 16) + "\">" + std::to_string(t) + "</text>\n";
    // The series: a line through every year, a dot at each.
    std::string points;
    for (std::size_t i = 0; i < n; ++i)
        points +=
            (i ? " " : "") + fixed(year_x(i, n, x0, w)) + "," + fixed(y_of(r.years[i].holdings[k]));
    out += "<polyline class=\"series\" data-holding=\"" + std::string(h.key) + "\" points=\"" +
           points + "\"/>\n";
    // At 25 years the dots are 264 / 24 = 11 units apart; for longer reigns the line stands alone.
    // In a reign of one year the line has a single point and the dot is what shows.
    if (n <= 25) {
        for (std::size_t i = 0; i < n; ++i)
            out += "<circle class=\"dot\" cx=\"" + fixed(year_x(i, n, x0, w)) + "\" cy=\"" +
                   fixed(y_of(r.years[i].holdings[k])) + "\" r=\"2.5\"/>\n";
    }
    if (n > 0) {
        // The last year's number stands beside the end of the line, in the room PLOT_RIGHT keeps
        // free.
        const int32_t last = r.years.back().holdings[k];
        out += "<text class=\"last\" x=\"" + fixed(x0 + w + 4) + "\" y=\"" + fixed(y_of(last) + 4) +
               "\">" + std::to_string(last) + "</text>\n";
    }
    out += "</g>\n";
}

// What a screen reader says of the chart: each holding from its first year to
// its last, and its highest.
std::string description(const ChronicleReign& r, uint32_t seed) {
    // Gives plain text that the caller must escape. It reads the first and the last year, so the
    // reign must have at least one.
    const std::size_t n = r.years.size();
    std::string d =
        "Запасы королевства на начало каждого года правления, по графику на запас, "
        "у каждого своя шкала (начальное число " +
        std::to_string(seed) + "). ";
    for (int k = 0; k < HOLDINGS; ++k) {
        // Starts from 0 as in panel, so the highest number told is the one the scale was made for.
        int32_t high = 0;
        for (const ChronicleYear& y : r.years) high = std::max(high, y.holdings[k]);
        d += std::string(HOLDING_NAMES[k].name) + ", " + HOLDING_NAMES[k].unit + ": " +
             std::to_string(r.years.front().holdings[k]) + " в 1-м году, " +
             std::to_string(r.years.back().holdings[k]) + " в " + std::to_string(n) +
             "-м, наибольшее " + std::to_string(high) + ". ";
    }
    std::string wars, blockades;
    for (std::size_t i = 0; i < n; ++i) {
        // Years are told from 1 and parted by commas, as in "3, 7"; a list left empty is worded as
        // none below.
        if (war_year(r.years[i])) wars += (wars.empty() ? "" : ", ") + std::to_string(i + 1);
        if (has(r.years[i], Befell::BLOCKADE))
            blockades += (blockades.empty() ? "" : ", ") + std::to_string(i + 1);
    }
    d += "Годы войн: " + (wars.empty() ? std::string("не было") : wars) + ". ";
    d += "Годы блокады: " + (blockades.empty() ? std::string("не было") : blockades) + ". ";
    if (r.end == ReignEnd::REVOLUTION) d += "Правление кончилось революцией. ";
    // A finished reign tells the count the end screen gave, not the number of years recorded here.
    if (r.finished())
        d += "Итог: " + years_ruled(r.years_ruled) + ", очки " + std::to_string(r.score) + ".";
    else
        d += "Правление не окончено.";
    return d;
}

// The look of each kind of mark, as presentation attributes rather than a
// style sheet: a page whose policy allows no inline style draws them all the
// same, and so does any program that reads SVG without CSS.
std::string styled(const std::string& svg) {
    struct Look {
        const char* kind;
        const char* attributes;
    };
    // An attribute given twice makes the XML ill-formed, so a look must not name one that an
    // element of its class writes itself. The legend's war and blockade boxes set their own
    // stroke, which is why those two looks hold a fill alone.
    static const Look looks[] = {
        {"heading", "font-size=\"18\" font-weight=\"bold\""},
        {"sub", "font-size=\"13\""},
        {"name", "font-size=\"13\" font-weight=\"bold\""},
        {"scale", "text-anchor=\"end\" font-size=\"11\""},
        {"year", "text-anchor=\"middle\" font-size=\"11\""},
        {"last", "font-size=\"11\""},
        {"frame", "fill=\"none\" stroke=\"#000\" stroke-width=\"1\""},
        {"grid", "stroke=\"#bbb\" stroke-width=\"0.5\""},
        {"war", "fill=\"#d6d6d6\""},
        {"blockade", "fill=\"url(#hatch)\""},
        {"revolution", "stroke=\"#000\" stroke-width=\"3\""},
        {"series", "fill=\"none\" stroke=\"#000\" stroke-width=\"2\" stroke-linejoin=\"round\""},
        {"dot", "fill=\"#000\""},
    };
    std::string out;
    out.reserve(svg.size() * 2);
    std::size_t at = 0;
    for (;;) {
        // The leading space keeps the search to an attribute named exactly class. The 8 below is
        // the length of this string, so start is the first character of the value.
        const std::size_t c = svg.find(" class=\"", at);
        if (c == std::string::npos) break;
        const std::size_t start = c + 8, end = svg.find('"', start);
        // Copies up to and including the closing quote, so the look lands right behind the class:
        // class="war" is followed by fill="#d6d6d6". The class itself stays in the document.
        out.append(svg, at, end + 1 - at);
        const std::string_view kind(svg.data() + start, end - start);
        // The whole value is compared, so an element must have a single class to get its look.
        // Those without an entry, such as panel and legend, pass unchanged.
        for (const Look& l : looks)
            if (kind == l.kind) out += std::string(" ") + l.attributes;
        // The search goes on in svg behind the quote; what was added is in out and is not searched
        // again.
        at = end + 1;
    }
    out.append(svg, at, std::string::npos);
    return out;
}

}  // namespace

std::string chronicle_svg(const ChronicleReign& r, uint32_t seed) {
    if (r.years.empty()) return "";
    // The years recorded, which for a finished reign are kept apart from r.years_ruled, the count
    // the title tells.
    const std::size_t n = r.years.size();
    std::string title = "Летопись королевства: ";
    if (r.finished())
        title += years_ruled(r.years_ruled) + " правления, очки " + std::to_string(r.score);
    else
        title += std::to_string(n) + "-й год правления, не окончено";
    const std::string sub = r.finished() ? "Правление окончено: " + reign_ending(r.end) + "."
                                         : "Правление не окончено: журнал обрывается на " +
                                               std::to_string(n) + "-м году.";
    const std::string verdict_line = r.finished() ? verdict_words(r.score) : "";

    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The two names in aria-labelledby are the ids of the title and desc elements that follow; a
    // screen reader finds the texts by them.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(WIDTH) +
           "\" height=\"" + std::to_string(HEIGHT) + "\" viewBox=\"0 0 " + std::to_string(WIDTH) +
           " " + std::to_string(HEIGHT) +
           "\" role=\"img\" aria-labelledby=\"chart-title chart-desc\" font-family=\"DejaVu Sans, "
           "Verdana, sans-serif\" font-size=\"12\" data-years=\"" +
           std::to_string(n) + "\">\n";
    out += "<title id=\"chart-title\">" + escaped(title) + "</title>\n";
    out += "<desc id=\"chart-desc\">" + escaped(description(r, seed)) + "</desc>\n";
    // The look of the blockade class refers to this pattern by its id, hatch.
    out +=
        "<defs>\n"
        "<pattern id=\"hatch\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
        "patternTransform=\"rotate(45)\"><line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" "
        "stroke=\"#777\" stroke-width=\"1.5\"/></pattern>\n"

        "</defs>\n";
    // The ground comes before all other shapes, or it would cover them. Without it the page's own
    // colour would show through, as the plots' frames have no fill.
    out += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(WIDTH) + "\" height=\"" +
           std::to_string(HEIGHT) + "\" fill=\"#fff\"/>\n";
    out += "<text class=\"heading\" x=\"" + std::to_string(MARGIN) + "\" y=\"30\">" +
           escaped(title) + "</text>\n";
    out += "<text class=\"sub\" x=\"" + std::to_string(MARGIN) + "\" y=\"50\">" + escaped(sub) +
           "</text>\n";
    // A score without a verdict leaves this line blank; nothing below moves up, since the heights
    // are fixed.
    if (!verdict_line.empty())
        out += "<text class=\"sub\" x=\"" + std::to_string(MARGIN) + "\" y=\"68\">" +
               escaped(verdict_line) + "</text>\n";
    // The legend of the marks.
    const int ly = 80;
    const std::string m = std::to_string(MARGIN);
    out += "<g class=\"legend\">\n";
    // The samples bear the same classes as the marks in the panels, so a change of look in styled
    // reaches both.
    out += "<rect class=\"war\" x=\"" + m + "\" y=\"" + std::to_string(ly) +
           "\" width=\"18\" height=\"14\" stroke=\"#000\" stroke-width=\"0.5\"/>\n";
    out += "<text x=\"" + std::to_string(MARGIN + 24) + "\" y=\"" + std::to_string(ly + 11) +
           "\">год войны</text>\n";
    out += "<rect class=\"blockade\" x=\"" + std::to_string(MARGIN + 130) + "\" y=\"" +
           std::to_string(ly) +
           "\" width=\"18\" height=\"14\" stroke=\"#000\" stroke-width=\"0.5\"/>\n";
    out += "<text x=\"" + std::to_string(MARGIN + 154) + "\" y=\"" + std::to_string(ly + 11) +
           "\">год блокады</text>\n";
    out += "<line class=\"revolution\" x1=\"" + std::to_string(MARGIN + 279) + "\" y1=\"" +
           std::to_string(ly) + "\" x2=\"" + std::to_string(MARGIN + 279) + "\" y2=\"" +
           std::to_string(ly + 14) + "\"/>\n";
    out += "<text x=\"" + std::to_string(MARGIN + 290) + "\" y=\"" + std::to_string(ly + 11) +
           "\">революция</text>\n";
    out += "<text x=\"" + std::to_string(MARGIN + 400) + "\" y=\"" + std::to_string(ly + 11) +
           "\">запасы на начало года; по оси — годы правления</text>\n";
    out += "</g>\n";
    for (int k = 0; k < HOLDINGS; ++k) {
        // Two columns, filled row by row: k = 3 gives column 1 and row 1, so left is 16 + 396 =
        // 412 and top is 116 + 184 = 300. The last row ends at 652, one margin above HEIGHT.
        const int left = MARGIN + (k % 2) * (PANEL_W + PANEL_GAP);
        const int top = PANELS_TOP + (k / 2) * (PANEL_H + 16);
        panel(out, r, k, left, top);
    }
    out += "</svg>\n";
    // Comes last because it has to see every class written above; until then the marks have no
    // colours or font sizes of their own.
    return styled(out);
}
