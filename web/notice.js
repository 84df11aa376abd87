// The messages above the game, and the links and buttons they offer.

export class Notices {
    // el: the notice's <p>; changed() is told when it takes room from the screen.
    constructor(el, changed) {
        this.el = el;
        this.changed = changed;
    }

    show(text, extra) {
        this.el.textContent = text;
        if (extra) {
            if (!text.endsWith("\n")) this.el.appendChild(document.createTextNode(" "));
            this.el.appendChild(extra);
        }
        this.el.hidden = false;
        this.changed();
    }

    hide() {
        this.el.hidden = true;
        this.el.textContent = "";
        this.changed();
    }

    text() {
        return this.el.hidden ? "" : this.el.textContent;
    }
}

// A name from elsewhere (a file's) as a message quotes it, as the game's own
// messages do: controls (C0, DEL and C1) as \xHH of their UTF-8 bytes, the
// controls of bidirectional text (and a lone surrogate) as \uHHHH, so that
// none acts on the message; cut after max characters with "…".
export function shownName(name, max = 200) {
    const hex = (n, digits) => n.toString(16).toUpperCase().padStart(digits, "0");
    let out = "";
    let count = 0;
    for (const ch of name) {
        if (count++ === max) return out + "…";
        const c = ch.codePointAt(0);
        if (c < 0x20 || c === 0x7f)
            out += "\\x" + hex(c, 2);
        else if (c >= 0x80 && c < 0xa0)
            out += "\\xC2\\x" + hex(c, 2);
        else if (
            (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) ||
            (c >= 0xd800 && c <= 0xdfff))
            out += "\\u" + hex(c, 4);
        else
            out += ch;
    }
    return out;
}

// A link that downloads text as the journal's file.
export function downloadLink(text, label) {
    const a = document.createElement("a");
    a.textContent = label;
    a.download = "korolevstvo.journal";
    a.href = URL.createObjectURL(new Blob([text], {type: "text/plain"}));
    return a;
}

export function button(label, action) {
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = label;
    b.addEventListener("click", action);
    return b;
}
