// The plain console's text on the page: a log that keeps a bounded tail and
// is brought up to date once a frame, a bounded share at a time, however much
// the game writes meanwhile (a replay writes a whole reign's text at once).

// The characters the log keeps: the end of the text, from a line's start.
// Five reigns of all fifty years are some 1 000 000 characters of text; a
// screen reader reads what is new, and older text is of no use to anyone.
export const LOG_KEPT = 1 << 20;
// The log is a run of blocks of about this many characters, each begun at a
// line's start, so that adding text lays out one block, not the whole log,
// and the oldest go whole.
export const BLOCK_CHARS = 1 << 16;
// The most characters a frame adds to the log: laying out this much takes the
// browser some 3 ms, so that the page stays quick to answer however much
// the game writes.
export const FRAME_CHARS = 1 << 14;

// The end of text, no more than max characters of it, from the start of a
// line where there is one in it.
export function tail(text, max) {
    if (text.length <= max) return text;
    const cut = text.length - max;
    const nl = text.indexOf("\n", cut - 1);
    return nl >= 0 && nl + 1 < text.length ? text.slice(nl + 1) : text.slice(cut);
}

// How text goes into the blocks: what the last block takes, and what begins a
// new one (null: nothing). A block full to about BLOCK_CHARS takes no more
// lines: text after its end of line begins a new block.
export function intoBlocks(lastSize, lastEndsLine, text) {
    if (lastSize + text.length <= BLOCK_CHARS) return {last: text, next: null};
    if (lastEndsLine) return {last: "", next: text};
    const nl = text.indexOf("\n");
    if (nl < 0 || nl + 1 === text.length) return {last: text, next: null};
    return {last: text.slice(0, nl + 1), next: text.slice(nl + 1)};
}

// The title's blocks and the tables' frames: nothing a screen reader should read.
const DRAWING = /([\u2500-\u259f]+)/;

// The text cut into [part, drawn] pieces, drawn where the part is drawing
// characters alone.
export function logParts(text) {
    return text.split(DRAWING)
        .filter((part) => part !== "")
        .map((part) => [part, DRAWING.test(part)]);
}

export class PlainLog {
    // el: the log's element; scroller: the element that scrolls it; frame:
    // how a frame is waited for (requestAnimationFrame).
    constructor(el, scroller, frame) {
        this.el = el;
        this.scroller = scroller;
        this.frame = frame;
        this.pending = "";
        this.broken = false;  // what waits no longer follows what is shown
        this.due = false;
        this.blocks = [];  // {node, size, endsLine}
        this.size = 0;
        this.waiting = [];  // what is done once all is shown
    }

    // Text the console wrote, shown from the next frame on. What waits is
    // bounded too: when the game writes faster than the log is laid out (or
    // the browser gives a tab in the background no frames), only its end is
    // kept.
    add(text) {
        this.pending += text;
        if (this.pending.length > 2 * LOG_KEPT) {
            this.pending = tail(this.pending, LOG_KEPT);
            this.broken = true;
        }
        this.ask();
    }

    // Calls done once everything written so far is in the log.
    whenShown(done) {
        if (!this.pending)
            done();
        else
            this.waiting.push(done);
    }

    ask() {
        if (this.due || !this.pending) return;
        this.due = true;
        this.frame(() => this.show());
    }

    // A frame's share of what waits, in the log; the rest at the next frames.
    show() {
        this.due = false;
        if (this.broken) {
            this.drop(this.blocks.length);
            this.broken = false;
        }
        const text = this.pending.slice(0, FRAME_CHARS);
        this.pending = this.pending.slice(text.length);
        const last = this.blocks[this.blocks.length - 1];
        const parts = last ? intoBlocks(last.size, last.endsLine, text) : {last: "", next: text};
        if (parts.last) this.append(last, parts.last);
        if (parts.next) {
            const node = document.createElement("span");
            node.className = "block";
            this.el.appendChild(node);
            const begun = {node, size: 0, endsLine: true};
            this.blocks.push(begun);
            this.append(begun, parts.next);
        }
        // The oldest blocks go while the rest still holds what the log keeps.
        let old = 0;
        for (let size = this.size;
             old + 1 < this.blocks.length && size - this.blocks[old].size >= LOG_KEPT; ++old)
            size -= this.blocks[old].size;
        this.drop(old);
        this.scroller.scrollTop = this.scroller.scrollHeight;
        if (this.pending) {
            this.ask();
        } else {
            for (const done of this.waiting.splice(0)) done();
        }
    }

    // The n oldest blocks, gone.
    drop(n) {
        for (const gone of this.blocks.splice(0, n)) {
            this.size -= gone.size;
            gone.node.remove();
        }
    }

    // New text as a node of its own: a screen reader reads it as an addition.
    // The drawing characters are shown but kept out of what is read.
    append(block, text) {
        for (const [part, drawn] of logParts(text)) {
            if (drawn) {
                const span = document.createElement("span");
                span.setAttribute("aria-hidden", "true");
                span.textContent = part;
                block.node.appendChild(span);
            } else {
                block.node.appendChild(document.createTextNode(part));
            }
        }
        block.size += text.length;
        block.endsLine = text.endsWith("\n");
        this.size += text.length;
    }
}
