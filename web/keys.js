// The keyboard as a terminal sends it: what xterm sends for a key event, the
// characters the game's key decoder then makes of it what the terminal
// console does. Pure: it reads the event's fields and nothing else.

// What xterm sends for the keys that are no character.
export const SEQUENCES = {
    Enter: "\r",
    Backspace: "\x7f",
    Tab: "\t",
    Escape: "\x1b",
    ArrowUp: "\x1b[A",
    ArrowDown: "\x1b[B",
    ArrowRight: "\x1b[C",
    ArrowLeft: "\x1b[D",
    Home: "\x1b[H",
    End: "\x1b[F",
    PageUp: "\x1b[5~",
    PageDown: "\x1b[6~",
    Insert: "\x1b[2~",
    Delete: "\x1b[3~",
    F1: "\x1bOP",
    F2: "\x1bOQ",
    F3: "\x1bOR",
    F4: "\x1bOS",
    F5: "\x1b[15~",
    F6: "\x1b[17~",
    F7: "\x1b[18~",
    F8: "\x1b[19~",
    F9: "\x1b[20~",
    F10: "\x1b[21~",
    F11: "\x1b[23~",
    F12: "\x1b[24~",
};

// Ctrl with these gives the terminal's control character (in a typed number
// Ctrl-U erases the line, Ctrl-W the last word, where the browser lets the
// page have Ctrl-W: most keep it for closing the tab); Ctrl with any other
// key is left to the browser.
const CONTROL_LETTERS = "hijmuw";

function isCharacter(k) {
    return [...k].length === 1;
}

// The characters a terminal sends for a key event, or null for one that is
// the browser's or the system's (Alt and Cmd shortcuts, most Ctrl ones) or no
// key of its own (Shift, a dead key).
export function sequenceOf(e) {
    const k = e.key;
    if (e.metaKey) return null;
    if (e.ctrlKey && !e.altKey) {
        if (k === " " || k === "@") return "\0";
        if (k === "[") return "\x1b";
        if (k.length === 1 && CONTROL_LETTERS.includes(k.toLowerCase()))
            return String.fromCharCode(k.toLowerCase().charCodeAt(0) - 96);
        // Ctrl with a cursor key is that key: the decoder drops the modifier.
        if (k.startsWith("Arrow") || k === "Home" || k === "End") return SEQUENCES[k];
        return null;
    }
    if (e.altKey && !e.ctrlKey) return null;
    if (k === "Tab" && e.shiftKey) return "\x1b[Z";
    if (Object.prototype.hasOwnProperty.call(SEQUENCES, k)) return SEQUENCES[k];
    // A character, Cyrillic or typed with AltGr (Ctrl and Alt together) too.
    if (isCharacter(k)) return k;
    return null;
}

// The key of the plain console's input line while the game waits for a key:
// Enter, Esc, Backspace or a character; null leaves the event to the browser.
export function plainKeyOf(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return null;
    if (e.key === "Enter" || e.key === "Escape" || e.key === "Backspace") return SEQUENCES[e.key];
    if (isCharacter(e.key)) return e.key;
    return null;
}

// Text that comes without a key event of its own (a phone's keyboard, an
// input method, a paste): each character a key, a line break Enter.
export function typedKeys(text) {
    return [...text].map((ch) => (ch === "\n" ? "\r" : ch));
}

// Whether a key event belongs to an input method still composing: the input
// event brings its text.
export function composing(e) {
    return e.isComposing || e.keyCode === 229;
}
