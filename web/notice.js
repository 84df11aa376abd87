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

    text() {
        return this.el.hidden ? "" : this.el.textContent;
    }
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
