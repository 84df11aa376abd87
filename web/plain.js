// The plain console's log for screen readers: the game's text as it comes,
// with the drawing characters (the title's blocks, the tables' frames) kept
// out of what is read, while they are still shown.

const DRAWING = /([\u2500-\u259f]+)/;

// The text cut into [part, drawn] pieces, drawn where the part is drawing
// characters alone.
export function logParts(text) {
    return text.split(DRAWING)
        .filter((part) => part !== "")
        .map((part) => [part, DRAWING.test(part)]);
}

// Adds the text to the log element.
export function appendLog(log, text) {
    for (const [part, drawn] of logParts(text)) {
        if (drawn) {
            const span = document.createElement("span");
            span.setAttribute("aria-hidden", "true");
            span.textContent = part;
            log.appendChild(span);
        } else {
            log.appendChild(document.createTextNode(part));
        }
    }
}
