// The game's 80x25 screen as text in the page's <pre>: a span a row, coloured
// spans within it, and the font size at which it fills the room it has.

export const COLS = 80;
export const ROWS = 25;

const ESCAPES = {
    "&": "&amp;",
    "<": "&lt;",
    ">": "&gt;"
};

// The controls of bidirectional text (the marks, embeddings, overrides and
// isolates): none takes a cell of its own on a terminal, which shows "?" for
// each, as the page does.
export function isBidiControl(ch) {
    return ch === 0x061c || ch === 0x200e || ch === 0x200f || (ch >= 0x202a && ch <= 0x202e) ||
        (ch >= 0x2066 && ch <= 0x2069);
}

// Whether a character may be drawn without its direction isolated: below
// Hebrew, no script is written from right to left, and the punctuation,
// symbols, lines and blocks from U+2010 to U+2BFF are neutral or left to
// right. Any other character (a Hebrew or Arabic letter) is drawn in a <bdi>
// of its own, so that it stands in its column and turns nothing around it.
function drawnAsIs(ch) {
    return ch < 0x0590 || (ch >= 0x2010 && ch <= 0x2bff);
}

export function cellText(ch) {
    if (ch < 0x20 || ch === 0x7f) return " ";
    // A C1 control is no character a terminal shows: "?" as for the others.
    if ((ch >= 0x80 && ch < 0xa0) || isBidiControl(ch)) return "?";
    const s = String.fromCodePoint(ch);
    if (!drawnAsIs(ch)) return "<bdi>" + s + "</bdi>";
    return ESCAPES[s] || s;
}

// The title's blocks and the tables' frames are drawn as their spans'
// backgrounds (page.css), so that they fill their cells and meet whatever the
// font's glyphs; the text is still theirs. Those drawn alike in every cell
// across may share a span with their neighbours; the others stand alone.
const DRAWN = {
    0x2588: ["bf", true],    // █
    0x2580: ["bu", true],    // ▀
    0x2584: ["bl", true],    // ▄
    0x2500: ["fh", true],    // ─
    0x2502: ["fv", false],   // │
    0x2550: ["f2h", true],   // ═
    0x2551: ["f2v", false],  // ║
    0x2554: ["fdr", false],  // ╔
    0x2557: ["fdl", false],  // ╗
    0x255a: ["fur", false],  // ╚
    0x255d: ["ful", false],  // ╝
    0x2560: ["fvr", false],  // ╠
    0x2563: ["fvl", false],  // ╣
    0x2564: ["fhd", false],  // ╤
    0x2567: ["fhu", false],  // ╧
    0x256a: ["fhv", false],  // ╪
};

// A row of cells (the character in the low 24 bits, the colour above) as
// coloured spans: blanks at its end are left out (the cursor's cell is kept),
// a blank takes the colour of the text around it, colour 7 is the screen's
// own.
export function rowHtml(cells, r, cursorCol) {
    const base = r * COLS;
    let end = COLS;
    while (end > 0 && (cells[base + end - 1] & 0xffffff) === 0x20) --end;
    if (cursorCol >= end) end = cursorCol + 1;
    let html = "";
    let run = "";
    let runClass = "";
    const flush = () => {
        if (run) html += runClass ? "<span class=\"" + runClass + "\">" + run + "</span>" : run;
        run = "";
    };
    let colour = 7;
    for (let c = 0; c < end; ++c) {
        const v = cells[base + c];
        const ch = v & 0xffffff;
        if (ch !== 0x20 || c === cursorCol) colour = (v >>> 24) & 15;
        const drawn = DRAWN[ch];
        let cls = colour === 7 ? "" : "c" + colour;
        if (drawn) cls = (cls ? cls + " " : "") + drawn[0];
        if (drawn && !drawn[1]) {
            flush();
            runClass = "";
            const mark = c === cursorCol ? " cursor" : "";
            html += "<span class=\"" + cls + mark + "\">" + cellText(ch) + "</span>";
            continue;
        }
        if (c === cursorCol) {
            flush();
            html +=
                "<span class=\"" + (cls ? cls + " " : "") + "cursor\">" + cellText(ch) + "</span>";
            continue;
        }
        if (cls !== runClass) {
            flush();
            runClass = cls;
        }
        run += cellText(ch);
    }
    flush();
    return html;
}

export class Screen {
    // pre: the screen's <pre>; box: the element it stands in; notice: the
    // message above the game, whose room the screen gives up.
    constructor(pre, box, notice) {
        this.pre = pre;
        this.box = box;
        this.notice = notice;
        this.rowsShown = new Array(ROWS).fill(null);
        this.rowNodes = [];
        this.probe = null;
    }

    build() {
        this.pre.textContent = "";
        this.rowNodes = [];
        for (let r = 0; r < ROWS; ++r) {
            const span = document.createElement("span");
            this.rowNodes.push(span);
            this.pre.appendChild(span);
            if (r + 1 < ROWS) this.pre.appendChild(document.createTextNode("\n"));
        }
    }

    draw(cells, col, row) {
        for (let r = 0; r < ROWS; ++r) {
            const html = rowHtml(cells, r, r === row ? col : -1);
            if (html !== this.rowsShown[r]) {
                this.rowsShown[r] = html;
                this.rowNodes[r].innerHTML = html;
            }
        }
    }

    // A whole text in place of the screen (the help, the version).
    showText(t) {
        this.box.hidden = false;
        this.pre.textContent = t;
        const props = ["font-size", "line-height", "letter-spacing", "width", "height", "margin"];
        for (const p of props) this.pre.style.removeProperty(p);
    }

    // The font measured on a canvas, so that no layout is forced.
    fontMetrics() {
        if (!this.probe) this.probe = document.createElement("canvas").getContext("2d");
        this.probe.font = "100px " + getComputedStyle(this.pre).fontFamily;
        const m = this.probe.measureText("M");
        if (m.width > 0 && m.fontBoundingBoxAscent > 0)
            return {
                advance: m.width / 100,
                high: (m.fontBoundingBoxAscent + m.fontBoundingBoxDescent) / 100,
            };
        // A browser without the font's box: the text itself, laid out.
        const sample = document.createElement("span");
        sample.textContent = "MMMMMMMMMM";
        sample.style.fontSize = "100px";
        this.pre.appendChild(sample);
        const box = sample.getBoundingClientRect();
        sample.remove();
        return {advance: box.width / 1000 || 0.6, high: box.height / 100 || 1.2};
    }

    // A row of letters laid out as the screen's are, out of sight: the
    // browser's own measure of a cell once it has laid the page out. Where
    // it differs from the canvas's (Firefox lays letters out in steps of
    // 1/60 px), the spacing is mended then, with no layout forced.
    measure() {
        if (!this.ruler) {
            this.ruler = document.createElement("span");
            this.ruler.className = "ruler";
            this.ruler.setAttribute("aria-hidden", "true");
            this.ruler.textContent = "M".repeat(COLS);
            this.box.appendChild(this.ruler);
            new ResizeObserver((seen) => this.measured(seen[0].contentRect.width))
                .observe(this.ruler);
        }
        this.ruler.style.fontSize = this.pre.style.fontSize;
        this.ruler.style.letterSpacing = this.pre.style.letterSpacing;
    }

    measured(width) {
        const off = this.cell - width / COLS;
        if (!this.cell || Math.abs(off) < 0.002 || this.corrections >= 3) return;
        ++this.corrections;
        const spacing = parseFloat(this.pre.style.letterSpacing) + off + "px";
        this.pre.style.letterSpacing = spacing;
        this.ruler.style.letterSpacing = spacing;
    }

    // A letter's advance at a font size, measured over a row of them.
    advanceAt(size) {
        this.probe.font = size + "px " + getComputedStyle(this.pre).fontFamily;
        return this.probe.measureText("M".repeat(COLS)).width / COLS;
    }

    // The room the screen has: the window less the bar (its height from the
    // style sheet until it has been laid out) and, on a touch screen, the
    // touch keys beside it in landscape; in portrait it takes the width, and
    // the keys and the bar stand under it. Under a notice, the box as laid out.
    room() {
        if (!this.notice.hidden) return this.box.getBoundingClientRect();
        const root = getComputedStyle(document.documentElement);
        const rem = parseFloat(root.fontSize) || 16;
        const bar = this.bar === undefined ? this.assumedBar() : this.bar;
        const width = window.innerWidth;
        const height = window.innerHeight;
        if (!window.matchMedia("(pointer: coarse)").matches) return {width, height: height - bar};
        if (height > width) return {width, height: height / 2, atTop: true};
        const pad = (parseFloat(root.getPropertyValue("--pad-rem")) || 0) * rem;
        return {width: width - pad, height: height - bar};
    }

    // The bar's height as laid out: the screen fitted again when it is not
    // what was taken for it.
    barSeen(height) {
        const before = this.bar === undefined ? this.assumedBar() : this.bar;
        this.bar = height;
        if (Math.abs(height - before) >= 0.5) this.fit();
    }

    assumedBar() {
        const root = getComputedStyle(document.documentElement);
        return (parseFloat(root.getPropertyValue("--bar-rem")) || 0) *
            (parseFloat(root.fontSize) || 16);
    }

    // The font size at which 80 columns and 25 rows fill the room. A cell is
    // a whole number of the device's pixels wide and a row a whole number
    // high, so that the blocks of the title meet without seams.
    fit() {
        if (this.box.hidden) return;
        const space = this.room();
        const {advance, high} = this.fontMetrics();
        const dpr = window.devicePixelRatio || 1;
        let cell =
            Math.floor(Math.min(space.width / COLS, (space.height / ROWS / high) * advance) * dpr) /
            dpr;
        let size, row;
        for (;;) {
            size = cell / advance;
            row = Math.ceil(size * high * dpr - 0.01) / dpr;
            if (row * ROWS <= space.height || cell <= 1 / dpr) break;
            cell -= 1 / dpr;
        }
        const px = (v) => Math.round(v * dpr) / dpr + "px";
        const style = this.pre.style;
        style.fontSize = size + "px";
        // The browser sizes the font to steps of its own, so that a letter's
        // advance falls a little short of the cell, or over it: the spacing
        // makes up the difference, and every cell stands where it should.
        style.letterSpacing = cell - this.advanceAt(size) + "px";
        this.cell = cell;
        this.corrections = 0;
        this.measure();
        style.lineHeight = row + "px";
        // The box: 80 cells by 25 rows, whatever the rows hold, in the middle
        // of its room (at its top in a phone's portrait), at whole device pixels.
        const across = Math.round(cell * COLS * dpr) / dpr;
        const down = Math.round(row * ROWS * dpr) / dpr;
        style.width = across + "px";
        style.height = down + "px";
        const left = Math.max(0, Math.floor(((space.width - across) / 2) * dpr) / dpr);
        const top =
            space.atTop ? 0 : Math.max(0, Math.floor(((space.height - down) / 2) * dpr) / dpr);
        style.margin = top + "px " + left + "px 0";
        // The drawn frames' measures, in whole device pixels.
        const t = Math.max(1, Math.round((cell * dpr) / 9)) / dpr;
        style.setProperty("--w", px(cell));
        style.setProperty("--h", px(row));
        style.setProperty("--t", px(t));
        style.setProperty("--x", px((cell - t) / 2));
        style.setProperty("--y", px((row - t) / 2));
        style.setProperty("--d", px(Math.max(2 * t, cell / 5)));
    }
}
