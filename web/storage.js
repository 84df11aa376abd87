// The reign's journal in the browser's storage, and the lock that lets one
// tab at a time write it. The decisions are here, the storage is given: in
// the page the browser's, in the tests a map.
//
// localStorage holds the journal of the reign played (korolevstvo.journal),
// and beside it journals kept aside, each under a key of its own
// (korolevstvo.journal.1, .2, ...) listed in a small index
// (korolevstvo.journals: [{key, why}], the oldest first); a number half typed
// when the page was left (korolevstvo.typed). Nothing in it is overwritten
// unasked: a journal the page cannot take up, or a reign the player sets
// aside for another seed, is kept aside with why, and offered at each load
// until the player downloads it or drops it; an entry without why is a reign
// kept for the player's own list.

const STORED = "korolevstvo.journal";  // localStorage: the reign's journal
const INDEX = "korolevstvo.journals";  // localStorage: the journals kept aside
const TYPED = "korolevstvo.typed";     // localStorage: a number half typed
const DROPPED = "korolevstvo.replay";  // sessionStorage: a journal file to replay
const DROPPED_NAME = "korolevstvo.replay.name";
const LOCK = "korolevstvo.reign";

// What a write of the journal gave: it is stored, or the storage is full (the
// text waits in the page until there is room), or nothing can be kept.
export const WRITTEN = 1;
export const FULL = 2;
export const LOST = 0;

function isFull(e) {
    return Boolean(e) &&
        (e.name === "QuotaExceededError" || e.name === "NS_ERROR_DOM_QUOTA_REACHED" ||
         e.code === 22);
}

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
    constructor(storage, withLock, counted, retryMs = 1000) {
        this.storage = storage;
        this.counted = counted || (() => {});
        this.retryMs = retryMs;
        this.text = "";  // the journal as it now stands
        this.inputs = 0;
        // "asked", "held", "denied" (another tab has the reign) or "off" (the
        // browser keeps nothing: site data blocked, a sandboxed frame).
        this.holding = withLock ? "asked" : "held";
        this.stopped = false;  // another tab plays: this one takes no input
        this.unwritten = false;
        this.writeFailed = false;
        this.full = false;     // the last line waits for room in the storage
        this.keepOut = false;  // the stored journal must not be overwritten
        this.heldWaiters = [];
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

    // WRITTEN, FULL or LOST.
    write() {
        try {
            if (!this.storage) throw new Error("no storage");
            this.storage.setItem(STORED, this.text);
            this.full = false;
            return WRITTEN;
        } catch (e) {
            if (isFull(e)) return FULL;
            this.writeFailed = true;
            return LOST;
        }
    }

    // The journal as it now stands: written at once, or once the tab holds
    // it; false when it cannot be kept.
    keep(text) {
        if (this.holding === "denied" || this.holding === "off" || this.writeFailed || this.keepOut)
            return false;
        const before = this.text;
        this.text = text;
        if (this.holding === "asked") {
            this.unwritten = true;
            return true;
        }
        if (this.write() === WRITTEN) return true;
        this.text = before;
        this.writeFailed = true;
        return false;
    }

    // A line added: WRITTEN, LOST, or FULL: then the line is the journal's
    // all the same, and room() waits until it is stored.
    append(text, input) {
        if (this.holding !== "held" || this.writeFailed || this.keepOut) return LOST;
        const before = this.text;
        this.text += text;
        const r = this.write();
        if (r === WRITTEN) {
            if (input) this.setInputs(this.inputs + 1);
        } else if (r === FULL) {
            this.full = true;
            this.fullInput = input;
        } else {
            this.text = before;
        }
        return r;
    }

    // Once the storage has room for the line that waits: WRITTEN, or LOST
    // when the storage has gone meanwhile. Tried again every retryMs.
    room() {
        return new Promise((resolve) => {
            const retry = () => {
                const r = this.write();
                if (r === FULL) {
                    setTimeout(retry, this.retryMs);
                    return;
                }
                if (r === WRITTEN && this.fullInput) this.setInputs(this.inputs + 1);
                resolve(r);
            };
            setTimeout(retry, this.retryMs);
        });
    }

    setInputs(n) {
        this.inputs = n;
        this.counted(n);
    }

    // The browser's answer to the lock: held, or held by another tab (which
    // stops this one unless it only replays), or no lock at all, and so no
    // storage.
    answer(state, replaying) {
        if (state === "held")
            this.granted();
        else if (state === "denied")
            this.denied(replaying);
        else
            this.off();
    }

    granted() {
        this.holding = "held";
        this.stopped = false;
        if (this.unwritten) this.write();
        this.woken();
    }

    denied(replaying) {
        this.holding = "denied";
        if (!replaying) this.stopped = true;
    }

    // No lock, no reign: the stored journal is neither read nor written.
    off() {
        this.storage = null;
        this.holding = "off";
        this.stopped = false;
        this.woken();
    }

    // Whether the game may take up the reign now: this tab holds it, or there
    // is no reign to hold (nothing is kept).
    reignHeld() {
        return this.holding === "held" || this.holding === "off";
    }

    // Resolves once the game may take up the reign.
    whenHeld() {
        if (this.reignHeld()) return Promise.resolve();
        return new Promise((resolve) => this.heldWaiters.push(resolve));
    }

    woken() {
        const waiters = this.heldWaiters;
        this.heldWaiters = [];
        for (const w of waiters) w();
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

// Asks the browser for the reign's lock, held while the page is open, and
// tells answer(state): "held" once it is this tab's; "denied" while another
// tab has it, then "held" as soon as that tab lets it go (closed); "off" where
// the browser refuses the lock (site data blocked, a sandboxed frame). Where
// the browser has no locks nothing is asked.
export function askLock(locks, answer) {
    if (!locks) return;
    let told = false;
    const off = () => {
        if (!told) answer("off");
        told = true;
    };
    const hold = (lock) => {
        if (lock === null) return undefined;
        told = true;
        answer("held");
        return new Promise(() => {});
    };
    try {
        locks
            .request(
                LOCK, {ifAvailable: true},
                (lock) => {
                    if (lock !== null) return hold(lock);
                    told = true;
                    answer("denied");
                    // Queued behind the other tab: granted once it is closed.
                    locks.request(LOCK, hold).catch(() => {});
                    return undefined;
                })
            .catch(off);
    } catch {
        off();
    }
}

// ---- Journals kept aside ----

function readIndex(storage) {
    try {
        const list = JSON.parse(storage.getItem(INDEX) || "[]");
        return Array.isArray(list) ? list.filter((e) => e && typeof e.key === "string") : [];
    } catch {
        return [];
    }
}

// The journals kept aside, the oldest first: [{key, why, date}] (why and date
// may be absent).
export function keptAside(storage) {
    return storage ? readIndex(storage) : [];
}

// Keeps text aside under a key of its own, saying why (shown to the player)
// and when (date, for the list of reigns); gives the key, or null when the
// storage cannot hold it (then nothing has changed). A key already in use is
// never taken, listed or not.
export function keepAside(storage, text, why, date) {
    if (!storage) return null;
    const list = readIndex(storage);
    let key = null;
    try {
        let n = list.length + 1;
        while (storage.getItem(STORED + "." + n) !== null) ++n;
        key = STORED + "." + n;
        storage.setItem(key, text);
        storage.setItem(INDEX, JSON.stringify([...list, {key, why, date}]));
        return key;
    } catch {
        try {
            if (key !== null) storage.removeItem(key);
        } catch {
            // nothing was kept
        }
        return null;
    }
}

// A journal kept aside, "" when it is gone.
export function readAside(storage, key) {
    try {
        return storage.getItem(key) || "";
    } catch {
        return "";
    }
}

// A journal kept aside dropped, with its entry; false when the storage refuses.
export function dropAside(storage, key) {
    try {
        storage.removeItem(key);
        storage.setItem(INDEX, JSON.stringify(readIndex(storage).filter((e) => e.key !== key)));
        return true;
    } catch {
        return false;
    }
}

// ---- A number half typed ----

// What was typed of a number (its keys on the screen, or the text of the
// plain console's line) when the journal stood at length at.
export function keepTyped(storage, at, typed) {
    try {
        if (storage) storage.setItem(TYPED, JSON.stringify({at, ...typed}));
    } catch {
        // a number typed again is no loss
    }
}

export function forgetTyped(storage) {
    try {
        if (storage) storage.removeItem(TYPED);
    } catch {
        // nothing is kept anyway
    }
}

// What was typed, to be typed again, when the journal stands where it stood
// then: {keys} or {text}, or null.
export function typedAt(storage, journalLength) {
    try {
        const t = storage ? JSON.parse(storage.getItem(TYPED) || "null") : null;
        if (!t || t.at !== journalLength) return null;
        if (Array.isArray(t.keys) && t.keys.every(Number.isInteger)) return {keys: t.keys};
        if (typeof t.text === "string") return {text: t.text};
        return null;
    } catch {
        return null;
    }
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
