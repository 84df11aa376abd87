// The reign's journal in the browser's storage, and the lock that lets one
// tab at a time write it. The decisions are here, the storage is given: in
// the page the browser's, in the tests a map.

const STORED = "korolevstvo.journal";  // localStorage: the reign's journal
const DROPPED = "korolevstvo.replay";  // sessionStorage: a journal file to replay
const DROPPED_NAME = "korolevstvo.replay.name";
const LOCK = "korolevstvo.reign";

// The browser's storage of that name (localStorage, sessionStorage), or null
// where the browser refuses it (site storage blocked throws on the look).
export function openStorage(name) {
    try {
        const s = globalThis[name];
        return s || null;
    } catch {
        return null;
    }
}

// The journal of the reign played in this tab, as the game writes it.
export class Journal {
    // With a lock to ask for, nothing is written, and no input passes, until
    // the browser has answered: what the game stores is held here meanwhile,
    // so that no input is acted on before it is in the storage.
    constructor(storage, withLock, counted) {
        this.storage = storage;
        this.counted = counted || (() => {});
        this.text = "";  // the journal as it now stands
        this.inputs = 0;
        this.holding = withLock ? "asked" : "held";  // "asked", "held" or "denied"
        this.stopped = false;                        // another tab plays: this one takes no input
        this.unwritten = false;
        this.writeFailed = false;
    }

    // The journal the browser holds, "" when none (or none can be read).
    read() {
        try {
            return (this.storage && this.storage.getItem(STORED)) || "";
        } catch {
            return "";
        }
    }

    // The one rule for input: it passes once the tab may write the journal,
    // and never while another tab plays the reign.
    mayTakeInput() {
        return this.holding !== "asked" && !this.stopped;
    }

    write() {
        try {
            if (!this.storage) throw new Error("no storage");
            this.storage.setItem(STORED, this.text);
            return true;
        } catch {
            this.writeFailed = true;
            return false;
        }
    }

    // The journal as it now stands: written at once, or once the tab holds
    // it; false when it cannot be kept.
    keep(text) {
        if (this.holding === "denied" || this.writeFailed) return false;
        const before = this.text;
        this.text = text;
        if (this.holding === "asked") {
            this.unwritten = true;
            return true;
        }
        if (this.write()) return true;
        this.text = before;
        return false;
    }

    append(text, input) {
        if (!this.keep(this.text + text)) return false;
        if (input) this.setInputs(this.inputs + 1);
        return true;
    }

    setInputs(n) {
        this.inputs = n;
        this.counted(n);
    }

    // The browser's answer to the lock: held, or held by another tab (which
    // stops this one unless it only replays).
    granted() {
        this.holding = "held";
        if (this.unwritten) this.write();
    }

    denied(replaying) {
        this.holding = "denied";
        if (!replaying) this.stopped = true;
    }

    // Whether a reign is under way that a new one would throw away.
    ongoing() {
        return this.text !== "" && !this.text.endsWith("\nend\n");
    }

    // The stored journal dropped, for a new reign.
    forget() {
        try {
            if (this.storage) this.storage.removeItem(STORED);
        } catch {
            // nothing is kept anyway
        }
    }
}

// Asks the browser for the reign's lock, held while the page is open; calls
// answer(true) once it is this tab's, answer(false) when another tab has it.
// Where the browser has no locks nothing is asked.
export function askLock(locks, answer) {
    if (!locks) return;
    locks.request(LOCK, {ifAvailable: true}, (lock) => {
        answer(lock !== null);
        return lock === null ? undefined : new Promise(() => {});
    });
}

// A journal file to replay, kept for the reload that shows it: bytes as one
// character a byte.
export function toBinary(bytes) {
    let s = "";
    for (const b of bytes) s += String.fromCharCode(b);
    return s;
}

export function fromBinary(s) {
    return Uint8Array.from(s, (c) => c.charCodeAt(0));
}

// The dropped file in session storage: {bytes, name}, or null when none.
export function droppedFile(session) {
    try {
        const bin = session ? session.getItem(DROPPED) : null;
        if (bin === null) return null;
        return {bytes: fromBinary(bin), name: session.getItem(DROPPED_NAME) || "журнал"};
    } catch {
        return null;
    }
}

// Keeps a file to replay; false when session storage cannot hold it.
export function keepDropped(session, bytes, name) {
    try {
        session.setItem(DROPPED, toBinary(bytes));
        session.setItem(DROPPED_NAME, name);
        return true;
    } catch {
        return false;
    }
}

export function hasDropped(session) {
    try {
        return Boolean(session) && session.getItem(DROPPED) !== null;
    } catch {
        return false;
    }
}

export function forgetDropped(session) {
    try {
        if (session) {
            session.removeItem(DROPPED);
            session.removeItem(DROPPED_NAME);
        }
    } catch {
        // nothing is kept anyway
    }
}
